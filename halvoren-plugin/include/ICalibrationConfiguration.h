/*
 * Names the calibration operations and the string keys under which their parameters travel in a
 * CalibrationConfiguration.
 */
#ifndef ICALIBRATIONCONFIGURATION_H
#define ICALIBRATIONCONFIGURATION_H

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

// The noise, sinus and MLS operations have their keys in a namespace below; polarity has none.
enum CalibrationOperationIdentifier
{
    UnknownCalibratonIdentifier = 0,
    NoiseSensorCalibrationIdentifier = 1,
    SinusCalibrationIdentifier = 2,
    MLSCalibrationIdentifier = 3,
    PolarityCalibrationIdentifier = 4
};

// The parameters of one calibration operation, under the keys below.
typedef QMap<QString, QVariant> CalibrationConfiguration;

namespace NoiseSensorCalibrationParameter
{
static const QString STARTDATE_KEY = QStringLiteral("StartDate");
static const QString DURATION_KEY = QStringLiteral("Duration");
}

namespace SinusCalibrationParameter
{
static const QString FREQUENCY_KEY = QStringLiteral("Frequency");
static const QString AMPLITUDE_KEY = QStringLiteral("Amplitude");
static const QString REPEAT_KEY = QStringLiteral("Repeat");
static const QString DIGITIZER_KEY = QStringLiteral("Digitizer");
}

namespace MLSCalibrationParameter
{
// Three of these keys have the same text as the sinus ones, so a map does not tell its operation:
// the identifier must go with it.
static const QString ORDER_KEY = QStringLiteral("Order");
static const QString AMPLITUDE_KEY = QStringLiteral("Amplitude");
static const QString REPEAT_KEY = QStringLiteral("Repeat");
static const QString DIGITIZER_KEY = QStringLiteral("Digitizer");
}

// Lets a QVariant carry the identifier.
Q_DECLARE_METATYPE(CalibrationOperationIdentifier)

#endif // ICALIBRATIONCONFIGURATION_H
