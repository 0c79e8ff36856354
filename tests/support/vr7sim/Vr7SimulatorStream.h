#ifndef HALVOREN_VR7SIMULATORSTREAM_H
#define HALVOREN_VR7SIMULATORSTREAM_H

#include "Vr7KnownSignal.h"
#include "Vr7SimulatorRecord.h"
#include "Vr7SimulatorRecordMaker.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class QTimer;
class Vr7SimulatorDevice;
class Vr7SimulatorLink;

// What the simulated VR7 streams in SeedLink: the live stream (DATA) in real time, or a time
// window of its memory (TIME), then "END"; a window that ends in the future is served as its
// records fill. Periodic log records come between the data records, and the faults the state
// asks for (damaged records, a hang-up or a freeze after so many records) happen on the way.
class Vr7SimulatorStream : public QObject
{
    Q_OBJECT
public:
    Vr7SimulatorStream(Vr7SimulatorDevice& device, Vr7SimulatorLink& link, QObject* parent = nullptr);
    ~Vr7SimulatorStream() override;

    void startRealTime();
    // "TIME" with its begin and end ("2014,3,7,9,5,0", UTC); false when they make no window.
    bool startWindow(const QList<QByteArray>& arguments);
    void stop();
    bool isStreaming() const;
    // The time the stream has come to: the device's clock when it is idle.
    double timeMs() const;
    // The device's clock stepped by this much: a live stream, or a window still being
    // recorded, goes on from its new time (its samples not sent yet are dated by it).
    void followClockStep(double stepMs);
    // Sends the items still on their way when BYE reached the device
    // (Vr7SimulatorState::itemsInFlightAtLeave).
    void sendItemsInFlight();
    // A periodic log record, at the stream's time.
    void sendPeriodicLog();
    // A log record carrying this text, at the stream's time.
    void sendLogText(const QByteArray& text);

    QList<Vr7SimulatorRecord> sentRecords() const;
    void clearHistory();

Q_SIGNALS:
    void windowFinished();
    // The stream stopped after its last record before the device hangs up
    // (Vr7SimulatorState::closeAfterRecords).
    void hangUpDue();

private:
    struct Channel
    {
        QByteArray name;
        Vr7KnownSignal::ChannelRole role;
        double rate;
        qint64 nextIndex;
        // A step of the clock not shown yet: the record from this index on is dated by it.
        qint64 stepFromIndex = 0;
        qint64 pendingStepSamples = 0;
    };

    enum class Mode
    {
        Idle,
        RealTime,
        Window
    };

    QList<Channel> channels(double fromMs) const;
    void start(Mode mode);
    void placeWindowInMemory();
    void onTick();
    bool sendNextItem(bool realTime, double limitMs);
    // Records or log records of the window not sent yet.
    bool windowOwesItems() const;
    void sendDataRecord(Channel& channel);
    void applyDueStep(Channel& channel);
    void send(Vr7MadeRecord made);

    Vr7SimulatorDevice& m_device;
    Vr7SimulatorLink& m_link;
    Vr7SimulatorRecordMaker m_recordMaker;
    QTimer* m_timer = nullptr;
    Mode m_mode = Mode::Idle;
    QList<Channel> m_channels;
    double m_clockMs = 0.0;
    // The window asked for, whatever part of it the memory holds.
    double m_windowBeginMs = 0.0;
    double m_windowEndMs = 0.0;
    double m_nextLogMs = 0.0;
    // Data records sent since the stream started.
    int m_recordCount = 0;
    QList<Vr7SimulatorRecord> m_records;
};

#endif // HALVOREN_VR7SIMULATORSTREAM_H
