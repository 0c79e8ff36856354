#ifndef HALVOREN_TYPEDNUMBERREADER_H
#define HALVOREN_TYPEDNUMBERREADER_H

#include "HalvorenCoreExport.h"
#include <QCoreApplication>
#include <QLocale>
#include <QValidator>

// Reads a number as the operator types it, whatever his keyboard: the point and the comma
// are both decimal marks where a thousands separator cannot be meant; spaces, and one mark
// repeated or followed by the other, group thousands by three; scientific notation is
// taken. A text that could mean two values ("1,000" where the comma is not the locale's
// decimal mark) is refused with a word, never read either way in silence. The digits of any
// script are digits, and a number may carry the field's unit. Every numeric editor of the
// program and of the VR7 plug-in reads through it.
class HALVOREN_CORE_EXPORT TypedNumberReader
{
    Q_DECLARE_TR_FUNCTIONS(TypedNumberReader)
public:
    struct Reading
    {
        // Invalid: a character no number holds; Intermediate: refused as it stands (it may
        // still become a number while typed); Acceptable: taken.
        QValidator::State state = QValidator::Intermediate;
        double value = 0.0;
        // Why the text is not taken, in the operator's language; empty when it is.
        QString refusal;
    };

    // The locale decides which mark is the decimal one when a text could mean either.
    explicit TypedNumberReader(const QLocale& locale = QLocale());

    void setIntegersOnly(bool integersOnly);
    void setRange(double bottom, double top);
    // Digits the editor keeps after the decimal mark; a text with more is refused rather
    // than rounded. Negative: no limit.
    void setDecimals(int decimals);
    // The field's unit: a text that ends with it is the number before it.
    void setUnit(const QString& unit);

    Reading read(const QString& text) const;
    // A number of a settings file as a hand wrote it, read as a typed text (an INI file
    // splits a value at its commas: "0,2" comes back as a list of two). When it does not
    // read, `fallback`, and a refusal that names the setting, the text as written and the
    // value used instead.
    Reading readSetting(const QString& key, const QVariant& value, double fallback) const;

    // A spin box's text without its prefix and suffix.
    static QString withoutAffixes(QString text, const QString& prefix, const QString& suffix);

private:
    Reading readNumber(const QString& text) const;

    QLocale m_locale;
    bool m_integersOnly = false;
    double m_bottom;
    double m_top;
    int m_decimals = -1;
    QString m_unit;
};

#endif // HALVOREN_TYPEDNUMBERREADER_H
