#ifndef VR7MAGNETPOSITIONWIDGET_H
#define VR7MAGNETPOSITIONWIDGET_H

#include <QScopedPointer>
#include <QWidget>

class VR7DataSource;
class VR7MagnetPositionWidgetPrivate;

namespace Ui {
class VR7MagnetPositionWidget;
}

// The magnet page: the magnet's state as the device reports it ("L" against its stop,
// red; "H" normal, green; grey otherwise) and the guided manual adjustment, which queries
// the device every 3 s while the operator turns the magnet.
class VR7MagnetPositionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VR7MagnetPositionWidget(QWidget* parent = nullptr);
    ~VR7MagnetPositionWidget() override;

    void setDataSource(VR7DataSource* dataSource);
    VR7DataSource* getDataSource() const;

private Q_SLOTS:
    void updatePanelState();
    // A status answer of the device.
    void onMagnetStateChanged();
    void on_startAdjustPushButton_clicked();

private:
    void showMagnetState();
    // The adjustment's steps, each once the operator closed the box before it.
    void askHalfTurn();
    void queryFinalState();
    void endAdjustment();
    static QString adjustmentTitle();

    QScopedPointer<Ui::VR7MagnetPositionWidget> ui;
    QScopedPointer<VR7MagnetPositionWidgetPrivate> d;
};

#endif // VR7MAGNETPOSITIONWIDGET_H
