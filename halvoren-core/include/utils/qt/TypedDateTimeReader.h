#ifndef HALVOREN_TYPEDDATETIMEREADER_H
#define HALVOREN_TYPEDDATETIMEREADER_H

#include "HalvorenCoreExport.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QValidator>

class QDateTimeEdit;

// Reads a date, a time or a duration as the operator types it in a field: the whole text
// in the field's format (a single digit where the format shows two is taken), within the
// field's range, or refused with a word. Nothing is read section by section: a date typed
// with its separators is that date, never pieces of it put into the sections shown before.
class HALVOREN_CORE_EXPORT TypedDateTimeReader
{
    Q_DECLARE_TR_FUNCTIONS(TypedDateTimeReader)
public:
    struct Reading
    {
        // Intermediate: refused as it stands; Acceptable: taken.
        QValidator::State state = QValidator::Intermediate;
        QDateTime value;
        // Why the text is not taken, in the operator's language; empty when it is.
        QString refusal;
    };

    // The field's "no date" (its special value text) reads as its earliest date.
    static Reading read(const QDateTimeEdit& field, const QString& text);

    // The format with its two-digit years shown with four: "26" could be any century.
    static QString withFourDigitYears(const QString& format);
    // The system's short date and time format, years with four digits.
    static QString shortDateTimeFormat();
};

#endif // HALVOREN_TYPEDDATETIMEREADER_H
