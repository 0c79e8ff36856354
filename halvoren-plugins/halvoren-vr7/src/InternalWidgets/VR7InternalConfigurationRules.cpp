/*
 * Holds the value lists and patterns behind the configuration editors and decides, key by key,
 * whether a text read from a file fits them. Identifiers are tested first, by the length
 * maximumLength() gives, then the lists and flags, the numbers and the serial number.
 */
#include "InternalWidgets/VR7InternalConfigurationRules.h"

#include <QtMath>

namespace {

bool matchesWhole(const QString& pattern, const QString& value)
{
    // Anchored at both ends: unanchored, "[0-9A-Z]*" would find an empty match in any text and
    // accept it.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    return expression.match(value).hasMatch();
}

bool isFiniteNumber(const QString& value)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    return ok && qIsFinite(number);
}

} // namespace

const QStringList VR7InternalConfigurationRules::SampleRates = {QStringLiteral("8"),   QStringLiteral("20"),
                                                                 QStringLiteral("50"),  QStringLiteral("100"),
                                                                 QStringLiteral("200"), QStringLiteral("500")};
const QStringList VR7InternalConfigurationRules::ADCGains = {QStringLiteral("1"), QStringLiteral("2"),
                                                              QStringLiteral("4"), QStringLiteral("8"),
                                                              QStringLiteral("16")};
const QStringList VR7InternalConfigurationRules::RS232BaudRates = {
    QStringLiteral("4800"),  QStringLiteral("9600"),  QStringLiteral("19200"),
    QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")};
const QString VR7InternalConfigurationRules::IdentifierPattern = QStringLiteral("[0-9A-Z]*");
// The ranges step over "$" after "#", "*" after ")" and "," after "+"; starting at "!", they leave
// out the space too.
const QString VR7InternalConfigurationRules::SerialNumberPattern = QStringLiteral("[!-#%-)+\\--~]*");

int VR7InternalConfigurationRules::maximumLength(const QString& key)
{
    if (key == QLatin1String("Network") || key == QLatin1String("Location"))
        return 2;
    if (key == QLatin1String("Station"))
        return 5;
    if (key == QLatin1String("BdfChannel") || key == QLatin1String("LdoChannel") || key == QLatin1String("LkoChannel"))
        return 3;
    // No limit: isAcceptable() takes a negative length as "not an identifier".
    return -1;
}

bool VR7InternalConfigurationRules::isAcceptable(const QString& key, const QString& value)
{
    const int length = maximumLength(key);
    // "ABCDE" passes for Station, "ABCDEF" is too long, "abc" fails the pattern; an empty text
    // passes.
    if (length >= 0)
        return value.size() <= length && matchesWhole(IdentifierPattern, value);
    // The lists hold texts: "100" is accepted, "100.0" is not.
    if (key == QLatin1String("SampleRate"))
        return SampleRates.contains(value);
    if (key == QLatin1String("ADCGain"))
        return ADCGains.contains(value);
    if (key == QLatin1String("BaudRate"))
        return RS232BaudRates.contains(value);
    if (key == QLatin1String("ADCEntry"))
        return value == QLatin1String("0") || value == QLatin1String("1");
    if (key == QLatin1String("LEDMode"))
        return value == QLatin1String("true") || value == QLatin1String("false");
    if (key == QLatin1String("Pressure") || key == QLatin1String("DerivPressure")
        || key == QLatin1String("AtmosphPressure") || key == QLatin1String("Temperature")
        || key == QLatin1String("NumeriseurGain"))
        return isFiniteNumber(value);
    if (key == QLatin1String("SerialNumber"))
        return matchesWhole(SerialNumberPattern, value);
    return true;
}
