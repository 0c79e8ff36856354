#ifndef HALVOREN_HALVORENPLOTINTERACTOR_H
#define HALVOREN_HALVORENPLOTINTERACTOR_H

#include <QObject>
#include <QPointF>
#include <QScopedPointer>

class HalvorenPlotInteractorPrivate;
class HalvorenPlotMarker;
class HalvorenPlotMarkerManager;
class QwtPlotPicker;
class ScrollZoomer;

// Shares the left button of a time-series canvas between the zoomer and the cursors: a
// click away from the cursors adds one, a drag zooms, a press on a cursor selects it for
// the next drag, a press on its close square removes it.
class HalvorenPlotInteractor : public QObject
{
    Q_OBJECT
public:
    enum PlotInteractorState {
        PASSIVE = 0,
        STARTZOOM = 1,
        DRAWZOOM = 2,
        ENDZOOM = 3,
        SELECTMARKER = 4,
        MOVEMARKER = 5,
        CLOSEMARKER = 6,
        ADDMARKER = 7
    };
    Q_ENUM(PlotInteractorState)

    explicit HalvorenPlotInteractor(QObject* parent);
    ~HalvorenPlotInteractor() override;

    void setPlotMarkerManager(HalvorenPlotMarkerManager* manager);
    void setScrollZoomer(ScrollZoomer* zoomer);
    void setPlotPicker(QwtPlotPicker* picker);
    void resetToPassive();

    PlotInteractorState currentState() const;

public Q_SLOTS:
    void onZoomerActivated(bool on);
    void onZoomerMoved(const QPoint& pixel);
    void onPickerActivated(bool on);
    void onPickerSelected(const QPointF& pos);
    void onPickerMoved(const QPoint& pixel);

Q_SIGNALS:
    void interactChanged();
    void pickerMovedOutsideVisibleRange(const QPoint& pixel);

private:
    void onMarkerAboutToBeRemoved(HalvorenPlotMarker* marker);
    void resetPickerMachine();
    void resetZoomerMachine();
    QPoint convertToQPoint(const QPointF& point) const;
    QPointF convertToQPointF(const QPoint& pixel) const;
    void computeExtraPickerMoved(const QPoint& pixel, double width);

    QScopedPointer<HalvorenPlotInteractorPrivate> d;
};

#endif // HALVOREN_HALVORENPLOTINTERACTOR_H
