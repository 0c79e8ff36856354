#ifndef VALIDATIONWIDGET_H
#define VALIDATIONWIDGET_H

#include "ICalibrationConfiguration.h"
#include "validation/ValidationConfiguration.h"

#include <QScopedPointer>
#include <QSharedPointer>
#include <QWidget>

class CalibrationManager;
class IDataSourceController;
class QAction;
class Validation;
class ValidationManager;
class ValidationWidgetPrivate;

namespace Ui {
class ValidationWidget;
}

// The panel from which the operator runs a calibration of the connected device and records
// the validation of the live channels: a comment, a verdict and the calibration with its
// parameters, one saved validation per live channel.
class ValidationWidget : public QWidget
{
    Q_OBJECT

public:
    enum ValidationRecordingState
    {
        NoSaved = 0,
        Modified = 1,
        Saved = 2
    };

    explicit ValidationWidget(QWidget* parent = nullptr);
    ~ValidationWidget() override;

    void setDataSourceController(IDataSourceController* controller);
    // setCalibrationManager fills the view and uses the other two collaborators: give it last.
    void setCalibrationManager(CalibrationManager* manager);
    void setValidationManager(ValidationManager* manager);
    // The command the report button triggers.
    void setGenerateReportAction(QAction* action);
    void setValidationRecordingState(ValidationRecordingState state);

    // A save under way, and the records it has not written yet (the one being written first).
    bool isSaving() const;
    QStringList validationsBeingSaved() const;
    // Gives the save up at the program's quit: the records not written are told in the log
    // and its banner, no question asked. The record being written ends off the window's thread.
    void giveUpSave();

signals:
    // The save ended, every record written or told.
    void saveEnded();

public slots:
    // Selects the named calibration and shows the given parameters; an unknown name changes nothing.
    void setCalibrationParameters(QString name, CalibrationConfiguration configuration);
    void saveCalibration();

protected slots:
    virtual void initialize();
    virtual void updateWidget();

private slots:
    void onValidationCanBeSaved();
    void onGenereReportEnableState();
    void onRegisterEnableState();
    void on_calibrationComboBox_currentIndexChanged(int index);
    void on_executeToolButton_clicked();
    void on_cancelToolButton_clicked();
    void onDataSourceChanged();
    void onDataSourceConnectionStateChanged();
    void updateCalibrationState();
    void on_savePushButton_clicked();
    void on_generateReportPushButton_clicked();
    void onValidationConfigurationChanged();
    void onFailureChecked(bool checked);
    void onValidateChecked(bool checked);
    void onCalibrationStateChanged();
    void onEarlierSaveLooked(bool exists, const QString& description);
    void onSaveWritten(bool written);
    void onCalibrationCompleted(const QString& name, const CalibrationConfiguration& configuration);

private:
    // Enregistrer and the run's start wait while a save goes on.
    void showSaveUnderWay(bool saving);
    // The save's steps: the next record's earlier save looked for, or the save's end told.
    void saveNextValidation();
    void writeValidation(const QSharedPointer<Validation>& validation);
    void endSave();
    // What the panel says of a save that did not write every record.
    QString keptEarlierText() const;
    QString computeValidationStatus() const;
    ValidationConfiguration createValidationConfiguration() const;

    QScopedPointer<Ui::ValidationWidget> ui;
    QScopedPointer<ValidationWidgetPrivate> d;
};

#endif // VALIDATIONWIDGET_H
