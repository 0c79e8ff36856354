#ifndef HALVOREN_HALVORENDSPINTERACTOR_H
#define HALVOREN_HALVORENDSPINTERACTOR_H

#include <QObject>
#include <QPointF>
#include <QScopedPointer>

class HalvorenDspInteractorPrivate;
class HalvorenDspMarkerManager;
class PlotZoomer;
class QwtPlotPicker;

// Shares the left button of the spectral canvas between the zoomer and the cursors: a drag
// on empty canvas zooms, a click on empty canvas adds a cursor, a press on a cursor selects
// it for the next drag and a press on its close square removes it.
class HalvorenDspInteractor : public QObject
{
    Q_OBJECT
public:
    enum DspInteractorState {
        PASSIVE = 0,
        STARTZOOM = 1,
        DRAWZOOM = 2,
        ENDZOOM = 3,
        SELECTMARKER = 4,
        MOVEMARKER = 5,
        CLOSEMARKER = 6,
        ADDMARKER = 7
    };
    Q_ENUM(DspInteractorState)

    explicit HalvorenDspInteractor(QObject* parent);
    ~HalvorenDspInteractor() override;

    void setPlotMarkerManager(HalvorenDspMarkerManager* manager);
    void setPlotPicker(QwtPlotPicker* picker);
    void setPlotZoomer(PlotZoomer* zoomer);
    // Ends any gesture: both pickers idle and enabled.
    void resetToPassive();

    DspInteractorState currentState() const;

Q_SIGNALS:
    void pickerMovedOutsideVisibleRange(const QPoint& pixel);
    void interactChanged();

public Q_SLOTS:
    void onZoomerActivated(bool on);
    void onZoomerMoved(const QPoint& pixel);
    void onPickerActivated(bool on);
    void onPickerSelected(const QPointF& pos);
    void onPickerMoved(const QPoint& pixel);

private:
    QScopedPointer<HalvorenDspInteractorPrivate> d;
};

#endif // HALVOREN_HALVORENDSPINTERACTOR_H
