#ifndef HALVOREN_DSPWIDGETPRIVATE_H
#define HALVOREN_DSPWIDGETPRIVATE_H

#include "HalvorenPluginTypes.h"
#include "data/DataContainer.h"
#include "dsp/DSPZoomKeys.h"

#include "ILogger.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

class AxisMagnifier;
class DSPCurve;
class HalvorenDspInteractor;
class HalvorenDspMarkerManager;
class IDataManager;
class IDspPatternManager;
class IVisualizationController;
class PlotZoomer;
class QwtPlotCurve;
class QwtPlotPicker;
class SpectrumNoteLabel;
class WorkingWidget;

// State of the spectral view: its curves, one per node, with the colours and styles handed
// out to them, the pattern's curves, its tools and the keys of its zoom buttons.
class DSPWidgetPrivate
{
public:
    DSPWidgetPrivate();

    bool traceEnabled() const;

    // Colours and styles are handed out in turn, never reset.
    QColor pickColor();
    Qt::PenStyle pickPenStyle();

    // A curve of the node's data under its name, as the data manager holds them.
    QSharedPointer<DSPCurve> addCurve(NodeIdentifier node);
    // A curve of these data under that name, whatever the data manager holds for the node.
    QSharedPointer<DSPCurve> addCurve(NodeIdentifier node, const QString& name, const PDataContainer& container);
    void removeCurve(NodeIdentifier node);
    QSharedPointer<DSPCurve> getCurve(NodeIdentifier node) const;
    void recomputeMarker();

    void clearPatternCurves();

    QString yTitleFormat;
    HalvorenLogger m_logger;
    QTimer m_refreshTimer;
    const IDataManager* m_dataManager = nullptr;
    const IVisualizationController* m_visulizationController = nullptr;
    IDspPatternManager* m_dspPatternManager = nullptr;
    QList<QwtPlotCurve*> m_dspPatternCurves;
    QList<QColor> m_dspPredefinedColors;
    QList<Qt::PenStyle> m_dspPredefinedPenStyle;
    QSet<QString> m_currentUnits;
    QMap<NodeIdentifier, QSharedPointer<DSPCurve>> m_dspCurves;
    PlotZoomer* m_zoomer = nullptr;
    AxisMagnifier* m_xMagnifier = nullptr;
    AxisMagnifier* m_yMagnifier = nullptr;
    double fmin = 0.0;
    QRectF defaultRect;
    HalvorenDspInteractor* m_interactor = nullptr;
    HalvorenDspMarkerManager* m_markerManager = nullptr;
    QwtPlotPicker* m_picker = nullptr;
    WorkingWidget* m_udpateDisplayIndicator = nullptr;
    // Owned by the plot.
    SpectrumNoteLabel* m_notes = nullptr;
    // Written under the curves' notes on a picture drawn apart from the screen; empty on screen.
    QString m_pictureNote;
    DSPZoomKeys m_zoomKeys;
    // Set while the pattern list is rebuilt: the changes it makes are not the operator's
    // choice and must not overwrite the remembered pattern.
    bool m_refillingPatterns = false;
};

#endif // HALVOREN_DSPWIDGETPRIVATE_H
