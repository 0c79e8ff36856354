#include "Utils/VR7StreamWatchdog.h"

#include "Utils/SilentLogger.h"
#include "Utils/VR7PluginSettings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace Halvoren::Core::Log;

namespace {

// The longest a record of the device may span. An acquisition asks for a quarter of an hour
// before its window so that the record holding the window's first sample is among those
// sent; the record holding the window's end closes within as long after it.
const qint64 LongestRecordMs = 900 * 1000;

} // namespace

class VR7StreamWatchdogPrivate
{
public:
    int delayMs() const
    {
        const double delay = qMax(m_settingDelayMs, 3.0 * m_longestRecordMs);
        return static_cast<int>(qMin(std::ceil(delay), double(std::numeric_limits<int>::max())));
    }

    HalvorenLogger m_logger = SilentLogger::instance();
    QTimer* m_timer = nullptr;
    bool m_watching = false;
    bool m_silent = false;
    double m_settingDelayMs = 0.0;
    double m_longestRecordMs = 0.0;
    // Since the last bytes received.
    QElapsedTimer m_sinceLastBytes;
    qint64 m_windowEndMs = 0;
    bool m_windowClosingTold = false;
};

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

void VR7StreamWatchdog::start()
{
    d->m_watching = true;
    d->m_silent = false;
    d->m_longestRecordMs = 0.0;
    d->m_settingDelayMs = VR7PluginSettings::silenceWarningDelaySeconds() * 1000.0;
    d->m_sinceLastBytes.start();
    d->m_timer->start(d->delayMs());
}

void VR7StreamWatchdog::setWindowEnd(qint64 windowEndMs)
{
    d->m_windowEndMs = windowEndMs;
    d->m_windowClosingTold = false;
}

void VR7StreamWatchdog::stop()
{
    d->m_watching = false;
    d->m_windowEndMs = 0;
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
    // A silence that reaches past the window's end may be the device waiting for the
    // closing records of its slower channels: it is one only once they are overdue.
    if (d->m_windowEndMs > 0) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 overdue = d->m_windowEndMs + LongestRecordMs + d->delayMs();
        if (now >= d->m_windowEndMs && now < overdue) {
            if (!d->m_windowClosingTold) {
                d->m_windowClosingTold = true;
                HALVOREN_LOG(d->m_logger, LogLevels::Info,
                             tr("Fin de la fenêtre de temps atteinte : le VR7 la clôt quand les enregistrements de "
                                "ses voies lentes qui la couvrent sont complets"));
            }
            d->m_timer->start(static_cast<int>(overdue - now));
            return;
        }
    }
    d->m_silent = true;
    HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                 tr("Aucune donnée reçue du VR7 depuis %1 s : l'appareil ne répond plus ou la liaison est coupée")
                     .arg(qRound(d->m_sinceLastBytes.elapsed() / 1000.0)));
}
