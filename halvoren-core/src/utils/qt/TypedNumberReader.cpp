/*
 * Reads a typed number written with a point or a comma, with grouped thousands, an exponent or a
 * unit, and gives back its value or a sentence saying why it is refused. read() brings the
 * characters to plain forms, cuts the unit off, lets readNumber() work out the value, then applies
 * the unit, whole-number, decimals and range rules set beforehand. readNumber() decides what each
 * mark means and rebuilds the number in the C locale's form for the conversion. readSetting() puts
 * a stored setting through the same rules and falls back to a given value.
 */
#include "utils/qt/TypedNumberReader.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cmath>
#include <limits>

namespace {

const QChar Point = QLatin1Char('.');
const QChar Comma = QLatin1Char(',');

// U+2212 is the typographic minus, which text pasted from a document may hold in place of the
// hyphen.
bool isSign(QChar c, const QLocale& locale)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QChar(0x2212) || c == locale.negativeSign()
           || c == locale.positiveSign();
}

bool isExponentMark(QChar c)
{
    return c == QLatin1Char('e') || c == QLatin1Char('E');
}

// Marks that can only group thousands: the spaces of every locale and the locale's own
// separator when it is neither mark (the apostrophe of Swiss German).
bool isGroupingOnly(QChar c, const QLocale& locale)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009)
           || (c == locale.groupSeparator() && c != Point && c != Comma);
}

// An empty text passes, so callers for which "no digit" matters test for it themselves.
// QChar::isDigit() accepts the digits of every script, hence the second test, which keeps to
// ASCII.
bool onlyDigits(const QString& text)
{
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7f)
            return false;
    return true;
}

// Whether the one mark at `mark` could be a thousands separator: one to three digits, not
// starting with 0, before it, and exactly three after it.
bool couldGroupThousands(const QString& mantissa, int mark)
{
    // "1.234" and "12,500" could be grouped; "0.125" (leading zero), "1234.567" (four digits
    // before) and "1.25" (two after) could not, and so can only hold a decimal mark.
    const QString before = mantissa.left(mark);
    const QString after = mantissa.mid(mark + 1);
    return !before.isEmpty() && before.size() <= 3 && before.at(0) != QLatin1Char('0') && onlyDigits(before)
           && after.size() == 3 && onlyDigits(after);
}

// The digits of an integral part written with thousands separators, or a null text when
// the groups are not of three digits.
QString ungroupedDigits(const QString& integral)
{
    QStringList groups;
    QString group;
    // Any character that is no digit closes a group: "1 234 567" gives "1", "234", "567", while
    // "12 34" fails on its second group.
    for (const QChar c : integral) {
        if (c.isDigit()) {
            group += c;
        } else {
            groups << group;
            group.clear();
        }
    }
    groups << group;
    if (groups.size() > 1) {
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return QString();
        for (int i = 1; i < groups.size(); ++i)
            if (groups.at(i).size() != 3)
                return QString();
    }
    const QString digits = groups.join(QString());
    // A null text means badly grouped. The empty integral part of ",5" is valid and must come out
    // empty but not null.
    return digits.isNull() ? QStringLiteral("") : digits;
}

// The digits of every script (the full-width ones of an Asian keyboard among them) as the
// digits they are, and the full-width marks, signs and space as their plain forms.
QString plainForms(QString text)
{
    for (QChar& c : text) {
        // The four full-width characters from U+FF0B follow the order of ASCII "+", ",", "-", ".",
        // so one offset serves them all: U+FF0C is 1 past the first and gives ",".
        if (c.isDigit() && c.unicode() > 0x7f)
            c = QLatin1Char(char('0' + c.digitValue()));
        else if (c.unicode() >= 0xFF0B && c.unicode() <= 0xFF0E)
            c = QLatin1Char(char(c.unicode() - 0xFF0B + '+'));
        else if (c == QChar(0x3000))
            c = QLatin1Char(' ');
    }
    return text;
}

// The unit written after a number ("Hz" of "0,5 Hz"): the letters and symbols that end the
// text. An "e" alone is an exponent being typed.
QString trailingUnit(const QString& text)
{
    // Scanning "0,5 Hz" from the end passes "z" and "H" and stops at the space, leaving "Hz". A
    // text ending in a digit has no unit.
    int start = text.size();
    while (start > 0) {
        const QChar c = text.at(start - 1);
        if (c.isDigit() || c.isSpace() || c == Point || c == Comma || c == QLatin1Char('+') || c == QLatin1Char('-')
            || c == QChar(0x2212) || c == QChar(0x00A0) || c == QChar(0x202F))
            break;
        --start;
    }
    const QString unit = text.mid(start);
    // When the scan reaches the start there is no number before the letters: the whole text then
    // goes to readNumber(), which refuses it as a word and not as a unit.
    return unit.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0 || start == 0 ? QString() : unit;
}

} // namespace

// Until setRange() is called every finite number is within range. The lower bound is minus max(),
// as min() is the smallest positive normal number for a double.
TypedNumberReader::TypedNumberReader(const QLocale& locale)
    : m_locale(locale),
      m_bottom(-std::numeric_limits<double>::max()),
      m_top(std::numeric_limits<double>::max())
{
}

void TypedNumberReader::setIntegersOnly(bool integersOnly)
{
    m_integersOnly = integersOnly;
}

void TypedNumberReader::setRange(double bottom, double top)
{
    m_bottom = bottom;
    m_top = top;
}

// A negative count sets no limit on decimals, and the count is ignored when only integers are
// taken.
void TypedNumberReader::setDecimals(int decimals)
{
    m_decimals = decimals;
}

void TypedNumberReader::setUnit(const QString& unit)
{
    // Trimmed because a field's suffix often starts with a space (" Hz"), while the unit cut from
    // the typed text has none.
    m_unit = unit.trimmed();
}

TypedNumberReader::Reading TypedNumberReader::read(const QString& text) const
{
    const QString typed = text.trimmed();
    QString number = plainForms(typed);
    const QString unit = trailingUnit(number);
    // The unit goes first, so that an "e" inside it is not taken for an exponent mark. The space
    // left before it goes as well.
    number = number.left(number.size() - unit.size()).trimmed();
    Reading reading = readNumber(number);
    // A number written with its unit (pasted from a cell) is the number meant in the field of
    // that unit, and refused with a word in any other.
    if (!unit.isEmpty() && unit != m_unit && reading.state != QValidator::Invalid) {
        // An Invalid text keeps its own state and refusal: the wrong unit is reported only when
        // what precedes it could be a number.
        reading.state = QValidator::Intermediate;
        reading.refusal = m_unit.isEmpty() ? tr("« %1 » : ce champ prend un nombre sans unité.").arg(typed)
                                           : tr("« %1 » : l'unité de ce champ est %2.").arg(typed, m_unit);
    }
    if (reading.state != QValidator::Acceptable)
        return reading;
    const double value = reading.value;
    // A readable number that breaks a rule is Intermediate, not Invalid, since more typing may
    // mend it: with a range of 5 to 20, "1" is on the way to "12". Only the last branch restores
    // Acceptable.
    reading.state = QValidator::Intermediate;
    // The decimals test compares the value with itself rounded: for two decimals, 1.234 gives
    // 1.23, and the gap of 0.004 is refused. The tolerance, relative above 1, lets through the
    // tiny error of binary fractions. Both bounds of the range are accepted.
    if (m_integersOnly && value != std::trunc(value)) {
        reading.refusal = tr("« %1 » n'est pas un nombre entier.").arg(typed);
    } else if (m_decimals >= 0 && !m_integersOnly
               && std::abs(std::round(value * std::pow(10.0, m_decimals)) / std::pow(10.0, m_decimals) - value)
                      > 1e-9 * std::max(1.0, std::abs(value))) {
        reading.refusal = tr("« %1 » a plus de %2 décimales.").arg(typed).arg(m_decimals);
    } else if (value < m_bottom || value > m_top) {
        reading.refusal = tr("« %1 » est hors des limites : de %2 à %3.")
                              .arg(typed, m_locale.toString(m_bottom, 'g', 12), m_locale.toString(m_top, 'g', 12));
    } else {
        reading.state = QValidator::Acceptable;
    }
    return reading;
}

TypedNumberReader::Reading TypedNumberReader::readSetting(const QString& key, const QVariant& value,
                                                          double fallback) const
{
    // QSettings reads an unquoted "0,5" of an INI file as a list of two texts; joining them with a
    // comma gives the number back.
    const QString written = value.userType() == QMetaType::QStringList ? value.toStringList().join(Comma)
                                                                        : value.toString();
    Reading reading = read(written);
    if (reading.state == QValidator::Acceptable)
        return reading;
    // The state stays as read() left it, so the caller can tell that the setting was refused and
    // report this sentence, while the value is already usable. The fallback is not checked against
    // the range or the other rules.
    reading.refusal = tr("Réglage %1 = « %2 » : %3 La valeur %4 est utilisée.")
                          .arg(key, written, reading.refusal, m_locale.toString(fallback));
    reading.value = fallback;
    return reading;
}

TypedNumberReader::Reading TypedNumberReader::readNumber(const QString& text) const
{
    Reading reading;
    if (text.isEmpty()) {
        reading.refusal = tr("Saisir un nombre.");
        return reading;
    }
    const QString notANumber = tr("« %1 » n'est pas un nombre.").arg(text);
    reading.refusal = notANumber;

    int start = 0;
    bool negative = false;
    if (isSign(text.at(0), m_locale)) {
        // Every accepted sign other than a plus counts as a minus, U+2212 included.
        negative = text.at(0) != QLatin1Char('+') && text.at(0) != m_locale.positiveSign();
        start = 1;
    }
    int exponentAt = -1;
    for (int i = start; i < text.size(); ++i) {
        if (!isExponentMark(text.at(i)))
            continue;
        // A second exponent mark cannot become right by typing further, hence Invalid.
        if (exponentAt >= 0) {
            reading.state = QValidator::Invalid;
            return reading;
        }
        exponentAt = i;
    }
    const QString mantissa = text.mid(start, exponentAt < 0 ? -1 : exponentAt - start);
    QString exponent;
    if (exponentAt >= 0) {
        exponent = text.mid(exponentAt + 1);
        const bool signedExponent = !exponent.isEmpty() && isSign(exponent.at(0), m_locale);
        const QString exponentDigits = exponent.mid(signedExponent ? 1 : 0);
        if (!onlyDigits(exponentDigits)) {
            reading.state = QValidator::Invalid;
            return reading;
        }
        // "1e" and "1e-" are exponents still being typed: they are refused as no number, but not
        // as Invalid.
        if (exponentDigits.isEmpty())
            return reading;
        const bool negativeExponent = signedExponent && exponent.at(0) != QLatin1Char('+')
                                      && exponent.at(0) != m_locale.positiveSign();
        // The sign is rewritten as a plain hyphen or dropped, because the C locale's conversion
        // reads the result.
        exponent = (negativeExponent ? QStringLiteral("-") : QString()) + exponentDigits;
    }

    QVector<int> points;
    QVector<int> commas;
    bool spaced = false;
    for (int i = 0; i < mantissa.size(); ++i) {
        const QChar c = mantissa.at(i);
        if (c == Point)
            points << i;
        else if (c == Comma)
            commas << i;
        else if (isGroupingOnly(c, m_locale))
            spaced = true;
        else if (!c.isDigit() || c.unicode() > 0x7f) {
            reading.state = QValidator::Invalid;
            return reading;
        }
    }

    const QString malformed =
        tr("« %1 » n'est pas un nombre : un seul séparateur décimal, les milliers par groupes de trois chiffres.")
            .arg(text);
    int decimalMark = -1;
    // "1.234,5" has its point at 1 and its comma at 5, so the comma is decimal and "1.234" is left
    // to ungroupedDigits(), which gives 1234.5 in the end. "1.234,5,6" is malformed, as the
    // decimal mark must occur once.
    if (!points.isEmpty() && !commas.isEmpty()) {
        // Both marks: the last one is the decimal mark, the other groups thousands.
        const QVector<int>& last = points.last() > commas.last() ? points : commas;
        if (last.size() > 1) {
            reading.refusal = malformed;
            return reading;
        }
        decimalMark = last.first();
    } else if (!points.isEmpty() || !commas.isEmpty()) {
        const QVector<int>& marks = points.isEmpty() ? commas : points;
        const QChar mark = mantissa.at(marks.first());
        // With a French locale, "1.234" is refused as ambiguous, "1.5" is read as 1.5, and "1
        // 234.567" has its thousands grouped by the space already, so its point is decimal.
        // "1.234.567" leaves no decimal mark and reads as 1234567.
        if (marks.size() == 1) {
            // In a whole-number field even the locale's decimal mark may be meant to group
            // thousands: "1,000" could be 1 or 1000 there too.
            if ((mark != m_locale.decimalPoint() || m_integersOnly) && !spaced
                && couldGroupThousands(mantissa, marks.first())) {
                reading.refusal =
                    tr("« %1 » est ambigu : « %2 » peut séparer les milliers ou les décimales. "
                       "Écrire le nombre sans séparateur de milliers.")
                        .arg(text, QString(mark));
                return reading;
            }
            decimalMark = marks.first();
        } else if (mark == m_locale.decimalPoint()) {
            // The locale's decimal mark repeated cannot group thousands.
            reading.refusal = malformed;
            return reading;
        }
    }

    const QString fraction = decimalMark < 0 ? QString() : mantissa.mid(decimalMark + 1);
    const QString integral = ungroupedDigits(decimalMark < 0 ? mantissa : mantissa.left(decimalMark));
    // The fraction takes no grouping: "1,234 5" is malformed.
    if (integral.isNull() || !onlyDigits(fraction)) {
        reading.refusal = malformed;
        return reading;
    }
    // A sign or a mark alone ("-", ",") has no digit to read.
    if (integral.isEmpty() && fraction.isEmpty())
        return reading;

    QString plain = negative ? QStringLiteral("-") : QString();
    // ",5" becomes "0.5", and "5," becomes "5" without a mark.
    plain += integral.isEmpty() ? QStringLiteral("0") : integral;
    if (!fraction.isEmpty())
        plain += Point + fraction;
    if (!exponent.isEmpty())
        plain += QLatin1Char('e') + exponent;
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    // An exponent too large for a double, as in "1e999", ends here and keeps the refusal set at
    // the start.
    if (!ok || !std::isfinite(value))
        return reading;
    reading.state = QValidator::Acceptable;
    reading.value = value;
    reading.refusal.clear();
    return reading;
}

// Takes the prefix off first and looks for the suffix in what remains, each at most once. Spaces
// are left for read() to trim.
QString TypedNumberReader::withoutAffixes(QString text, const QString& prefix, const QString& suffix)
{
    if (!prefix.isEmpty() && text.startsWith(prefix))
        text.remove(0, prefix.size());
    if (!suffix.isEmpty() && text.endsWith(suffix))
        text.chop(suffix.size());
    return text;
}
