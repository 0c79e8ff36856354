/*
 * Keeps one spectrum curve per node and keeps the marker manager's list of curves in step: a curve
 * enters both when added and leaves both when removed. The marker manager must therefore be set
 * before the first addCurve or removeCurve.
 */
#include "dsp/DSPWidgetPrivate.h"

#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "dsp/HalvorenDspMarkerManager.h"

#include "IDataManager.h"
#include "log/LoggerFactory.h"

#include <qwt_plot_curve.h>

using namespace Halvoren::Core::Log;

DSPWidgetPrivate::DSPWidgetPrivate()
    : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("DSPWidget")))
{
}

bool DSPWidgetPrivate::traceEnabled() const
{
    return m_logger->isLevelEnabled(LogLevels::Trace);
}

QColor DSPWidgetPrivate::pickColor()
{
    // The colour taken goes to the back of the list, so with three colours the fourth curve gets
    // the first one again. The list must not be empty, which takeFirst requires.
    const QColor color = m_dspPredefinedColors.takeFirst();
    m_dspPredefinedColors.append(color);
    return color;
}

Qt::PenStyle DSPWidgetPrivate::pickPenStyle()
{
    const Qt::PenStyle style = m_dspPredefinedPenStyle.takeFirst();
    m_dspPredefinedPenStyle.append(style);
    return style;
}

QSharedPointer<DSPCurve> DSPWidgetPrivate::addCurve(NodeIdentifier node)
{
    if (!m_dataManager)
        return addCurve(node, QString(), PDataContainer());
    return addCurve(node, m_dataManager->getCompleteName(node), m_dataManager->getData(node));
}

QSharedPointer<DSPCurve> DSPWidgetPrivate::addCurve(NodeIdentifier node, const QString& name,
                                                    const PDataContainer& container)
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Création de la DSP associée au noeud %1").arg(node));
    QSharedPointer<DSPCurve> curve(new DSPCurve);
    curve->setColor(pickColor());
    // Without a container the curve is still created and registered, with neither data nor title
    // set, so lookup and removal by node work as for the others.
    if (container) {
        curve->setAssociatedDataContainer(container);
        curve->setTitle(name);
    } else {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     DSPWidget::tr("Le conteneur de données associé au noeud %1 n'existe pas, la DSP ne pourra "
                                   "pas être calculée")
                         .arg(node));
    }
    m_dspCurves.insert(node, curve);
    m_markerManager->addDSPCurve(curve);
    return curve;
}

void DSPWidgetPrivate::removeCurve(NodeIdentifier node)
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Suppression de la DSP associée au noeud %1").arg(node));
    const QSharedPointer<DSPCurve> curve = m_dspCurves.take(node);
    // An unknown node gives a null pointer, so a second removal does nothing.
    if (!curve)
        return;
    // The local pointer keeps the curve alive while the manager drops it and deletes the cursors
    // pinned to it.
    m_markerManager->removeDSPCurve(curve);
    curve->setVisible(false);
}

QSharedPointer<DSPCurve> DSPWidgetPrivate::getCurve(NodeIdentifier node) const
{
    return m_dspCurves.value(node);
}

void DSPWidgetPrivate::recomputeMarker()
{
    m_markerManager->recomputeMarkers();
}

void DSPWidgetPrivate::clearPatternCurves()
{
    // The curves belong to this list: each is deleted here, and the list is cleared afterwards so
    // that no dead pointer stays in it.
    for (QwtPlotCurve* curve : qAsConst(m_dspPatternCurves)) {
        curve->detach();
        delete curve;
    }
    m_dspPatternCurves.clear();
}
