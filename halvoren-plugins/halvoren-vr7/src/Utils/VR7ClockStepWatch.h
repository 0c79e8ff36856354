#ifndef VR7CLOCKSTEPWATCH_H
#define VR7CLOCKSTEPWATCH_H

#include "ILogger.h"
#include "Utils/VR7ReceivedTimes.h"
#include "Utils/VR7RecordTimeLine.h"

#include <QHash>

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QString>

struct VR7Frame;

// Tells the operator each step of the device's clock that a stream's records show: once, with
// its size, however many channels show it after one another. The records stay as the device
// dated them; whoever writes or shows them learns why their times repeat or leave a hole.
class VR7ClockStepWatch
{
    Q_DECLARE_TR_FUNCTIONS(VR7ClockStepWatch)
public:
    VR7ClockStepWatch();

    void setLogger(HalvorenLogger logger);
    // A new stream: its first records follow none.
    void restart();
    void onFrame(const VR7Frame& frame);

private:
    struct Step
    {
        double sizeMs = 0.0;
        // The span of the record that showed it first.
        double recordSpanMs = 0.0;
        QSet<QString> shownBy;
    };

    // A step told already that this channel shows now, in a record of this span; null for a
    // new one.
    Step* toldStep(const QString& channel, double sizeMs, double recordSpanMs);
    // Tells a new step, unless another channel told it already.
    void tellStep(const QString& channel, double stepMs, double startMs, double recordSpanMs,
                  const VR7ReceivedTimes& received);

    HalvorenLogger m_logger;
    VR7RecordTimeLine m_timeLine;
    // The latest steps told, the oldest first.
    QList<Step> m_told;
    // The times each channel's records of the stream covered.
    QHash<QString, VR7ReceivedTimes> m_received;
};

#endif // VR7CLOCKSTEPWATCH_H
