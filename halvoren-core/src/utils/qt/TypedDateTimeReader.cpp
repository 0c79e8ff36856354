/*
 * Turns the text typed in a date or duration field into a value, or into a translatable sentence
 * saying why it is refused. read() tries the field's own display format, then the same format with
 * one-digit parts, and checks the result against the field's bounds. That second format and the
 * four-digit-year formats both come from rewriteRuns(), which leaves quoted text alone. Nothing is
 * kept between calls.
 */
#include "utils/qt/TypedDateTimeReader.h"

#include <QDateTimeEdit>
#include <QLocale>

#include <functional>

namespace {

// Rewrites each run of one pattern letter of `format` (quoted text left as it is).
QString rewriteRuns(const QString& format, const std::function<QString(QChar letter, int count)>& rewrite)
{
    QString rewritten;
    // A doubled quote flips this twice, so the letters after it are treated as they were before
    // it.
    bool quoted = false;
    for (int at = 0; at < format.size();) {
        const QChar letter = format.at(at);
        if (letter == QLatin1Char('\'')) {
            quoted = !quoted;
            rewritten += letter;
            ++at;
            continue;
        }
        int count = 1;
        while (at + count < format.size() && format.at(at + count) == letter)
            ++count;
        rewritten += quoted || !letter.isLetter() ? QString(count, letter) : rewrite(letter, count);
        at += count;
    }
    return rewritten;
}

// The format where a day, month, hour, minute or second shown with two digits takes one.
QString withSingleDigits(const QString& format)
{
    // "dd/MM/yyyy hh:mm" becomes "d/M/yyyy h:m", which reads "5/3/2024 9:05". Runs of three or
    // four letters (names of days and months, years) keep their length.
    return rewriteRuns(format, [](QChar letter, int count) {
        if (count == 2 && QStringLiteral("dMHhms").contains(letter))
            return QString(letter);
        return QString(count, letter);
    });
}

} // namespace

TypedDateTimeReader::Reading TypedDateTimeReader::read(const QDateTimeEdit& field, const QString& text)
{
    Reading reading;
    // QDateTimeEdit shows its special text in place of its minimum, so that text, compared before
    // trimming, stands for the minimum.
    if (!field.specialValueText().isEmpty() && text == field.specialValueText()) {
        reading.state = QValidator::Acceptable;
        reading.value = field.minimumDateTime();
        return reading;
    }
    const bool hasDate = field.displayedSections() & QDateTimeEdit::DateSections_Mask;
    const bool hasTime = field.displayedSections() & QDateTimeEdit::TimeSections_Mask;
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        reading.refusal = hasDate ? tr("Saisir une date.") : tr("Saisir une durée.");
        return reading;
    }
    const QLocale locale = field.locale();
    const QString format = field.displayFormat();
    QDateTime read = locale.toDateTime(typed, format);
    if (!read.isValid())
        read = locale.toDateTime(typed, withSingleDigits(format));
    // The refusal shows the expected form through the field's present value, which is easier to
    // follow than a pattern of letters.
    const QString example = locale.toString(field.dateTime(), format);
    if (!read.isValid()) {
        reading.refusal = hasDate ? tr("« %1 » n'est pas une date de la forme %2.").arg(typed, example)
                                  : tr("« %1 » n'est pas une durée de la forme %2.").arg(typed, example);
        return reading;
    }
    // A field without a date keeps its own; one without a time reads midnight.
    const QDateTime value(hasDate ? read.date() : field.date(), hasTime ? read.time() : QTime(0, 0),
                          field.timeSpec());
    // Both bounds are accepted values.
    if (value < field.minimumDateTime() || value > field.maximumDateTime()) {
        reading.refusal = tr("« %1 » n'est pas entre %2 et %3.")
                              .arg(typed, locale.toString(field.minimumDateTime(), format),
                                   locale.toString(field.maximumDateTime(), format));
        return reading;
    }
    reading.state = QValidator::Acceptable;
    reading.value = value;
    return reading;
}

QString TypedDateTimeReader::withFourDigitYears(const QString& format)
{
    // "dd/MM/yy" becomes "dd/MM/yyyy", since two digits leave the century open. Runs of any other
    // length stay as they are.
    return rewriteRuns(format, [](QChar letter, int count) {
        return QString(letter == QLatin1Char('y') && count == 2 ? 4 : count, letter);
    });
}

QString TypedDateTimeReader::shortDateTimeFormat()
{
    return withFourDigitYears(QLocale().dateTimeFormat(QLocale::ShortFormat));
}
