// Feeds an arbitrary text to the reader of a validation's "validation.ini", writes what it
// read and reads that again: none of the keys the file layout holds may be lost on the way.
// (Values keep the blank after "=" each time they are read, so they are not compared.)
#include "CoreFuzzLogging.h"

#include "validation/ValidationConfiguration.h"

#include <QTextStream>

#include <cstdint>
#include <cstdlib>

namespace {

ValidationConfiguration readText(QString text)
{
    ValidationConfiguration configuration;
    QTextStream in(&text, QIODevice::ReadOnly);
    in >> configuration;
    return configuration;
}

QString writtenText(const ValidationConfiguration& configuration)
{
    QString text;
    QTextStream out(&text, QIODevice::WriteOnly);
    out << configuration;
    out.flush();
    return text;
}

// The keys of the layout that `configuration` holds: the four key lines, the comment and
// each calibration parameter.
QStringList layoutKeys(const ValidationConfiguration& configuration)
{
    using namespace ValidationParameter;
    QStringList names;
    for (const QString& key : {CalibrationType, ValidationStatus, Sensitivity, Unit, Commentary}) {
        if (configuration.contains(key))
            names << key;
    }
    for (const QString& parameter : configuration.value(CalibrationParameters).toMap().keys())
        names << CalibrationParameters + QLatin1Char('/') + parameter;
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::discardCoreLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const ValidationConfiguration first = readText(input);
    const ValidationConfiguration second = readText(writtenText(first));
    const QStringList kept = layoutKeys(second);
    for (const QString& key : layoutKeys(first)) {
        if (!kept.contains(key))
            std::abort();
    }
    return 0;
}
