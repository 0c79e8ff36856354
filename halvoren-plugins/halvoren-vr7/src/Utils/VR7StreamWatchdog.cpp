#include "Utils/VR7StreamWatchdog.h"

#include "Utils/SilentLogger.h"
#include "Utils/VR7PluginSettings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QStringList>
#include <QTimer>

#include <cmath>
#include <limits>
#include <utility>

using namespace Halvoren::Core::Log;

class VR7StreamWatchdogPrivate
{
public:
    int delayMs() const
    {
        const double delay = qMax(m_settingDelayMs, 3.0 * m_longestRecordMs);
        return static_cast<int>(qMin(std::ceil(delay), double(std::numeric_limits<int>::max())));
    }

    HalvorenLogger m_logger = SilentLogger::instance();
    VR7StreamWatchdog::Clock m_clock = &QDateTime::currentMSecsSinceEpoch;
    QTimer* m_timer = nullptr;
    bool m_watching = false;
    bool m_silent = false;
    double m_settingDelayMs = 0.0;
    double m_longestRecordMs = 0.0;
    // Since the last bytes received.
    QElapsedTimer m_sinceLastBytes;
    qint64 m_windowStartMs = 0;
    qint64 m_windowEndMs = 0;
    bool m_windowClosingTold = false;
    // Per channel of the window's stream: the end of its last record and that record's span.
    struct ChannelProgress
    {
        double endMs = 0.0;
        double spanMs = 0.0;
    };
    QMap<QString, ChannelProgress> m_channels;
    // As last told by awaitedChannelsChanged().
    QStringList m_awaited;

    // When the records still awaited to close the window are due (ms since 1970-01-01 UTC):
    // each of them ends the record that holds the window's end. -1 while no channel reached
    // that end, or none is awaited. The channels awaited are named in `awaited`.
    double closingRecordsDueMs(QStringList& awaited) const;
};

double VR7StreamWatchdogPrivate::closingRecordsDueMs(QStringList& awaited) const
{
    bool endReached = false;
    double dueMs = -1.0;
    for (auto it = m_channels.cbegin(); it != m_channels.cend(); ++it) {
        const ChannelProgress& channel = it.value();
        if (channel.endMs >= m_windowEndMs) {
            endReached = true;
            continue;
        }
        awaited << it.key();
        const double records = channel.spanMs > 0.0 ? std::ceil((m_windowEndMs - channel.endMs) / channel.spanMs) : 0.0;
        dueMs = qMax(dueMs, channel.endMs + records * channel.spanMs);
    }
    return endReached ? dueMs : -1.0;
}

VR7StreamWatchdog::VR7StreamWatchdog(QObject* parent)
    : QObject(parent), d(new VR7StreamWatchdogPrivate)
{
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

void VR7StreamWatchdog::setClock(Clock clock)
{
    d->m_clock = clock ? std::move(clock) : Clock(&QDateTime::currentMSecsSinceEpoch);
}

void VR7StreamWatchdog::start()
{
    d->m_watching = true;
    d->m_silent = false;
    d->m_longestRecordMs = 0.0;
    d->m_settingDelayMs = VR7PluginSettings::silenceWarningDelaySeconds() * 1000.0;
    d->m_sinceLastBytes.start();
    d->m_timer->start(d->delayMs());
}

void VR7StreamWatchdog::setWindow(qint64 windowStartMs, qint64 windowEndMs)
{
    d->m_windowStartMs = windowStartMs;
    d->m_windowEndMs = windowEndMs;
    if (windowStartMs > d->m_clock()) {
        HALVOREN_LOG(d->m_logger, LogLevels::InfoToast,
                     tr("La fenêtre de temps commence le %1 UTC, après l'heure actuelle : le VR7 enverra ses "
                        "enregistrements à mesure qu'il les enregistrera")
                         .arg(QDateTime::fromMSecsSinceEpoch(windowStartMs, Qt::UTC)
                                  .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))));
    }
    d->m_windowClosingTold = false;
    d->m_channels.clear();
    d->m_awaited.clear();
}

void VR7StreamWatchdog::onRecordReceived(const QString& channel, double startMs, double endMs)
{
    if (!d->m_watching || d->m_windowEndMs <= 0 || channel.isEmpty() || !std::isfinite(startMs)
        || !std::isfinite(endMs) || endMs <= startMs)
        return;
    VR7StreamWatchdogPrivate::ChannelProgress& progress = d->m_channels[channel];
    progress.endMs = qMax(progress.endMs, endMs);
    progress.spanMs = endMs - startMs;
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
    d->m_sinceLastBytes.start();
    d->m_timer->start(d->delayMs());
}

void VR7StreamWatchdog::onRecordDecoded(double durationMs)
{
    if (!std::isfinite(durationMs) || durationMs <= d->m_longestRecordMs)
        return;
    d->m_longestRecordMs = durationMs;
    // The silence running now is measured against the longer delay.
    if (d->m_timer->isActive())
        d->m_timer->start(qMax<qint64>(0, d->delayMs() - d->m_sinceLastBytes.elapsed()));
}

void VR7StreamWatchdog::onSilence()
{
    if (!d->m_watching || d->m_silent)
        return;
    // Once a channel's records reach the window's end, the device still fills the records of
    // its slower channels that hold that end: a silence is one only once they are overdue.
    // Before that, nothing excuses it.
    if (d->m_windowEndMs > 0) {
        const qint64 now = d->m_clock();
        // Before a window begins the device has nothing to send.
        if (d->m_channels.isEmpty() && now < d->m_windowStartMs) {
            d->m_timer->start(static_cast<int>(
                qMin(double(d->m_windowStartMs - now) + d->delayMs(), double(std::numeric_limits<int>::max()))));
            return;
        }
        QStringList awaited;
        const double dueMs = d->closingRecordsDueMs(awaited);
        const double overdueMs = dueMs + d->delayMs();
        if (dueMs >= 0.0 && now < overdueMs) {
            if (!d->m_windowClosingTold) {
                d->m_windowClosingTold = true;
                HALVOREN_LOG(d->m_logger, LogLevels::Info,
                             tr("Fin de la fenêtre de temps atteinte : le VR7 la clôt quand les enregistrements de "
                                "ses voies lentes qui la couvrent sont complets (voies attendues : %1, au plus tard "
                                "le %2)")
                                 .arg(awaited.join(QStringLiteral(", ")),
                                      QDateTime::fromMSecsSinceEpoch(qint64(overdueMs), Qt::UTC)
                                          .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))));
            }
            d->m_timer->start(static_cast<int>(qMin(std::ceil(overdueMs - now), double(std::numeric_limits<int>::max()))));
            return;
        }
    }
    d->m_silent = true;
    HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                 tr("Aucune donnée reçue du VR7 depuis %1 s : l'appareil ne répond plus ou la liaison est coupée")
                     .arg(qRound(d->m_sinceLastBytes.elapsed() / 1000.0)));
}
