#ifndef CALIBRATIONCONFIGURATIONWIDGET_H
#define CALIBRATIONCONFIGURATIONWIDGET_H

#include "ICalibrationConfigurationWidget.h"

#include <QScopedPointer>

class CalibrationConfigurationWidgetPrivate;

namespace Ui {
class CalibrationConfigurationWidget;
}

// The program's own editor of a calibration's parameters, used where the driver offers
// none: one row per editable parameter of the chosen calibration type.
class CalibrationConfigurationWidget : public ICalibrationConfigurationWidget
{
    Q_OBJECT

public:
    CalibrationConfigurationWidget();
    ~CalibrationConfigurationWidget() override;

    // Refills the table with the type's parameters at their default values.
    void setCalibrationType(CalibrationOperationIdentifier type);
    CalibrationOperationIdentifier getCalibrationType() const;

    // A key the type lacks falls back to its default value.
    void setConfiguration(const CalibrationConfiguration& configuration) override;
    CalibrationConfiguration getConfiguration() const override;

signals:
    void configurationChanged();

private slots:
    void onCellChanged(int row, int column);

private:
    QScopedPointer<Ui::CalibrationConfigurationWidget> ui;
    QScopedPointer<CalibrationConfigurationWidgetPrivate> d;
};

#endif // CALIBRATIONCONFIGURATIONWIDGET_H
