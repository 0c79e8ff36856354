#ifndef VR7PERIODICCALIBRATIONPARAMETERS_H
#define VR7PERIODICCALIBRATIONPARAMETERS_H

#include "ICalibrationConfiguration.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>

class VR7PeriodicCalibrationParametersPrivate;

// One calibration schedule of the device: first run, period and the calibration's
// parameters. The data source's instance is written by the schedule answer in the
// data-source thread and read by the schedule page in the GUI thread, hence the lock.
class VR7PeriodicCalibrationParameters : public QObject
{
    Q_OBJECT
public:
    static const int NeverPeriodicity;
    static const int SinglePeriodicity;
    static const int WeekPeriodicity;
    static const int MonthPeriodicity;

    explicit VR7PeriodicCalibrationParameters(QObject* parent = nullptr);
    ~VR7PeriodicCalibrationParameters() override;

    CalibrationOperationIdentifier calibrationType() const;
    void setCalibrationType(CalibrationOperationIdentifier type);
    QDateTime firstExecutionDateTime() const;
    void setFirstExecutionDateTime(const QDateTime& dateTime);
    int periodicity() const;
    void setPeriodicity(int periodicity);
    QList<QByteArray> additionalParameters() const;
    void setAdditionalsParameters(const QList<QByteArray>& parameters);
    // Every value as a new object holds it: no schedule was read.
    bool isEmpty() const;
    // Back to a new object's values, announced once.
    void clear();

Q_SIGNALS:
    void changed();

private:
    QScopedPointer<VR7PeriodicCalibrationParametersPrivate> d;
};

Q_DECLARE_METATYPE(QSharedPointer<VR7PeriodicCalibrationParameters>)

#endif // VR7PERIODICCALIBRATIONPARAMETERS_H
