#ifndef OVERRIDEUNITANDSENSITIVITYDIALOG_H
#define OVERRIDEUNITANDSENSITIVITYDIALOG_H

#include "dialogs/CheckedInputDialog.h"

#include <QString>

namespace Ui {
class OverrideUnitAndSensitivityDialog;
}

// Replaces, for one node, the physical unit and the sensitivity the data source
// announces; each value is overridden only while its box is checked. An overriding unit
// must not be empty and an overriding sensitivity must be above 0: they reach recordings.
class OverrideUnitAndSensitivityDialog : public CheckedInputDialog
{
    Q_OBJECT
public:
    explicit OverrideUnitAndSensitivityDialog(QWidget* parent = nullptr);
    ~OverrideUnitAndSensitivityDialog() override;

    void setEnableUnitOverride(bool enable);
    void setEnableSensitivityOverride(bool enable);
    bool isUnitOverridden() const;
    bool isSensitivityOverridden() const;
    void setUnit(QString unit);
    QString getUnit() const;
    void setSensitivity(double sensitivity);
    double getSentitivity() const;

protected:
    QString inputError() const override;

private:
    Ui::OverrideUnitAndSensitivityDialog* ui;
};

#endif // OVERRIDEUNITANDSENSITIVITYDIALOG_H
