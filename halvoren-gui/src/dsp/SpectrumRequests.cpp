/*
 * Separates marking a spectrum as stale from computing it. View changes and invalidateAll only
 * call update() on curves; a repeating timer then looks for marked curves and hands them to
 * compute, so a burst of changes is gathered into one request. completeNow goes through the same
 * compute without waiting for a tick. Both need a controller, which gives the range to compute.
 */
#include "dsp/SpectrumRequests.h"

#include "dsp/DSPCurve.h"
#include "dsp/SpectrumCurves.h"

#include "log/LoggerFactory.h"
#include "visualization/IVisualizationController.h"

#include <QWidget>

using namespace Halvoren::Core::Log;

namespace {
// Changes within one tick cost one request per curve.
const int TickMs = 25;
} // namespace

SpectrumRequests::SpectrumRequests(const SpectrumCurves& curves, const QWidget& view, QObject* parent)
    : QObject(parent)
    , m_logger(LoggerFactory::instance().getLogger(QStringLiteral("SpectrumRequests")))
    , m_curves(curves)
    , m_view(view)
{
    m_ticks.setSingleShot(false);
    m_ticks.setInterval(TickMs);
    connect(&m_ticks, &QTimer::timeout, this, &SpectrumRequests::requestStale);
    m_ticks.start();
}

void SpectrumRequests::setVisualizationController(const IVisualizationController* controller)
{
    // The former controller is cut off first, or its view changes would go on marking curves.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (controller)
        connect(controller, &IVisualizationController::plotDataChanged, this, &SpectrumRequests::onViewChanged);
}

void SpectrumRequests::setSettings(double window, double overlap, bool smoothing)
{
    // Storing the values marks no curve: spectra already computed stay as they are until
    // invalidateAll or a view change.
    m_window = window;
    m_overlap = overlap;
    m_smoothing = smoothing;
}

void SpectrumRequests::invalidateAll()
{
    for (const QSharedPointer<DSPCurve>& curve : m_curves.byNode())
        curve->update();
}

void SpectrumRequests::onViewChanged(NodeIdentifier node)
{
    if (traceEnabled())
        HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("Mise à jour du graphique associé au noeud %1").arg(node));
    const QSharedPointer<DSPCurve> curve = m_curves.curve(node);
    if (curve)
        curve->update();
    else
        HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Impossible de calculer la DSP, les données associées sont nulles"));
}

void SpectrumRequests::requestStale()
{
    // Marks are left in place while the view is hidden, so the first tick after it is shown finds
    // them.
    if (!m_view.isVisible() || !m_controller)
        return;
    const QMap<NodeIdentifier, QSharedPointer<DSPCurve>>& curves = m_curves.byNode();
    for (auto it = curves.cbegin(); it != curves.cend(); ++it) {
        const QSharedPointer<DSPCurve>& curve = it.value();
        if (!curve->needRecompute() || !curve->isVisible())
            continue;
        if (traceEnabled())
            HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" Recalcul de la DSP du graphique %1").arg(it.key()));
        emit requested();
        compute(it.key(), *curve, false);
    }
}

void SpectrumRequests::completeNow()
{
    if (!m_controller)
        return;
    const QMap<NodeIdentifier, QSharedPointer<DSPCurve>>& curves = m_curves.byNode();
    for (auto it = curves.cbegin(); it != curves.cend(); ++it) {
        const QSharedPointer<DSPCurve>& curve = it.value();
        // A curve whose computation is under way is computed here as well, since its spectrum has
        // not arrived; one neither stale nor computing is left as it is.
        if (!curve->isVisible() || (!curve->needRecompute() && !curve->isComputingDSP()))
            continue;
        // The curve says it changed, and the view replots as it shows the spectrum.
        compute(it.key(), *curve, true);
    }
}

void SpectrumRequests::compute(NodeIdentifier node, DSPCurve& curve, bool atOnce)
{
    // The range is read when the spectrum is asked for, not when the curve was marked, so several
    // moves between two ticks give the spectrum of the last one.
    const QRectF view = m_controller->getCurrentView(node);
    if (atOnce)
        curve.computeDSPNow(view.left(), view.right(), m_window, m_overlap, m_smoothing);
    else
        curve.computeDSP(view.left(), view.right(), m_window, m_overlap, m_smoothing);
}

bool SpectrumRequests::traceEnabled() const
{
    // Callers test this first, to spare building trace messages that would be dropped.
    return m_logger->isLevelEnabled(LogLevels::Trace);
}
