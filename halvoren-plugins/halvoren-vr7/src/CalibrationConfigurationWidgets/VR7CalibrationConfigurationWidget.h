#ifndef VR7CALIBRATIONCONFIGURATIONWIDGET_H
#define VR7CALIBRATIONCONFIGURATIONWIDGET_H

#include "CalibrationConfigurationWidgets/VR7CalibrationParameterRow.h"
#include "ICalibrationConfigurationWidget.h"

#include <QScopedPointer>

namespace Ui {
class VR7CalibrationConfigurationWidget;
}

// A table of calibration parameters, one row each, shown and edited in user units (Hz,
// Pa) while the configuration it reads and gives holds device units (mHz, counts). The
// digitizer flag is always false.
class VR7CalibrationConfigurationWidget : public ICalibrationConfigurationWidget
{
    Q_OBJECT
public:
    ~VR7CalibrationConfigurationWidget() override;

    // Missing keys take the row's default; values are read as integers (a text must hold a
    // decimal integer, anything else reads as 0).
    void setConfiguration(const CalibrationConfiguration& configuration) override;
    CalibrationConfiguration getConfiguration() const override;
    // Each row's value in user units followed by its unit ("0.5 Hz", "30 Pa", "5 répétitions").
    QVariantMap describeConfiguration(const CalibrationConfiguration& configuration) const override;

Q_SIGNALS:
    void configurationChanged();

public Q_SLOTS:
    void onCellChanged(int row, int column);

protected:
    VR7CalibrationConfigurationWidget(const QVector<VR7CalibrationParameterRow>& rows, const QString& digitizerKey);

private:
    QScopedPointer<Ui::VR7CalibrationConfigurationWidget> ui;
    QVector<VR7CalibrationParameterRow> m_rows;
    QString m_digitizerKey;
};

#endif // VR7CALIBRATIONCONFIGURATIONWIDGET_H
