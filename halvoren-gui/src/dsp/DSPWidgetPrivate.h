#ifndef HALVOREN_DSPWIDGETPRIVATE_H
#define HALVOREN_DSPWIDGETPRIVATE_H

#include "HalvorenPluginTypes.h"
#include "data/DataContainer.h"

#include "ILogger.h"

#include <QColor>
#include <QKeySequence>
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
class QAbstractButton;
class QKeyEvent;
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

    // The zoom button a key stands for, matched as the window's shortcut map matches keys:
    // a keypad key as its main-keyboard twin, and a character typed with Shift as the
    // character ("+" is Shift and "=" on US and French keyboards, so Ctrl, Shift and "="
    // is "Ctrl++"). Shift still counts on other keys: Shift and Esc is not Esc.
    QAbstractButton* zoomButtonFor(const QKeyEvent* event) const;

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
    // How a picture's spectra were computed, written under their notes; empty on screen.
    QString m_settingsNote;
    // The keys of the view's zoom buttons: the window holds the same keys for the
    // time-series view, so the view claims them while the focus is inside it.
    QMap<QKeySequence, QAbstractButton*> m_keyButtons;
    // Set while the pattern list is rebuilt: the changes it makes are not the operator's
    // choice and must not overwrite the remembered pattern.
    bool m_refillingPatterns = false;
};

#endif // HALVOREN_DSPWIDGETPRIVATE_H
