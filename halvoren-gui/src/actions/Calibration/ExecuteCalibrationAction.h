#ifndef EXECUTECALIBRATIONACTION_H
#define EXECUTECALIBRATIONACTION_H

#include "ICalibrationConfiguration.h"

#include <QAction>
#include <QScopedPointer>

class CalibrationManager;
class ExecuteCalibrationActionPrivate;

// Runs one of the device's calibrations. Available while the active source is connected and
// no calibration runs; the calibration it started is announced once the manager accepted it.
class ExecuteCalibrationAction : public QAction
{
    Q_OBJECT
public:
    explicit ExecuteCalibrationAction(QObject* parent);
    ~ExecuteCalibrationAction() override;

    void setCalibrationManager(CalibrationManager* manager);

    // Starts the calibration chosen in the calibration dialog with its parameters.
    void startCalibration(const QString& calibrationName, const CalibrationConfiguration& calibrationConfig);

Q_SIGNALS:
    void calibrationParameterChanged(QString calibrationName, CalibrationConfiguration calibrationConfig);
    // A calibration started by this command is over.
    void saveCalibrationRequired();

private Q_SLOTS:
    void onActionTriggered();
    void updateState();
    void onCalibrationStateChanged();

private:
    QScopedPointer<ExecuteCalibrationActionPrivate> d;
};

#endif // EXECUTECALIBRATIONACTION_H
