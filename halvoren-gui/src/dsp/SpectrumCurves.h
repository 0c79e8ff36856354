#ifndef HALVOREN_SPECTRUMCURVES_H
#define HALVOREN_SPECTRUMCURVES_H

#include "HalvorenPluginTypes.h"
#include "data/DataContainer.h"

#include "IDataSourceNode.h"
#include "ILogger.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QString>

class DSPCurve;
class IDataManager;
class QwtPlot;

// The spectral view's curves, one per data node the time-series view shows, on the view's
// plot, each in the next of the view's colours. Colours are handed out in turn, never reset.
// The legend lists the curves shown in the order they were made, which is the order of the
// time-series view's plots: a curve shown late (its unit known after the others') takes its
// place among them.
class SpectrumCurves : public QObject
{
    Q_OBJECT
public:
    explicit SpectrumCurves(QwtPlot* plot, QObject* parent = nullptr);
    // Takes the curves off the plot, which would otherwise delete them with itself.
    ~SpectrumCurves() override;

    void setDataManager(const IDataManager* dataManager);

    // Follows the nodes the data manager visualizes: the curves of nodes no longer shown go,
    // every node with data newly shown gets a curve, stale, shown when it is of `shownUnit`.
    // Returns the new curves.
    QList<QSharedPointer<DSPCurve>> followVisualizedNodes(const QString& shownUnit);
    // A curve of these data under that name, whatever the data manager holds for the node.
    QSharedPointer<DSPCurve> add(NodeIdentifier node, const QString& name, const PDataContainer& container);
    // Shows the curves of that unit, hides the others.
    void showUnit(const QString& unit);

    QSharedPointer<DSPCurve> curve(NodeIdentifier node) const;
    // Whether the node is a file's channel of text records, with nothing to draw.
    bool isTextChannel(NodeIdentifier node) const;
    // By node, in the nodes' order.
    const QMap<NodeIdentifier, QSharedPointer<DSPCurve>>& byNode() const;

Q_SIGNALS:
    void curveAdded(const QSharedPointer<DSPCurve>& curve);
    // Emitted while the curve is still drawn.
    void curveRemoved(const QSharedPointer<DSPCurve>& curve);

private:
    bool traceEnabled() const;
    QColor pickColor();
    void remove(NodeIdentifier node);
    // Names the curves after their nodes; nodes of one name (files of one name in two
    // folders) are told apart by their file's folder, as the plots' titles tell them.
    void nameCurves(const AcquisitionNodes& nodes);
    void keepLegendInOrder();

    HalvorenLogger m_logger;
    QPointer<QwtPlot> m_plot;
    const IDataManager* m_dataManager = nullptr;
    QList<QColor> m_colors;
    QMap<NodeIdentifier, QSharedPointer<DSPCurve>> m_curves;
    QSet<NodeIdentifier> m_textChannels;
    // The nodes in the order their curves were made.
    QList<NodeIdentifier> m_order;
};

#endif // HALVOREN_SPECTRUMCURVES_H
