#ifndef VR7STREAMLAGWATCH_H
#define VR7STREAMLAGWATCH_H

#include "ILogger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QString>

// Tells the operator, once a live stream, that the link carries less than the device records:
// a serial line too slow for the sampling rate (250 Hz at 9600 baud) brings each record later
// than the one before, ever further behind the device's clock. Each data channel's records are
// measured by the time their samples span against the time that passed since its first one,
// which neither a step of the device's clock nor a record filled before the stream began
// changes. A lag that grows over two measures in a row is the link's; one that jumps once (a
// freeze, a busy computer) is not.
class VR7StreamLagWatch
{
    Q_DECLARE_TR_FUNCTIONS(VR7StreamLagWatch)
public:
    VR7StreamLagWatch();

    void setLogger(HalvorenLogger logger);
    // A live stream starts, the device sampling its fastest channel at rateHz.
    void start(double rateHz);
    // No live stream any more.
    void stop();
    // A data record of the stream came, its samples from startMs to endMs.
    void onRecord(const QString& channel, double startMs, double endMs);

private:
    struct Channel
    {
        // When its first record came, on the steady clock, and the time its later records span.
        qint64 firstMs = 0;
        double spannedMs = 0.0;
        // The last measure: when, and the lag then.
        qint64 measuredAtMs = 0;
        double measuredLagMs = 0.0;
        // Measures in a row whose lag grew.
        int growing = 0;
    };

    HalvorenLogger m_logger;
    QElapsedTimer m_steady;
    bool m_watching = false;
    bool m_told = false;
    double m_rateHz = 0.0;
    QHash<QString, Channel> m_channels;
};

#endif // VR7STREAMLAGWATCH_H
