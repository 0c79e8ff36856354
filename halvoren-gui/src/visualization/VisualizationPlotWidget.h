#ifndef HALVOREN_VISUALIZATIONPLOTWIDGET_H
#define HALVOREN_VISUALIZATIONPLOTWIDGET_H

#include "HalvorenPluginTypes.h"
#include "data/DataContainer.h"

#include <QImage>
#include <QScopedPointer>
#include <QWidget>

class IDataManager;
class IVisualizationController;
class VisualizationPlotWidgetPrivate;
class QLabel;
class QwtPlot;
class HalvorenCurve;
class HalvorenPlotMarkerManager;
class HalvorenPlotInteractor;
class ScrollZoomer;
class AxisMagnifier;
class QwtPlotPanner;
class QwtPlotPicker;
class WorkingWidget;

namespace Ui {
class VisualizationPlotWidget;
}

// One row of the time-series view: the title and extra information of a node beside its
// plot (PlotRowCaption), with the zoom, pan, magnifier and cursor tools. Every zoom goes to
// the visualization controller, which holds the node's zoom stack; every change only marks
// the widget, which the view replots on its next tick. Its axes (PlotRowAxes), the note of
// what its point limit left out (PointLimitNote), what its redraws are keyed on
// (PlotRowRedrawKeys) and its image (PlotRowImage) are parts the row wires.
class VisualizationPlotWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VisualizationPlotWidget(QWidget* parent = nullptr);
    ~VisualizationPlotWidget() override;

    void setNodeId(NodeIdentifier nodeId);
    NodeIdentifier getNodeId() const;
    void setDataManager(const IDataManager* dataManager);
    void setVisualizationController(IVisualizationController* controller);
    // Binds the plot to its node's data and name, as the data manager holds them.
    void initialize();
    // Binds the plot to these data shown under that name: a channel drawn apart from the
    // views, whose node the data manager may no longer hold.
    void showData(const QString& name, const PDataContainer& data);
    // Where the name's first part (its file's) differs from that of another plot of the same
    // station and channel, kept in the title; -1 when no other plot shares them.
    void setNameTellingFrom(int position);
    // The end of the file's folder that tells it from another plot's file of the same name,
    // shown before the name (TellingFolders); empty when none shares it.
    void setNameTellingFolder(const QString& folder);

    void setSeletected(bool selected);
    bool needReplot() const;
    void invalidate();

    double getDisplayExtent() const;
    void setYAxisExtent(double extent);
    double getCanvasWidth() const;
    void setCanvasWidth(double width);

    void updatePlotData();

    bool isMarkersEmpty() const;
    void removeAllMarkers();
    void removeActiveMarker();

    // Images for copying, printing and saving.
    int getHeight(int width) const;
    QRect getMinimalPrintableExtraInfoAndTitleGeometry() const;
    QImage createImage(int width, int height, int xSeparatorInfoPlot) const;
    // Shows the node's samples over that span alone, their display computed at once: for the
    // image of a span drawn by a plot of no view (without a controller), laid out already.
    void showSpan(double tStart, double tEnd);
    // Computes at once the display of what the plot shows when the worker's has not come
    // yet (just shown, resized, or the pool busy): a picture asked now holds the curve and
    // its information. Costs one reduction of the samples in view, in the calling thread.
    void completeDisplay();

    // The parts the view and the tests reach.
    QwtPlot* plot() const;
    HalvorenCurve* curve() const;
    ScrollZoomer* zoomer() const;
    HalvorenPlotMarkerManager* markerManager() const;
    HalvorenPlotInteractor* interactor() const;
    WorkingWidget* updateDisplayIndicator() const;
    QLabel* titleLabel() const;
    QLabel* extraInfoLabel() const;
    // The row's floor, raised to what its caption needs: a title broken over several lines
    // under a large font pushes the expand box down rather than lie over it.
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void replot();

Q_SIGNALS:
    void plotWidgetClicked(NodeIdentifier nodeId, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private Q_SLOTS:
    void onCurveDisplayUpdated();
    void setCenterAmplitudeEnable(bool enabled);
    void onZoomed(const QRectF& zoom);
    void onPanned(int dx, int dy);
    void onMagnified();
    void onPickerMovedOutsideVisibleRange(const QPoint& pixel);

private:
    void initPlot(QwtPlot* plot);
    void updateZoomStack();
    // Names on the plot itself why its frame is empty and the span its point limit left out.
    void updateLeftOutNote();
    QRectF currentRect() const;
    void computeExtraMarkerMovement(const QPointF& pos);
    void scheduleDisplayIndicatorUpdate();

    Ui::VisualizationPlotWidget* ui;
    QScopedPointer<VisualizationPlotWidgetPrivate> d;
};

#endif // HALVOREN_VISUALIZATIONPLOTWIDGET_H
