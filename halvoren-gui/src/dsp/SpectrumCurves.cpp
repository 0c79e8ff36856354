/*
 * Keeps one spectrum curve per visualized node, with m_curves and m_order always changed together
 * so that either can be walked through the other. followVisualizedNodes drives the rest: it
 * removes curves, adds new ones, renames them all and puts the legend back in order. It works on
 * what setDataManager stored, so it must be called after it. showUnit later switches curves on or
 * off by unit without creating or removing any. Other objects follow the set of curves through
 * curveAdded and curveRemoved.
 */
#include "dsp/SpectrumCurves.h"

#include "dsp/DSPCurve.h"

#include "IDataManager.h"
#include "io/ImportFileNode.h"
#include "log/LoggerFactory.h"
#include "visualization/TellingFolders.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

using namespace Halvoren::Core::Log;

SpectrumCurves::SpectrumCurves(QwtPlot* plot, QObject* parent)
    : QObject(parent)
    , m_logger(LoggerFactory::instance().getLogger(QStringLiteral("SpectrumCurves")))
    , m_plot(plot)
    , m_colors{QColor(255, 0, 0),     QColor(0, 0, 255),   QColor(178, 0, 255),   QColor(0, 127, 14),
               QColor(0, 255, 255),   QColor(255, 127, 127), QColor(255, 216, 0), QColor(0, 255, 144)}
{
}

SpectrumCurves::~SpectrumCurves()
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Detach all curves from widget"));
    for (const QSharedPointer<DSPCurve>& curve : qAsConst(m_curves))
        curve->setVisible(false);
}

void SpectrumCurves::setDataManager(const IDataManager* dataManager)
{
    // Only stored, and not owned: the curves change at the next followVisualizedNodes.
    m_dataManager = dataManager;
}

QList<QSharedPointer<DSPCurve>> SpectrumCurves::followVisualizedNodes(const QString& shownUnit)
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Début de la mise a jour des DSPs à afficher"));
    // Without a data manager the node list is empty, so the loop below removes every curve.
    const AcquisitionNodes nodes =
        m_dataManager ? m_dataManager->getNodesToVisualizes(IDataSourceNode::DATA) : AcquisitionNodes();
    if (traceEnabled()) {
        HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("Liste des noeuds à afficher :"));
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
            HALVOREN_LOG(m_logger, LogLevels::Trace,
                         QStringLiteral("%1 - %2").arg(it.key()).arg(it.value() ? it.value()->getName() : QString()));
    }

    // A copy of the keys, because remove() changes m_curves during the loop.
    const QList<NodeIdentifier> shown = m_curves.keys();
    for (NodeIdentifier node : shown) {
        if (!nodes.contains(node))
            remove(node);
    }

    QList<QSharedPointer<DSPCurve>> added;
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
        const int flags = it.value() ? int(it.value()->getFeatures()) : 0;
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Node %1, flag=%2").arg(it.key()).arg(flags));
        // A null node counts as having no features and gets no curve. A node that already has a
        // curve keeps it, with its colour.
        if (!(flags & IDataSourceNode::DATA) || m_curves.contains(it.key()))
            continue;
        const QSharedPointer<DSPCurve> curve =
            m_dataManager ? add(it.key(), m_dataManager->getCompleteName(it.key()), m_dataManager->getData(it.key()))
                          : add(it.key(), QString(), PDataContainer());
        curve->setVisible(curve->unit() == shownUnit);
        const auto file = it.value().dynamicCast<ImportFileNode>();
        if (file && file->isTextChannel())
            m_textChannels.insert(it.key());
        // A new curve has no spectrum yet.
        curve->invalidateDSP();
        added << curve;
    }
    // Every curve is named again, not just the new ones: a node that came or went can change
    // whether an older curve needs its folder in front.
    nameCurves(nodes);
    keepLegendInOrder();
    return added;
}

void SpectrumCurves::nameCurves(const AcquisitionNodes& nodes)
{
    if (!m_dataManager)
        return;
    // Only nodes backed by an import file with a known path enter files; the others enter names
    // alone.
    QMap<NodeIdentifier, QString> names;
    QMap<NodeIdentifier, QString> files;
    for (auto it = m_curves.cbegin(); it != m_curves.cend(); ++it) {
        names.insert(it.key(), m_dataManager->getCompleteName(it.key()));
        const auto file = nodes.value(it.key()).dynamicCast<ImportFileNode>();
        if (file && !file->getCompleteFileName().isEmpty())
            files.insert(it.key(), file->getCompleteFileName());
    }
    const QMap<NodeIdentifier, QString> folders = TellingFolders::of(names, files);
    for (auto it = m_curves.cbegin(); it != m_curves.cend(); ++it) {
        // A curve made without a container keeps the title it has.
        if (!it.value()->getAssociatedDataContainer())
            continue;
        const QString folder = folders.value(it.key());
        // With folder "run1" and name "a", the title is "run1/a"; without a folder it is "a".
        const QString name = folder.isEmpty() ? names.value(it.key()) : folder + QLatin1Char('/') + names.value(it.key());
        if (it.value()->title() != name)
            it.value()->setTitle(name);
    }
}

// The node must not have a curve yet, since m_order takes it unchecked; followVisualizedNodes
// tests this before calling.
QSharedPointer<DSPCurve> SpectrumCurves::add(NodeIdentifier node, const QString& name, const PDataContainer& container)
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Création de la DSP associée au noeud %1").arg(node));
    QSharedPointer<DSPCurve> curve(new DSPCurve);
    curve->setColor(pickColor());
    if (container) {
        curve->setAssociatedDataContainer(container);
        curve->setTitle(name);
    } else {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Le conteneur de données associé au noeud %1 n'existe pas, la DSP ne pourra pas être calculée")
                         .arg(node));
    }
    curve->setPlot(m_plot);
    m_curves.insert(node, curve);
    m_order << node;
    // Emitted once the curve is registered, so a slot can already find it through curve(node).
    emit curveAdded(curve);
    return curve;
}

void SpectrumCurves::remove(NodeIdentifier node)
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Suppression de la DSP associée au noeud %1").arg(node));
    // The local pointer keeps the curve alive through the signal and the hiding. It has already
    // left the maps, so a slot calling curve(node) gets null and must use the signal's argument.
    const QSharedPointer<DSPCurve> curve = m_curves.take(node);
    m_textChannels.remove(node);
    m_order.removeAll(node);
    if (!curve)
        return;
    emit curveRemoved(curve);
    curve->setVisible(false);
}

void SpectrumCurves::showUnit(const QString& unit)
{
    for (auto it = m_curves.cbegin(); it != m_curves.cend(); ++it) {
        const bool visible = it.value()->unit() == unit;
        it.value()->setVisible(visible);
        if (traceEnabled())
            HALVOREN_LOG(m_logger, LogLevels::Trace,
                         QStringLiteral(" DSP %1 %2").arg(it.key()).arg(visible ? tr("visible") : tr("masquée")));
    }
    // Showing a curve can put it behind ones attached earlier, so the order is checked again.
    keepLegendInOrder();
}

void SpectrumCurves::keepLegendInOrder()
{
    // m_plot is a QPointer, null once the plot is destroyed.
    if (!m_plot)
        return;
    QList<QwtPlotItem*> ordered;
    for (NodeIdentifier node : qAsConst(m_order)) {
        // The value is never null here: add() and remove() keep m_order and m_curves on the same
        // nodes.
        QwtPlotCurve* curve = m_curves.value(node)->getPlotCurve();
        if (curve->plot() == m_plot)
            ordered << curve;
    }
    // The plot lists its curves in the order they were attached, as the legend does.
    const QwtPlotItemList attached = m_plot->itemList(QwtPlotItem::Rtti_PlotCurve);
    // Nothing is touched when the shown curves already lead the list. Made as A, B, C with B shown
    // last, the plot lists A, C, B: that differs from A, B, C, so all are attached again.
    if (attached.mid(0, ordered.size()) == ordered)
        return;
    // Detaching does not delete an item, so the pointers in both lists stay good for attaching
    // again.
    for (QwtPlotItem* item : attached)
        item->detach();
    for (QwtPlotItem* item : qAsConst(ordered))
        item->attach(m_plot);
    // A pattern's curves follow the spectra.
    for (QwtPlotItem* item : attached) {
        if (!ordered.contains(item))
            item->attach(m_plot);
    }
}

QSharedPointer<DSPCurve> SpectrumCurves::curve(NodeIdentifier node) const
{
    // Null for a node without a curve.
    return m_curves.value(node);
}

bool SpectrumCurves::isTextChannel(NodeIdentifier node) const
{
    // Filled by followVisualizedNodes alone; a curve made through add() directly is not marked.
    return m_textChannels.contains(node);
}

const QMap<NodeIdentifier, QSharedPointer<DSPCurve>>& SpectrumCurves::byNode() const
{
    // A reference to the live map: adding or removing a curve changes it under the caller.
    return m_curves;
}

bool SpectrumCurves::traceEnabled() const
{
    return m_logger->isLevelEnabled(LogLevels::Trace);
}

QColor SpectrumCurves::pickColor()
{
    // The colour taken goes to the back of the list, so the list never empties. With eight
    // colours, the ninth curve gets the first one again, even if the curve that had it is gone.
    const QColor color = m_colors.takeFirst();
    m_colors.append(color);
    return color;
}
