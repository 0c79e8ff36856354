/*
 * Writes a validation's configuration as text and reads it back. Four key lines come first, then
 * the comment under a bracketed header, then the calibration parameters under another; the reader
 * relies on that order. Single values come back as strings, whatever type they were written from.
 */
#include "validation/ValidationConfiguration.h"

#include <QDate>
#include <QDateTime>
#include <QTextStream>
#include <QTime>

namespace
{
const QString keySeparator = QStringLiteral(" = ");

QString sectionHeader(const QString& key)
{
    return QLatin1Char('[') + key + QLatin1Char(']');
}

// The section key of a header line: the line without brackets and surrounding blanks.
QString sectionKey(QString line)
{
    return line.remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed();
}

// The next line that is not empty, or the last line read at the end of the stream.
QString readNonEmptyLine(QTextStream& in)
{
    QString line = in.readLine();
    while (line.isEmpty() && !in.atEnd())
        line = in.readLine();
    return line;
}

// "key = value" gives the trimmed key and the value as written; lines with no or several
// "=" give nothing.
bool splitKeyLine(const QString& line, QString& key, QString& value)
{
    const QStringList parts = line.split(QLatin1Char('='));
    if (parts.size() != 2)
        return false;
    // "Repeat = 10" gives "Repeat" and " 10": the blank after the sign stays in the value, for its
    // user to trim.
    key = parts.at(0).trimmed();
    value = parts.at(1);
    return true;
}
}

QString validationValueText(const QVariant& value)
{
    // QVariant::Type has no name for a float, hence the cast to compare with QMetaType.
    switch (static_cast<int>(value.type())) {
    case QMetaType::Double:
    case QMetaType::Float:
        // QString::number ignores the locale: the decimal mark is a point in any language.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        // ISODate stops at whole seconds: 10:20:30.500 is written 10:20:30.
        return dateTime.isNull() ? QString() : dateTime.toString(Qt::ISODate);
    }
    case QMetaType::QTime:
        return value.toTime().toString(Qt::ISODate);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

QTextStream& operator<<(QTextStream& out, const QMap<QString, QVariant>& configuration)
{
    using namespace ValidationParameter;
    // A key missing from the map still gets its line, with an empty value, because the reader
    // counts four lines.
    for (const QString& key : {CalibrationType, ValidationStatus, Sensitivity, Unit})
        out << key << keySeparator << validationValueText(configuration.value(key)) << lineFeed;
    out << lineFeed;

    out << sectionHeader(Commentary) << lineFeed << validationValueText(configuration.value(Commentary))
        << lineFeed << lineFeed;

    out << sectionHeader(CalibrationParameters) << lineFeed;
    const QVariantMap parameters = configuration.value(CalibrationParameters).toMap();
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        out << it.key() << keySeparator << validationValueText(it.value()) << lineFeed;
    out << lineFeed;
    return out;
}

// The map is not cleared: keys read replace those it holds, the others stay.
QTextStream& operator>>(QTextStream& in, QMap<QString, QVariant>& configuration)
{
    QString key;
    QString value;
    // The four key lines count whatever they hold.
    for (int i = 0; i < 4; ++i) {
        if (splitKeyLine(readNonEmptyLine(in), key, value))
            configuration.insert(key, value);
    }

    QString line = readNonEmptyLine(in);
    if (line.contains(ValidationParameter::Commentary)) {
        const QString commentKey = sectionKey(line);
        QString comment;
        // Emptied so that the parameters are read only if the loop below meets their header.
        line.clear();
        while (!in.atEnd()) {
            const QString commentLine = in.readLine();
            if (commentLine.contains(ValidationParameter::CalibrationParameters)) {
                line = commentLine;
                break;
            }
            // The blank line written before the next header is read as part of the comment.
            comment += commentLine + ValidationParameter::lineFeed;
        }
        configuration.insert(commentKey, comment);
    }

    if (line.contains(ValidationParameter::CalibrationParameters)) {
        QVariantMap parameters;
        while (!in.atEnd()) {
            // Runs to the end of the stream, passing over blank lines and others that do not
            // split, so this section has to be the last.
            if (splitKeyLine(in.readLine(), key, value))
                parameters.insert(key, value);
        }
        configuration.insert(sectionKey(line), parameters);
    }
    return in;
}
