#ifndef CREATEFILTERDIALOG_H
#define CREATEFILTERDIALOG_H

#include "processing/filter/FilteringParameters.h"

#include "dialogs/CheckedInputDialog.h"

namespace Ui {
class CreateFilterDialog;
}

// Defines the display filter of one node: a Butterworth low-pass, high-pass or band-pass
// and its cut-offs in hertz. OK is enabled, and takes the input, only while the fields
// show a filter the node's signal can have.
class CreateFilterDialog : public CheckedInputDialog
{
    Q_OBJECT
public:
    explicit CreateFilterDialog(QWidget* parent = nullptr);
    ~CreateFilterDialog() override;

    void setFilterType(const FilterType& filterType);
    void setFMin(const double& fmin);
    void setFMax(const double& fmax);
    // Half the node's sampling rate: every cut-off must stay below it. 0 (the default)
    // when the rate is unknown, which leaves that check out.
    void setNyquistFrequency(double nyquistFrequency);

    FilterType getFilterType() const;
    double getFMin() const;
    double getFMax() const;

public Q_SLOTS:
    void on_comboBoxType_currentIndexChanged(int index);

protected:
    QString inputError() const override;

private:
    Ui::CreateFilterDialog* ui;
    double m_nyquistFrequency = 0.0;
};

#endif // CREATEFILTERDIALOG_H
