#ifndef VR7DEVICECLOCK_H
#define VR7DEVICECLOCK_H

#include <QCoreApplication>
#include <QHash>
#include <QString>

// The device's time as it told it over one connection. A device without its time reference
// may run minutes or hours apart from the computer, and may be set right (its time board
// locks) or step while connected, so windows, silences and runs are judged on this clock, not
// the computer's. What sets it: the device's answer to the question of its time, and the
// first record of a live stream (sent once full: the device's clock stood at least at its
// end); within that stream the latest mark counts (records come late, never early), unless a
// channel's records step back, which only a clock set back does.
// The time answer names the date of the time board's last status: the board renews it every
// second it counts, so an answer to the question, read as it comes, is the device's time now
// to the second. The same line kept in a log record of the device's memory is the status of
// the hour that record was written: it tells nothing of the time now, and sets nothing.
// Records of a time window may come from the memory: they tell a time the device has
// passed, for that window only. Once no live stream runs, what was told may be out of date:
// a time board locks while nothing streams, and tells no one; the time is asked again before
// a window is judged by it. A device without its time reference may run days apart from the
// computer: while its time is unknown, the computer's clock tells nothing of what it reached.
class VR7DeviceClock
{
    Q_DECLARE_TR_FUNCTIONS(VR7DeviceClock)
public:
    enum class Stream
    {
        None,
        Live,
        Window
    };
    // Whether the device's clock has reached a time.
    enum class Reached
    {
        Yes,
        No,
        // Nothing told the device's clock, and it may run days apart from the computer's.
        Unknown
    };
    // How much later than the computer's clock a device whose time nothing told is awaited
    // to reach a run's window: a bound for the wait, not a judgement of the window.
    static constexpr qint64 DoubtMs = 24 * 3600 * 1000LL;
    // Closer than this the two clocks tell the same time to the operator: the answer is
    // read to the second and takes its way, a live stream's first record comes once full.
    static constexpr qint64 DifferenceToleranceMs = 10 * 1000LL;

    // The device starts sending a stream, until endStream().
    void startStream(Stream stream);
    void endStream();
    // A record of the stream came, its samples from startMs to endMs (ms since 1970-01-01
    // UTC); a record of the device's log (channel empty) at endMs. True when it told the
    // device's time now: the first record of a live stream, or one its clock set back dated.
    bool onRecord(const QString& channel, double startMs, double endMs);
    // The device answered with its time (to the second).
    void onDeviceTimeReported(double deviceMs);
    // Another device, or the same one restarted: nothing it told holds any more.
    void forget();

    // Whether the device told its time on this connection: its answer or a live stream.
    bool isKnown() const;
    // Whether what the device told is a time it has reached: its answer, a live stream, or
    // the records of the current window (the least time it has reached, then).
    bool hasToldTime() const;
    // Whether judging a time window needs the device's time asked first: only a live stream
    // under way tells it now.
    bool needsAsking() const;
    // The device's time now as far as it told it (the current window's records included),
    // else the computer's (ms since 1970-01-01 UTC).
    qint64 nowMs() const;
    qint64 computerNowMs() const;
    // How far the device's clock runs ahead of the computer's (negative behind), as it told
    // it; 0 while it did not.
    qint64 aheadOfComputerMs() const;
    // The same in whole seconds, as the operator is told it: the device tells its time to the
    // second, and every text naming both clocks names them this far apart, not a second more
    // where the estimate passed a whole second.
    qint64 aheadOfComputerInSecondsMs() const;
    // The device told its time, and it differs from the computer's by more than the tolerance.
    bool differsFromComputer() const;
    Reached hasReached(qint64 timeMs) const;
    // A time of the device's clock as the operator reads it: "le <date> UTC", and the same
    // moment on the computer's clock when the device told its clock and the two differ; a
    // clock that only a window's records told is named without its computer's moment.
    QString describe(qint64 deviceMs) const;

private:
    void set(double deviceMs);
    void raise(double deviceMs);

    bool m_known = false;
    // The device's time less a steady clock's.
    double m_offsetMs = 0.0;
    Stream m_stream = Stream::None;
    // Whether a record of the live stream under way set the clock yet.
    bool m_streamTold = false;
    // The end of each channel's last record in the live stream under way.
    QHash<QString, double> m_channelEnds;
    // Told by the window's records: the device's time less a steady clock's, at least.
    bool m_windowKnown = false;
    double m_windowOffsetMs = 0.0;
};

#endif // VR7DEVICECLOCK_H
