#include "Utils/VR7StreamWatchdog.h"

#include "Utils/SilentLogger.h"
#include "Utils/VR7DeviceClock.h"
#include "Utils/VR7PluginSettings.h"
#include "utils/timeConversion/UtcText.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace Halvoren::Core::Log;

class VR7StreamWatchdogPrivate
{
public:
    struct ChannelProgress
    {
        double endMs = 0.0;
        double spanMs = 0.0;
    };

    int delayMs() const;
    // The span of the records due soonest in this stream: those of its fastest channel as
    // they came, or as the configuration tells before they come. 0 when nothing tells.
    double fastestSpanMs() const;
    // The span a channel's records are expected to have before one came in this window.
    double expectedSpanMs(const QString& channel) const;
    // When the records still awaited to close the window are due on the device's clock
    // (ms since 1970-01-01 UTC): each of them ends the record that holds the window's end.
    // -1 while no channel reached that end, or none is awaited. The channels awaited are
    // named in `awaited`.
    double closingRecordsDueMs(QStringList& awaited) const;
    // Whether a record holding a part of the window itself came, not only those before it.
    bool windowDataCame() const;

    HalvorenLogger m_logger = SilentLogger::instance();
    const VR7DeviceClock* m_clock = nullptr;
    QTimer* m_timer = nullptr;
    bool m_watching = false;
    bool m_silent = false;
    double m_settingDelayMs = 0.0;
    // Since the last bytes received.
    QElapsedTimer m_sinceLastBytes;
    qint64 m_windowStartMs = 0;
    qint64 m_windowEndMs = 0;
    bool m_windowClosingTold = false;
    // The operator heard that the device's clock has not reached the window.
    bool m_windowAheadTold = false;
    // The device's time was asked since the window was awaited.
    bool m_timeAsked = false;
    // The device was asked its time during a silence, and nothing came since.
    bool m_askedDuringSilence = false;
    // The device was asked its time once its window's closing records were overdue, and no
    // data record came since.
    bool m_closingTimeAsked = false;
    // The device's data channels and their configured rates (Hz, 0 when unknown).
    QHash<QString, double> m_streamRates;
    // The span of each channel's last record, whatever the stream, until the device changes.
    QHash<QString, double> m_knownSpans;
    // The spans of the records of this stream, per channel.
    QHash<QString, double> m_streamSpans;
    // Per channel of the window's stream: the end of its last record and that record's span.
    QMap<QString, ChannelProgress> m_channels;
    // As last told by awaitedChannelsChanged().
    QStringList m_awaited;
};

int VR7StreamWatchdogPrivate::delayMs() const
{
    const double delay = qMax(m_settingDelayMs, 3.0 * fastestSpanMs());
    return static_cast<int>(qMin(std::ceil(delay), double(std::numeric_limits<int>::max())));
}

double VR7StreamWatchdogPrivate::fastestSpanMs() const
{
    double fastest = 0.0;
    const auto shorter = [&fastest](double spanMs) {
        if (spanMs > 0.0 && (fastest <= 0.0 || spanMs < fastest))
            fastest = spanMs;
    };
    if (!m_streamSpans.isEmpty()) {
        for (double spanMs : m_streamSpans)
            shorter(spanMs);
        return fastest;
    }
    for (double rateHz : m_streamRates) {
        if (rateHz > 0.0)
            shorter(VR7StreamWatchdog::SamplesPerRecord * 1000.0 / rateHz);
    }
    return fastest;
}

double VR7StreamWatchdogPrivate::expectedSpanMs(const QString& channel) const
{
    const double knownSpanMs = m_knownSpans.value(channel);
    if (knownSpanMs > 0.0)
        return knownSpanMs;
    const double rateHz = m_streamRates.value(channel);
    return VR7StreamWatchdog::SamplesPerRecord * 1000.0 / (rateHz > 0.0 ? rateHz : VR7StreamWatchdog::SlowestRateHz);
}

bool VR7StreamWatchdogPrivate::windowDataCame() const
{
    for (const ChannelProgress& progress : m_channels) {
        if (progress.endMs > static_cast<double>(m_windowStartMs))
            return true;
    }
    return false;
}

double VR7StreamWatchdogPrivate::closingRecordsDueMs(QStringList& awaited) const
{
    QStringList channels = m_channels.keys();
    for (auto it = m_streamRates.cbegin(); it != m_streamRates.cend(); ++it) {
        if (!m_channels.contains(it.key()))
            channels << it.key();
    }
    channels.sort();
    bool endReached = false;
    double dueMs = -1.0;
    for (const QString& name : qAsConst(channels)) {
        const auto progress = m_channels.constFind(name);
        if (progress != m_channels.cend() && progress->endMs >= m_windowEndMs) {
            endReached = true;
            continue;
        }
        awaited << name;
        // A channel not seen yet fills a record that holds the window's end, one span long
        // at most.
        double channelDueMs = m_windowEndMs + expectedSpanMs(name);
        if (progress != m_channels.cend() && progress->spanMs > 0.0) {
            const double records = std::ceil((m_windowEndMs - progress->endMs) / progress->spanMs);
            channelDueMs = progress->endMs + records * progress->spanMs;
        }
        dueMs = qMax(dueMs, channelDueMs);
    }
    return endReached ? dueMs : -1.0;
}

VR7StreamWatchdog::VR7StreamWatchdog(const VR7DeviceClock* deviceClock, QObject* parent)
    : QObject(parent), d(new VR7StreamWatchdogPrivate)
{
    d->m_clock = deviceClock;
    d->m_timer = new QTimer(this);
    d->m_timer->setSingleShot(true);
    // A coarse timer may fire 5 % early: the silence would not yet be as long as told.
    d->m_timer->setTimerType(Qt::PreciseTimer);
    connect(d->m_timer, &QTimer::timeout, this, &VR7StreamWatchdog::onSilence);
}

VR7StreamWatchdog::~VR7StreamWatchdog() = default;

void VR7StreamWatchdog::setLogger(HalvorenLogger logger)
{
    d->m_logger = SilentLogger::orSilent(logger);
}

void VR7StreamWatchdog::setStreamChannels(const QHash<QString, double>& ratesHz)
{
    d->m_streamRates = ratesHz;
    if (d->m_timer->isActive())
        restartTimer();
}

void VR7StreamWatchdog::start()
{
    d->m_watching = true;
    d->m_silent = false;
    d->m_askedDuringSilence = false;
    d->m_streamSpans.clear();
    QString refusal;
    d->m_settingDelayMs = VR7PluginSettings::silenceWarningDelaySeconds(&refusal) * 1000.0;
    if (!refusal.isEmpty())
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, refusal);
    d->m_sinceLastBytes.start();
    d->m_timer->start(d->delayMs());
}

void VR7StreamWatchdog::setWindow(qint64 windowStartMs, qint64 windowEndMs, WindowUse use)
{
    d->m_windowStartMs = windowStartMs;
    d->m_windowEndMs = windowEndMs;
    d->m_windowAheadTold = false;
    d->m_timeAsked = false;
    switch (d->m_clock->hasReached(windowStartMs)) {
    case VR7DeviceClock::Reached::Yes:
        // A device ahead of the computer sends at once, from its memory, a deferred window the
        // computer's clock has not passed: the operator would await it as it is recorded.
        if (use == WindowUse::DeferredAcquisition && d->m_clock->differsFromComputer()
            && d->m_clock->computerNowMs() < windowEndMs) {
            HALVOREN_LOG(d->m_logger, LogLevels::InfoToast,
                         tr("La fenêtre de temps commence %1, que l'horloge du VR7 a déjà atteint : il l'envoie de "
                            "sa mémoire sans attendre l'heure de l'ordinateur")
                             .arg(d->m_clock->describe(windowStartMs)));
        }
        break;
    case VR7DeviceClock::Reached::No:
        d->m_windowAheadTold = true;
        HALVOREN_LOG(d->m_logger, LogLevels::InfoToast,
                     tr("La fenêtre de temps commence %1, après l'heure du VR7 : le VR7 enverra ses "
                        "enregistrements à mesure qu'il les enregistrera")
                         .arg(d->m_clock->describe(windowStartMs)));
        break;
    case VR7DeviceClock::Reached::Unknown:
        HALVOREN_LOG(d->m_logger, LogLevels::InfoToast,
                     tr("L'heure du VR7 est inconnue : s'il n'a pas encore atteint la fenêtre de temps commençant "
                        "le %1 UTC, il enverra ses enregistrements à mesure qu'il les enregistrera")
                         .arg(UtcText::toSecond(windowStartMs)));
        break;
    }
    d->m_windowClosingTold = false;
    d->m_closingTimeAsked = false;
    d->m_channels.clear();
    d->m_awaited.clear();
}

void VR7StreamWatchdog::onRecordReceived(const QString& channel, double startMs, double endMs)
{
    if (channel.isEmpty() || !std::isfinite(startMs) || !std::isfinite(endMs) || endMs <= startMs)
        return;
    const double spanMs = endMs - startMs;
    d->m_knownSpans.insert(channel, spanMs);
    if (!d->m_watching)
        return;
    d->m_closingTimeAsked = false;
    const double fastestBefore = d->fastestSpanMs();
    d->m_streamSpans.insert(channel, spanMs);
    // The silence running now is measured against the records due soonest.
    if (d->fastestSpanMs() != fastestBefore && d->m_timer->isActive() && !d->m_silent)
        restartTimer();
    if (d->m_windowEndMs <= 0)
        return;
    VR7StreamWatchdogPrivate::ChannelProgress& progress = d->m_channels[channel];
    progress.endMs = qMax(progress.endMs, endMs);
    progress.spanMs = spanMs;
    QStringList awaited;
    if (d->closingRecordsDueMs(awaited) < 0.0)
        awaited.clear();
    if (awaited != d->m_awaited) {
        d->m_awaited = awaited;
        Q_EMIT awaitedChannelsChanged(awaited);
    }
}

void VR7StreamWatchdog::stop()
{
    d->m_watching = false;
    d->m_windowStartMs = 0;
    d->m_windowEndMs = 0;
    d->m_channels.clear();
    d->m_streamSpans.clear();
    d->m_awaited.clear();
    d->m_timer->stop();
}

bool VR7StreamWatchdog::isWatching() const
{
    return d->m_watching;
}

void VR7StreamWatchdog::onBytesReceived()
{
    if (!d->m_watching)
        return;
    if (d->m_silent) {
        d->m_silent = false;
        HALVOREN_LOG(d->m_logger, LogLevels::InfoToast,
                     tr("Le VR7 envoie de nouveau des données, après %1 s de silence")
                         .arg(qRound(d->m_sinceLastBytes.elapsed() / 1000.0)));
    }
    d->m_askedDuringSilence = false;
    d->m_sinceLastBytes.start();
    d->m_timer->start(d->delayMs());
}

void VR7StreamWatchdog::forgetDevice()
{
    d->m_knownSpans.clear();
}

void VR7StreamWatchdog::restartTimer()
{
    d->m_timer->start(static_cast<int>(qMax<qint64>(0, d->delayMs() - d->m_sinceLastBytes.elapsed())));
}

void VR7StreamWatchdog::onSilence()
{
    if (!d->m_watching || d->m_silent)
        return;
    // Once a channel's records reach the window's end, the device still fills the records of
    // its slower channels that hold that end: a silence is one only once they are overdue.
    // Before that, nothing excuses it.
    if (d->m_windowEndMs > 0) {
        // The records' times are the device's: so is the time they are due by.
        const qint64 now = d->m_clock->nowMs();
        // Before a window begins the device has nothing to send, whatever records of its
        // memory came before (a clock set back since them); while its time is unknown, it
        // may not have begun until something of the window came.
        const VR7DeviceClock::Reached begun = d->m_clock->hasReached(d->m_windowStartMs);
        if (begun == VR7DeviceClock::Reached::No) {
            if (!d->m_windowAheadTold) {
                d->m_windowAheadTold = true;
                HALVOREN_LOG(d->m_logger, LogLevels::InfoToast,
                             tr("Le VR7 n'envoie rien : son horloge n'a pas encore atteint la fenêtre de temps, qui "
                                "commence %1 ; il enverra ses enregistrements à mesure qu'il les enregistrera")
                                 .arg(d->m_clock->describe(d->m_windowStartMs)));
            }
            const double waitMs = double(d->m_windowStartMs - now) + d->delayMs();
            d->m_timer->start(static_cast<int>(qMin(waitMs, double(std::numeric_limits<int>::max()))));
            return;
        }
        // A device whose time nothing told may wait for the window, up to hours, or be gone:
        // a question tells which. It answers, even without a time board, which restarts the
        // silence; a silence that outlasts the question is the link's or the device's.
        if (begun == VR7DeviceClock::Reached::Unknown && d->m_channels.isEmpty() && !d->m_askedDuringSilence) {
            d->m_askedDuringSilence = true;
            Q_EMIT deviceTimeWanted();
            d->m_timer->start(d->delayMs());
            return;
        }
        // The clock as last told reached a window that was awaited, and nothing of it came:
        // the device may have been set right meanwhile. Its answer restarts the silence, and
        // a wait it shows is told anew, on the clock it answered.
        if (d->m_windowAheadTold && !d->m_timeAsked && !d->windowDataCame()) {
            d->m_timeAsked = true;
            d->m_windowAheadTold = false;
            Q_EMIT deviceTimeWanted();
            d->m_timer->start(d->delayMs());
            return;
        }
        QStringList awaited;
        const double dueMs = d->closingRecordsDueMs(awaited);
        const double overdueMs = dueMs + d->delayMs();
        // The clock as last told is the highest time the records showed: set back since, the
        // device fills the closing records on its new time, and no record shows it meanwhile.
        // Its time is asked before the silence is blamed on the device or the link; the answer
        // restarts the silence, and the closing is judged again on the clock it tells.
        if (dueMs >= 0.0 && now >= overdueMs && !d->m_closingTimeAsked) {
            d->m_closingTimeAsked = true;
            Q_EMIT deviceTimeWanted();
            d->m_timer->start(d->delayMs());
            return;
        }
        if (dueMs >= 0.0 && now < overdueMs) {
            if (!d->m_windowClosingTold) {
                d->m_windowClosingTold = true;
                HALVOREN_LOG(d->m_logger, LogLevels::Info,
                             tr("Fin de la fenêtre de temps atteinte : le VR7 la clôt quand les enregistrements de "
                                "ses voies lentes qui la couvrent sont complets (voies attendues : %1, au plus tard "
                                "%2)")
                                 .arg(awaited.join(QStringLiteral(", ")), d->m_clock->describe(qint64(overdueMs))));
            }
            d->m_timer->start(static_cast<int>(qMin(std::ceil(overdueMs - now), double(std::numeric_limits<int>::max()))));
            return;
        }
    }
    d->m_silent = true;
    // Told once, and read for as long as the silence lasts: the instant it began stays true,
    // a duration would not.
    const qint64 lastBytesMs = QDateTime::currentMSecsSinceEpoch() - d->m_sinceLastBytes.elapsed();
    HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                 tr("Aucune donnée reçue du VR7 depuis le %1 UTC (heure de l'ordinateur) : l'appareil ne répond plus "
                    "ou la liaison est coupée")
                     .arg(UtcText::toSecond(lastBytesMs)));
}
