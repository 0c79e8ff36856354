#ifndef EXECUTECALIBRATIONDIALOG_H
#define EXECUTECALIBRATIONDIALOG_H

#include "ICalibrationConfiguration.h"

#include <QDialog>
#include <QScopedPointer>

class CalibrationManager;
class ExecuteCalibrationDialogPrivate;

namespace Ui {
class ExecuteCalibrationDialog;
}

// Lets the operator pick a calibration the active source supports and edit its parameters;
// the caller starts it. It starts and stores nothing itself.
class ExecuteCalibrationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ExecuteCalibrationDialog(QWidget* parent = nullptr);
    ~ExecuteCalibrationDialog() override;

    // Must be called before the dialog is shown: fills the list and shows the first editor.
    void setCalibrationManager(CalibrationManager* manager);
    QString getSelectedCalibration() const;
    // Empty when no editor is shown.
    CalibrationConfiguration getCalibrationConfiguration() const;

    // OK takes only parameters the table holds as typed: a refused text is named and kept.
    void done(int result) override;

private slots:
    void on_calibrationComboBox_currentIndexChanged(int index);

private:
    void initialize();
    void updateWidget();

    QScopedPointer<Ui::ExecuteCalibrationDialog> ui;
    QScopedPointer<ExecuteCalibrationDialogPrivate> d;
};

#endif // EXECUTECALIBRATIONDIALOG_H
