#ifndef HALVOREN_VALIDATIONCONFIGURATION_H
#define HALVOREN_VALIDATIONCONFIGURATION_H

#include "HalvorenCoreExport.h"
#include <QMap>
#include <QString>
#include <QVariant>

class QTextStream;

// What one validation records besides its samples and images; written to and read back
// from the validation folder's "validation.ini".
typedef QMap<QString, QVariant> ValidationConfiguration;

namespace ValidationParameter
{
static const QString CalibrationType = QStringLiteral("CalibrationType");
// A nested map: the calibration's own parameters.
static const QString CalibrationParameters = QStringLiteral("CalibrationParameters");
static const QString SelectedPattern = QStringLiteral("SelectedPattern");
static const QString Commentary = QStringLiteral("Commentaries");
static const QString ValidationStatus = QStringLiteral("ValidationState");
static const QString Sensitivity = QStringLiteral("Sensitivity");
static const QString Unit = QStringLiteral("Unit");
static const QString lineFeed = QStringLiteral("\n");
}

// The text of one value as "validation.ini" holds it: doubles in the general form with 15
// significant digits, dates and times in ISO 8601 to the second.
HALVOREN_CORE_EXPORT QString validationValueText(const QVariant& value);

// Writes the configuration in the "validation.ini" layout: the four key lines, the comment
// section, then the parameter section in key order.
HALVOREN_CORE_EXPORT QTextStream& operator<<(QTextStream& out, const QMap<QString, QVariant>& configuration);

// Reads a "validation.ini" text: the four key lines (values keep the blank after "="), the
// comment section and the parameter section (a nested map of texts).
HALVOREN_CORE_EXPORT QTextStream& operator>>(QTextStream& in, QMap<QString, QVariant>& configuration);

#endif // HALVOREN_VALIDATIONCONFIGURATION_H
