#ifndef VR7RECORDTIMELINE_H
#define VR7RECORDTIMELINE_H

#include <QCoreApplication>
#include <QHash>
#include <QString>

// Follows the time line of a stream's data records, channel by channel: the device dates
// each record on from where its channel's previous one ended. A record that starts elsewhere
// while no packet of the stream was lost on the way was dated by a clock that stepped, and
// by how much it starts elsewhere is the step.
class VR7RecordTimeLine
{
    Q_DECLARE_TR_FUNCTIONS(VR7RecordTimeLine)
public:
    // Record times have a resolution of 100 µs and are read to the ms: closer than this, a
    // record follows its predecessor.
    static constexpr double ToleranceMs = 2.0;

    // A data record of the channel from startMs to endMs (ms since 1970-01-01 UTC), the
    // stream's packet `packetNumber` (-1 when unknown: then a loss cannot be ruled out).
    // Answers the step of the device's clock the record shows (ms, positive ahead), 0 when
    // it follows its predecessor or a loss may explain where it starts.
    double follow(const QString& channel, double startMs, double endMs, int packetNumber);
    // Where the channel's previous record ended; 0 before any.
    double previousEndMs(const QString& channel) const;
    // A new stream: its first records follow none.
    void restart();

    // "300 s en avant", "2,500 s en arrière": a step as the operator reads it.
    static QString stepText(double stepMs);

private:
    struct Last
    {
        double endMs = 0.0;
        double previousEndMs = 0.0;
        // The stream's losses counted when the channel's last record came.
        int losses = 0;
    };

    QHash<QString, Last> m_last;
    // The stream's last packet number, and the losses its numbers showed so far.
    int m_lastPacket = -1;
    int m_losses = 0;
};

#endif // VR7RECORDTIMELINE_H
