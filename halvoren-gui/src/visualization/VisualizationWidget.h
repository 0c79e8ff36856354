#ifndef HALVOREN_VISUALIZATIONWIDGET_H
#define HALVOREN_VISUALIZATIONWIDGET_H

#include "visualization/IVisualization.h"

#include <QWidget>

class IDataManager;
class IVisualizationController;
class QAction;
class VisualizationPlotWidget;
class VisualizationWidgetPrivate;

namespace Ui {
class VisualizationWidget;
}

// The time-series view: a tool bar over a stack of one plot per visualized node. It
// follows the visualization controller, turns clicks on the plot titles into selection
// requests, replots the marked plots every 25 ms with their axes aligned, and makes the
// plot and page images the core asks for.
class VisualizationWidget : public QWidget, public IVisualization
{
    Q_OBJECT
public:
    explicit VisualizationWidget(QWidget* parent = nullptr);
    ~VisualizationWidget() override;

    QAction* toggleViewToolBarAction() const;
    void setDataManager(const IDataManager* dataManager);
    void setVisualizationController(IVisualizationController* controller);

    // The plots in the order of the stack, top first.
    QList<VisualizationPlotWidget*> plotWidgets() const;
    VisualizationPlotWidget* plotWidget(NodeIdentifier nodeId) const;

    bool isMarkersExist(QList<NodeIdentifier> nodeIds) override;
    QList<QImage> createImage(int width, int height) override;
    QImage createImage(NodeIdentifier nodeId, int width, int height) override;
    QImage createSpanImage(const SpanChannel& channel, double tStart, double tEnd) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public Q_SLOTS:
    void setToolBarVisible(bool visible);

private Q_SLOTS:
    void onVisualizedPlotChanged();
    void onSelectedPlotWidgetsChanged();
    void onPlotWidgetClicked(NodeIdentifier nodeId, Qt::KeyboardModifiers keyboardModifiers);
    void onPlotDataChanged(NodeIdentifier nodeId);
    void onPlotMarkersRemoved(QList<NodeIdentifier> nodeIds);
    void onPlotActiveMarkerRemoved(QList<NodeIdentifier> nodeIds);
    void doReplot();

private:
    void bindToolButtons();
    void updateShiftPlotWidgetClicked(NodeIdentifier nodeId);
    void fillNodeIdentifierListToSelect(int startIndex, int endIndex, QList<NodeIdentifier>& listToFill);
    // The size the plot of a span's picture takes: that of the channel's plot as shown.
    QSize spanPlotSize(const SpanChannel& channel, const QSize& hint) const;

    Ui::VisualizationWidget* ui;
    VisualizationWidgetPrivate* d;
};

#endif // HALVOREN_VISUALIZATIONWIDGET_H
