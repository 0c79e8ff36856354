#ifndef VR7CALIBRATIONWIDGET_H
#define VR7CALIBRATIONWIDGET_H

#include <QScopedPointer>
#include <QStringList>
#include <QWidget>

class VR7CalibrationWidgetPrivate;
class VR7DataSource;

namespace Ui {
class VR7CalibrationWidget;
}

// The scheduled-calibration page: the calibration the device runs by itself (how often,
// when first, which one and with which parameters), read from the device and sent back.
class VR7CalibrationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VR7CalibrationWidget(QWidget* parent = nullptr);
    ~VR7CalibrationWidget() override;

    void setDataSource(VR7DataSource* dataSource);
    VR7DataSource* getDataSource() const;

public Q_SLOTS:
    void updatePanelState();
    void onPeriodicCalibrationParametersChanged();
    void on_periodicityComboBox_currentIndexChanged(int index);
    void on_calibTypeComboBox_currentIndexChanged(int index);
    void on_applyPushButton_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshFromDevice();
    // Empties the choices and disables them: the page shows no schedule.
    void showNoSchedule();
    void updateApplyButton();
    // What the page would send, as the operator reads it (a refused text included).
    QStringList pageReading() const;

    QScopedPointer<Ui::VR7CalibrationWidget> ui;
    QScopedPointer<VR7CalibrationWidgetPrivate> d;
};

#endif // VR7CALIBRATIONWIDGET_H
