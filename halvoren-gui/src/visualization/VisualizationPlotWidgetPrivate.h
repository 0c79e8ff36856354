#ifndef HALVOREN_VISUALIZATIONPLOTWIDGETPRIVATE_H
#define HALVOREN_VISUALIZATIONPLOTWIDGETPRIVATE_H

#include "HalvorenPluginTypes.h"
#include "IDataManager.h"
#include "visualization/DisplayInfo.h"

#include "ILogger.h"

#include <QString>
#include <QVector>

#include <qwt_scale_div.h>

class AxisMagnifier;
class HalvorenCurve;
class HalvorenPlotInteractor;
class HalvorenPlotMarkerManager;
class HalvornDateScaleEngine;
class IDataManager;
class IVisualizationController;
class OffsetScaleDraw;
class OffsetScaleEngine;
class QwtPlot;
class QwtPlotPanner;
class QwtPlotPicker;
class QwtPlotTextLabel;
class ScrollZoomer;
class WorkingWidget;

// State of one row of the time-series view: its node, its plot and tools, the title as
// shown, and what its last layout and canvas picture were computed from.
class VisualizationPlotWidgetPrivate
{
public:
    HalvorenLogger m_logger;
    const IDataManager* m_dataManager = nullptr;
    IVisualizationController* m_visualizationController = nullptr;
    QwtPlot* m_plot = nullptr;
    WorkingWidget* m_udpateDisplayIndicator = nullptr;
    OffsetScaleDraw* m_yScaleDraw = nullptr;
    OffsetScaleEngine* m_yScaleEngine = nullptr;
    HalvornDateScaleEngine* m_timeScaleEngine = nullptr;
    HalvorenPlotInteractor* m_interactor = nullptr;
    ScrollZoomer* m_zoomer = nullptr;
    QwtPlotPanner* m_panner = nullptr;
    AxisMagnifier* m_xMagnifier = nullptr;
    AxisMagnifier* m_yMagnifier = nullptr;
    QwtPlotPicker* m_picker = nullptr;
    HalvorenPlotMarkerManager* m_markerManager = nullptr;
    HalvorenCurve* m_qwtCurve = nullptr;
    PDataContainer m_data;
    // What the node's point limit left out, written on the canvas; its revision counts the
    // changes of its text.
    QwtPlotTextLabel* m_leftOutNote = nullptr;
    int m_leftOutNoteRevision = 0;
    NodeIdentifier m_nodeId = 0;
    bool doReplot = false;
    QString m_nodeName;
    QString m_unit;
    // The title's two lines as shown, elided to its box.
    QString m_shownName;
    QString m_shownUnit;
    DisplayInfo m_dataDisplayInfo;
    QString missingInfoStr;
    bool m_indicatorUpdatePending = false;

    // The amplitude labels' offset (the display's mean when centred, else 0).
    double m_scaleOffset = 0.0;
    // The amplitude axis's last measured width and what it was measured for.
    QwtScaleDiv m_measuredDivision;
    double m_measuredOffset = 0.0;
    double m_measuredExtent = -1.0;
    // The inputs of the last layout; empty before the first.
    QVector<double> m_laidOut;

    QVector<double> canvasContent() const;
    QVector<double> layoutInputs() const;
};

#endif // HALVOREN_VISUALIZATIONPLOTWIDGETPRIVATE_H
