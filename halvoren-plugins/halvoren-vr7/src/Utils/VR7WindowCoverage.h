#ifndef VR7WINDOWCOVERAGE_H
#define VR7WINDOWCOVERAGE_H

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

struct VR7Frame;

// What a time window's data records covered, channel by channel. The device closes a window
// once its clock passes the window's end: a clock that steps ahead past the end closes it
// before the records reach it, and the rest of the window never comes. A window reaching
// before the oldest records of the device's memory comes without its start.
class VR7WindowCoverage
{
    Q_DECLARE_TR_FUNCTIONS(VR7WindowCoverage)
public:
    // A new window: no record came yet.
    void restart();
    // Takes the data records among the frames.
    void onFrame(const VR7Frame& frame);
    // The span of the window (ms since 1970-01-01 UTC) that the channels' records left out,
    // as the operator reads it ("du … au … UTC (voies …, à l'heure du VR7)"); empty when every
    // channel's records reached the window's end.
    QString missingSpan(qint64 windowStartMs, qint64 windowEndMs) const;
    // The span of the window's start that the channels' records left out, as missingSpan
    // tells it; empty when every channel's records held the window's start.
    QString missingStartSpan(qint64 windowStartMs, qint64 windowEndMs) const;
    // The span of the window's end left out by the channels whose records the device's memory
    // should hold: its clock stood at deviceMs, a whole record of theirs past the window's
    // end. Told as missingSpan tells it; empty when there is none.
    QString unrecordedEndSpan(qint64 windowStartMs, qint64 windowEndMs, qint64 deviceMs) const;

private:
    // The span of the window's end left out by the channels whose records end before it and
    // that `owed` takes.
    template <typename Owed>
    QString missingEndSpan(qint64 windowStartMs, qint64 windowEndMs, Owed owed) const;
    static QString spanText(double fromMs, double toMs, QStringList channels);

    // Just past the last sample each data channel's records brought.
    QHash<QString, double> m_channelEnds;
    // The first sample each data channel's records brought.
    QHash<QString, double> m_channelStarts;
    // The longest span of a record of each data channel.
    QHash<QString, double> m_recordSpans;
};

#endif // VR7WINDOWCOVERAGE_H
