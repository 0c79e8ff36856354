#include "Utils/VR7StreamLagWatch.h"

#include "Utils/SilentLogger.h"
#include "utils/qt/OperatorLocale.h"

#include <cmath>

using namespace Halvoren::Core::Log;

namespace {

// A lag is measured over this long at least.
constexpr qint64 MeasureMs = 10 * 1000;
// A lag grows when it gained at least this share of the time measured.
constexpr double GrowthShare = 0.1;
constexpr int GrowingMeasures = 2;
// Below this the records come late, not later and later, for the operator.
constexpr double ToldLagMs = 10 * 1000.0;

} // namespace

VR7StreamLagWatch::VR7StreamLagWatch() : m_logger(SilentLogger::instance())
{
    m_steady.start();
}

void VR7StreamLagWatch::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

void VR7StreamLagWatch::start(double rateHz)
{
    m_watching = true;
    m_told = false;
    m_rateHz = rateHz;
    m_channels.clear();
}

void VR7StreamLagWatch::stop()
{
    m_watching = false;
    m_channels.clear();
}

void VR7StreamLagWatch::onRecord(const QString& channel, double startMs, double endMs)
{
    if (!m_watching || m_told || channel.isEmpty() || !std::isfinite(startMs) || !std::isfinite(endMs)
        || endMs <= startMs)
        return;
    const qint64 nowMs = m_steady.elapsed();
    const auto found = m_channels.find(channel);
    if (found == m_channels.end()) {
        // Its first record may hold samples from before the stream began: the time counts
        // from its arrival.
        Channel first;
        first.firstMs = nowMs;
        first.measuredAtMs = nowMs;
        m_channels.insert(channel, first);
        return;
    }
    Channel& seen = *found;
    seen.spannedMs += endMs - startMs;
    if (nowMs - seen.measuredAtMs < MeasureMs)
        return;
    const double lagMs = double(nowMs - seen.firstMs) - seen.spannedMs;
    const bool grew = lagMs - seen.measuredLagMs >= GrowthShare * double(nowMs - seen.measuredAtMs);
    seen.growing = grew ? seen.growing + 1 : 0;
    seen.measuredAtMs = nowMs;
    seen.measuredLagMs = lagMs;
    if (seen.growing < GrowingMeasures || lagMs < ToldLagMs)
        return;
    m_told = true;
    HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                 tr("La liaison avec le VR7 est trop lente pour la fréquence d'échantillonnage de %1 Hz : ses "
                    "enregistrements arrivent de plus en plus tard (voie %2, %3 s de retard sur son horloge) ; "
                    "choisissez une fréquence plus basse ou une liaison plus rapide")
                     .arg(OperatorLocale::number(m_rateHz), channel, OperatorLocale::fixed(lagMs / 1000.0, 0)));
}
