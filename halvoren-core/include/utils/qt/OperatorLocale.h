#ifndef HALVOREN_OPERATORLOCALE_H
#define HALVOREN_OPERATORLOCALE_H

#include "HalvorenCoreExport.h"
#include <QLocale>
#include <QString>

// Numbers shown to the operator take the decimal mark of the language the interface speaks,
// whatever the system's locale: one mark per language, in the fields he types in, in the
// cells and in every text he reads. Dates keep the system's formats. Texts that another
// program or the device reads (signal files, settings, validation.ini, sentences to the
// device) keep the C locale and never come here.
class HALVOREN_CORE_EXPORT OperatorLocale
{
public:
    // The interface language ("fr", "en") from now on; empty: none, numbers follow the
    // default locale.
    static void speak(const QString& code);
    // The language spoken; empty when none is.
    static QString language();
    // The locale numbers are shown and read in, without thousands separators: "1,000" could
    // not be typed back unambiguously.
    static QLocale current();

    // A number as the operator reads it.
    static QString number(double value, int significantDigits = 6);
    static QString number(qlonglong value);
    // With a fixed count of decimals.
    static QString fixed(double value, int decimals);
};

#endif // HALVOREN_OPERATORLOCALE_H
