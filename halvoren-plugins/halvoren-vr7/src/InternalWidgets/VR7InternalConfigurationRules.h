#ifndef VR7INTERNALCONFIGURATIONRULES_H
#define VR7INTERNALCONFIGURATIONRULES_H


#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What the configuration page's editors accept for each key of the device's configuration.
// Values read from a file pass the same checks, since they end up in device sentences.
class VR7InternalConfigurationRules
{
public:
    static const QStringList SampleRates;
    static const QStringList ADCGains;
    static const QStringList RS232BaudRates;
    // Station identifiers and channel names.
    static const QString IdentifierPattern;
    // Printable ASCII without the sentence delimiters "$", "*" and ",".
    static const QString SerialNumberPattern;

    static int maximumLength(const QString& key);
    // Whether the text is a value the page's editor for this key can hold; keys the page
    // does not edit are not checked.
    static bool isAcceptable(const QString& key, const QString& value);
};

#endif // VR7INTERNALCONFIGURATIONRULES_H
