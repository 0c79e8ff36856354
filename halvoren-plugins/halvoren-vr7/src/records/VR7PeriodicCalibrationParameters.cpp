/*
 * Holds one calibration schedule behind a lock and announces each write through a single changed()
 * signal that does not say which value moved. Setters emit after releasing the lock, so slots may
 * read back at once, and they emit even if the value is the same. Filling in a schedule with the
 * four setters therefore gives four signals, the first three with the schedule still half written.
 */
#include "records/VR7PeriodicCalibrationParameters.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

// Marks rather than durations: -1 and 0 must be tested for before a periodicity is used as a
// number of seconds.
const int VR7PeriodicCalibrationParameters::NeverPeriodicity = -1;
const int VR7PeriodicCalibrationParameters::SinglePeriodicity = 0;
// Seconds: 7 × 86400.
const int VR7PeriodicCalibrationParameters::WeekPeriodicity = 604800;
// Seconds in a twelfth of a 365.25-day year: 30.4375 × 86400. Adding it repeatedly does not keep
// to the same day of the month.
const int VR7PeriodicCalibrationParameters::MonthPeriodicity = 2629800;

class VR7PeriodicCalibrationParametersPrivate
{
public:
    mutable QReadWriteLock m_lock;
    CalibrationOperationIdentifier m_calibrationType = UnknownCalibratonIdentifier;
    QDateTime m_firstExecutionDateTime;
    int m_periodicity = VR7PeriodicCalibrationParameters::NeverPeriodicity;
    QList<QByteArray> additionalParameters;
};

VR7PeriodicCalibrationParameters::VR7PeriodicCalibrationParameters(QObject* parent)
    : QObject(parent), d(new VR7PeriodicCalibrationParametersPrivate)
{
}

VR7PeriodicCalibrationParameters::~VR7PeriodicCalibrationParameters() = default;

CalibrationOperationIdentifier VR7PeriodicCalibrationParameters::calibrationType() const
{
    QReadLocker locker(&d->m_lock);
    return d->m_calibrationType;
}

void VR7PeriodicCalibrationParameters::setCalibrationType(CalibrationOperationIdentifier type)
{
    {
        QWriteLocker locker(&d->m_lock);
        d->m_calibrationType = type;
    }
    Q_EMIT changed();
}

QDateTime VR7PeriodicCalibrationParameters::firstExecutionDateTime() const
{
    QReadLocker locker(&d->m_lock);
    return d->m_firstExecutionDateTime;
}

void VR7PeriodicCalibrationParameters::setFirstExecutionDateTime(const QDateTime& dateTime)
{
    {
        QWriteLocker locker(&d->m_lock);
        d->m_firstExecutionDateTime = dateTime;
    }
    Q_EMIT changed();
}

int VR7PeriodicCalibrationParameters::periodicity() const
{
    QReadLocker locker(&d->m_lock);
    return d->m_periodicity;
}

// Takes any number of seconds, not just the named constants, and checks no range.
void VR7PeriodicCalibrationParameters::setPeriodicity(int periodicity)
{
    {
        QWriteLocker locker(&d->m_lock);
        d->m_periodicity = periodicity;
    }
    Q_EMIT changed();
}

QList<QByteArray> VR7PeriodicCalibrationParameters::additionalParameters() const
{
    QReadLocker locker(&d->m_lock);
    return d->additionalParameters;
}

void VR7PeriodicCalibrationParameters::setAdditionalsParameters(const QList<QByteArray>& parameters)
{
    {
        QWriteLocker locker(&d->m_lock);
        d->additionalParameters = parameters;
    }
    Q_EMIT changed();
}

// All four values are read under one lock, so a concurrent clear() is seen whole or not at all.
// One differing value suffices: SinglePeriodicity alone makes the schedule non-empty.
bool VR7PeriodicCalibrationParameters::isEmpty() const
{
    QReadLocker locker(&d->m_lock);
    return d->m_calibrationType == UnknownCalibratonIdentifier && !d->m_firstExecutionDateTime.isValid()
           && d->m_periodicity == NeverPeriodicity && d->additionalParameters.isEmpty();
}

void VR7PeriodicCalibrationParameters::clear()
{
    {
        QWriteLocker locker(&d->m_lock);
        d->m_calibrationType = UnknownCalibratonIdentifier;
        d->m_firstExecutionDateTime = QDateTime();
        d->m_periodicity = NeverPeriodicity;
        d->additionalParameters.clear();
    }
    Q_EMIT changed();
}
