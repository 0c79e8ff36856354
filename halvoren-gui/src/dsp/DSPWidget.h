#ifndef HALVOREN_DSPWIDGET_H
#define HALVOREN_DSPWIDGET_H

#include "HalvorenPluginTypes.h"
#include "model/pattern/IDsp.h"

#include <QImage>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QWidget>

namespace Ui {
class DSPWidget;
}
class DSPCurve;
class DSPWidgetPrivate;
class HalvorenDspInteractor;
class HalvorenDspMarkerManager;
class IDataManager;
class IDspPatternManager;
class IVisualizationController;
class PlotZoomer;
class QwtPlot;
class QwtPlotCurve;

// The spectral view: the power spectral density of the visible range of every visualized
// data node, one curve per node (SpectrumCurves), on a logarithmic frequency axis, for one
// unit at a time (SpectrumUnitChoice), beside the curves of one reference pattern of that
// unit (SpectrumPatternChoice), with cursors, zoom, print and export. Spectra are computed on
// pool workers, only for stale visible curves and only while the view is visible
// (SpectrumRequests). The view wires them and keeps the plot's axes, zoom and notes.
class DSPWidget : public QWidget, public IDsp
{
    Q_OBJECT
public:
    explicit DSPWidget(QWidget* parent = nullptr);
    ~DSPWidget() override;

    void setDataManager(const IDataManager* dataManager);
    void setVisualizationController(const IVisualizationController* controller);
    void setDspPatternManager(IDspPatternManager* manager);

    QString selectedUnit() const;

    // The plot and its legend side by side, at the view's size or at the given one.
    QImage createImage() override;
    QImage createImage(int width, int height);
    // SpanSpectrumPicture's.
    QImage createSpanImage(const QList<SpanChannel>& channels, double tStart, double tEnd,
                           double resolvedFrequency) override;

    // The spectra's settings: window and overlap in percent, and the smoothing.
    double windowPercent() const;
    double overlapPercent() const;
    bool isSmoothing() const;
    void setSpectrumSettings(double windowPercent, double overlapPercent, bool smoothing);
    // For a picture drawn apart from the screen: a curve of a channel's samples under its
    // name, computed only when asked; the unit shown; a copy of a pattern curve; the words
    // written under the curves' notes.
    QSharedPointer<DSPCurve> addChannel(const SpanChannel& channel);
    void showUnit(const QString& unit);
    void addPatternCurve(const QwtPlotCurve& pattern);
    void setPictureNote(const QString& note);

    QwtPlot* plot() const;
    PlotZoomer* zoomer() const;
    HalvorenDspMarkerManager* markerManager() const;
    HalvorenDspInteractor* interactor() const;
    QSharedPointer<DSPCurve> curve(NodeIdentifier nodeId) const;
    QList<QwtPlotCurve*> patternCurves() const;
    double fmin() const;
    bool isBusyIndicatorShown() const;
    // The notes written under the canvas: per shown channel, why it has no spectrum or what of
    // the range shown its spectrum leaves out.
    QStringList notes() const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void updateSelectedPlots();
    void offerUnits();
    void onUnitChosen(const QString& unit);
    void onSettingsChanged();
    void replot();
    void on_toolButtonZoomInX_clicked();
    void on_toolButtonZoomOutX_clicked();
    void on_toolButtonZoomInY_clicked();
    void on_toolButtonZoomOutY_clicked();
    void onAxesMovedByTool();
    void on_toolButtonDefaultZoom_clicked();
    void on_toolButtonPrint_clicked();
    void on_toolButtonSaveAsImage_clicked();
    void on_toolButtonCopyToClipboad_clicked();

private:
    // The amplitude axis's title in that unit, shown whole.
    void setAmplitudeTitle(const QString& unit);
    void setFMin(double fmin);
    void updateNotes();

    Ui::DSPWidget* ui;
    QScopedPointer<DSPWidgetPrivate> d;
};

#endif // HALVOREN_DSPWIDGET_H
