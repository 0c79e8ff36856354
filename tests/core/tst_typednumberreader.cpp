/*
 * Feeds typed texts to TypedNumberReader and checks the reading it returns: a state, a value and a
 * refusal text. Accepted rows must give the exact value, and refused rows must be Intermediate
 * with a refusal that quotes what was typed. The tests go from plain numbers under several locales
 * to half-typed texts, foreign digits and units, editor limits, and values stored in settings.
 * Limits and units are set on the reader before it reads, while a stored setting comes with a
 * fallback that takes the place of an unreadable value.
 */
#include "TestSetup.h"

#include "utils/qt/TypedNumberReader.h"

#include <cmath>
#include <limits>

// How a typed number is read under each locale: either decimal mark where a thousands
// separator cannot be meant, thousands grouped by three, scientific notation; a text that
// could mean two values, or none, is refused with a word naming it.

namespace {

// Marks the rows whose text must be refused, in the same column as the expected numbers. NaN never
// equals itself, so the tests recognise it with std::isnan() and not by comparison.
const double Refused = std::numeric_limits<double>::quiet_NaN();

QLocale localeNamed(const QString& name)
{
    return name == QLatin1String("C") ? QLocale::c() : QLocale(name);
}

} // namespace

class TestTypedNumberReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatTheOperatorMeant_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("expected");

        // The rows in this loop must give the same result under each of the four locales. Texts
        // whose meaning depends on the locale's decimal mark stand after the loop.
        for (const char* locale : {"fr_FR", "de_DE", "en_US", "C"}) {
            const auto row = [locale](const char* typed, double expected) {
                QTest::addRow("%s, \"%s\"", locale, typed)
                    << QString::fromLatin1(locale) << QString::fromUtf8(typed) << expected;
            };
            row("0,5", 0.5);
            row("0.5", 0.5);
            row(",5", 0.5);
            row("5,", 5.0);
            row("-0,5", -0.5);
            // U+2212, the typographic minus, counts as a sign. The literal is split because a
            // hexadecimal escape takes in each hexadecimal digit that follows: joined, the "0" of
            // "0.5" would become part of the escape. The same holds for the no-break spaces below.
            row("\xe2\x88\x92" "0.5", -0.5);
            row("+2", 2.0);
            row("1 000,5", 1000.5);
            row("1 000.5", 1000.5);
            row("1\xc2\xa0" "000,5", 1000.5);
            row("1\xe2\x80\xaf" "000,5", 1000.5);
            row("12 345 678", 12345678.0);
            // With both marks present, the last one is the decimal mark and the other groups
            // thousands, whatever the locale: "1.000,5" and "1,000.5" are both 1000.5.
            row("1.000,5", 1000.5);
            row("1,000.5", 1000.5);
            // Three digits follow the mark, yet no thousands group starts with a lone zero, so
            // this is 0.5 even where the comma is not the decimal mark. In the next row four
            // digits follow, which cannot be a group of three either.
            row("0,500", 0.5);
            row("1,0005", 1.0005);
            row("1e-3", 0.001);
            row("1E3", 1000.0);
            row("1,5e3", 1500.0);
            row("2.5e+2", 250.0);
            row("  7  ", 7.0);
            // Groups must have exactly three digits after the first: "00" has two here, as has
            // "34" in "12,34,567". "1.000,5.3" fails because a mark comes back after the decimal
            // one.
            row("1 00", Refused);
            row("1,5,3", Refused);
            row("12,34,567", Refused);
            row("1.000,5.3", Refused);
            // Well formed, but beyond the largest double, about 1.8e308. It must be refused and
            // not returned as infinity.
            row("1e999", Refused);
        }
        // One mark, three digits after it, and it is not the locale's decimal mark: thousands
        // or decimals? Refused, never guessed.
        QTest::newRow("fr_FR, \"1.000\"") << "fr_FR" << "1.000" << Refused;
        QTest::newRow("de_DE, \"1.000\"") << "de_DE" << "1.000" << Refused;
        QTest::newRow("en_US, \"1,000\"") << "en_US" << "1,000" << Refused;
        QTest::newRow("C, \"12,345\"") << "C" << "12,345" << Refused;
        // The locale's own decimal mark is a decimal mark.
        QTest::newRow("fr_FR, \"1,000\"") << "fr_FR" << "1,000" << 1.0;
        QTest::newRow("de_DE, \"1,000\"") << "de_DE" << "1,000" << 1.0;
        QTest::newRow("en_US, \"1.000\"") << "en_US" << "1.000" << 1.0;
        // The locale's decimal mark repeated groups nothing.
        QTest::newRow("en_US, \"1.000.000\"") << "en_US" << "1.000.000" << Refused;
        QTest::newRow("C, \"1.000.000\"") << "C" << "1.000.000" << Refused;
        QTest::newRow("fr_FR, \"1,000,000\"") << "fr_FR" << "1,000,000" << Refused;
        QTest::newRow("de_DE, \"1,000,000\"") << "de_DE" << "1,000,000" << Refused;
        // The other mark repeated can only group thousands.
        QTest::newRow("fr_FR, \"1.000.000\"") << "fr_FR" << "1.000.000" << 1e6;
        QTest::newRow("de_DE, \"1.000.000\"") << "de_DE" << "1.000.000" << 1e6;
        QTest::newRow("en_US, \"1,000,000\"") << "en_US" << "1,000,000" << 1e6;
        QTest::newRow("C, \"1,000,000\"") << "C" << "1,000,000" << 1e6;
    }

    void readsWhatTheOperatorMeant()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, expected);

        const TypedNumberReader::Reading reading = TypedNumberReader(localeNamed(locale)).read(typed);
        if (std::isnan(expected)) {
            // A refused text is Intermediate and not Invalid: a validator that answers Invalid
            // makes a Qt input field drop the key, and the operator would never see the refusal.
            QCOMPARE(int(reading.state), int(QValidator::Intermediate));
            QVERIFY2(reading.refusal.contains(typed.trimmed()), qPrintable(reading.refusal));
        } else {
            QCOMPARE(int(reading.state), int(QValidator::Acceptable));
            QCOMPARE(reading.value, expected);
            // An accepted number leaves no refusal behind, so a caller may take an empty text as
            // success.
            QVERIFY(reading.refusal.isEmpty());
        }
    }

    // While typed: a text on its way to a number is Intermediate, so no key the operator
    // presses is dropped; a character no number holds is Invalid.
    void typingStates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("state");

        QTest::newRow("empty") << "" << int(QValidator::Intermediate);
        QTest::newRow("sign") << "-" << int(QValidator::Intermediate);
        QTest::newRow("sign and mark") << "-," << int(QValidator::Intermediate);
        QTest::newRow("exponent pending") << "1e" << int(QValidator::Intermediate);
        QTest::newRow("exponent sign pending") << "1e-" << int(QValidator::Intermediate);
        QTest::newRow("group pending") << "1 0" << int(QValidator::Intermediate);
        // Cannot become a number by typing on, yet it stays Intermediate, since its characters all
        // belong to numbers.
        QTest::newRow("decimal mark repeated") << "1,5," << int(QValidator::Intermediate);
        QTest::newRow("letters") << "abc" << int(QValidator::Invalid);
        // Refused with a word rather than dropped: the field here takes no unit.
        QTest::newRow("unit") << "12 V" << int(QValidator::Intermediate);
        // A second exponent, or a mark inside the exponent, is Invalid although each character
        // alone could stand in a number. Compare "1e-" above, which a single digit completes.
        QTest::newRow("two exponents") << "1e2e3" << int(QValidator::Invalid);
        QTest::newRow("fractional exponent") << "1e5.5" << int(QValidator::Invalid);
    }

    void typingStates()
    {
        QFETCH(QString, typed);
        QFETCH(int, state);
        const TypedNumberReader::Reading reading = TypedNumberReader(QLocale(QLocale::French, QLocale::France)).read(typed);
        QCOMPARE(int(reading.state), state);
        // None of these texts is a finished number, so each carries a refusal, the Invalid ones
        // and the empty field included.
        QCOMPARE(reading.refusal.isEmpty(), false);
    }

    // Pasted from elsewhere: the digits of another keyboard are digits, and the field's own
    // unit goes; another unit is refused, naming the field's.
    void otherDigitsAndUnits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("expected");

        for (const char* locale : {"fr_FR", "de_DE", "C"}) {
            // Returns the row itself, so that each line below can stream the remaining three
            // columns after the locale.
            const auto row = [locale](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", locale, name) << QString::fromLatin1(locale);
            };
            row("full-width digits, comma") << "" << "０,５" << 0.5;
            row("full-width digits and marks") << "" << "－１２．２５" << -12.25;
            // Full-width and ordinary characters are mixed in one number: the digits and the
            // exponent's sign are full-width, the point, the "e" and the 3 are not. Each character
            // has to be converted by itself.
            row("full-width exponent sign") << "" << "２.５e－3" << 2.5e-3;
            row("ideographic space between thousands") << "" << "１　０００" << 1000.0;
            row("Arabic-Indic digits") << "" << "٠,٥" << 0.5;
            row("the field's unit") << "Hz" << "0,5 Hz" << 0.5;
            row("the field's unit, no space") << "Hz" << "12.5Hz" << 12.5;
            row("full-width with the unit") << "Hz" << "０,５ Hz" << 0.5;
            // A unit given with a leading space, as for a suffix, must match the same text as the
            // bare unit.
            row("the field's unit, spaced suffix") << " Hz" << "0,5 Hz" << 0.5;
            // "kHz" ends in the field's "Hz". Cutting that off would leave "0,5 k", and dropping
            // the letters altogether would read a value a thousand times too small.
            row("another unit") << "Hz" << "0,5 kHz" << Refused;
            row("a unit where none is") << "" << "0,5 Hz" << Refused;
            row("the unit's case") << "Hz" << "0,5 hz" << Refused;
            // The superscript two must not pass for a digit, which would turn ten squared into
            // 102.
            row("superscript is no digit") << "" << "10²" << Refused;
        }
    }

    void otherDigitsAndUnits()
    {
        QFETCH(QString, locale);
        QFETCH(QString, unit);
        QFETCH(QString, typed);
        QFETCH(double, expected);
        TypedNumberReader reader(localeNamed(locale));
        // The unit has to be set before read(), which needs it both to remove the suffix and to
        // name it in a refusal.
        reader.setUnit(unit);
        const TypedNumberReader::Reading reading = reader.read(typed);
        if (std::isnan(expected)) {
            QCOMPARE(int(reading.state), int(QValidator::Intermediate));
            QVERIFY2(reading.refusal.contains(typed) && reading.refusal.contains(unit.trimmed()),
                     qPrintable(reading.refusal));
        } else {
            QCOMPARE(int(reading.state), int(QValidator::Acceptable));
            QCOMPARE(reading.value, expected);
        }
    }

    void editorLimits_data()
    {
        QTest::addColumn<bool>("integersOnly");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("expected");

        QTest::newRow("integer") << true << -1 << "12" << 12.0;
        QTest::newRow("integer, grouped") << true << -1 << "1 000" << 1000.0;
        // Whole numbers are judged by value, not by spelling: "1e3" is 1000 and "12,0" is 12, so
        // both pass, while "0,5" does not.
        QTest::newRow("integer, scientific") << true << -1 << "1e3" << 1000.0;
        QTest::newRow("integer, zero decimals") << true << -1 << "12,0" << 12.0;
        QTest::newRow("integer, comma decimal") << true << -1 << "0,5" << Refused;
        QTest::newRow("integer, point decimal") << true << -1 << "0.5" << Refused;
        // In a whole-number field the French decimal mark may group thousands too.
        QTest::newRow("integer, comma and three digits") << true << -1 << "1,000" << Refused;
        QTest::newRow("integer, point and three digits") << true << -1 << "1.000" << Refused;
        // Two digits after the comma cannot be a thousands group, so only the decimal reading is
        // left, and it is whole: 1. With three zeros, as above, 1 and 1000 would both be possible.
        QTest::newRow("integer, comma and two zeros") << true << -1 << "1,00" << 1.0;
        QTest::newRow("two decimals kept") << false << 2 << "0,01" << 0.01;
        // 0,005 lies within the range of 0 to 60, so the number of decimals alone causes the
        // refusal.
        QTest::newRow("third decimal refused, not rounded") << false << 2 << "0,005" << Refused;
        QTest::newRow("above the range") << false << -1 << "61" << Refused;
        QTest::newRow("below the range") << false << -1 << "-1" << Refused;
    }

    void editorLimits()
    {
        QFETCH(bool, integersOnly);
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        QFETCH(double, expected);

        TypedNumberReader reader(QLocale(QLocale::French, QLocale::France));
        reader.setIntegersOnly(integersOnly);
        reader.setDecimals(decimals);
        // The range for whole numbers is wide enough for each value in those rows, so their
        // refusals come from the form of the number. The other rows use 0 to 60, which 61 and -1
        // just miss.
        reader.setRange(integersOnly ? -1e6 : 0.0, integersOnly ? 1e6 : 60.0);
        const TypedNumberReader::Reading reading = reader.read(typed);
        if (std::isnan(expected)) {
            QCOMPARE(int(reading.state), int(QValidator::Intermediate));
            QVERIFY2(reading.refusal.contains(typed), qPrintable(reading.refusal));
        } else {
            QCOMPARE(int(reading.state), int(QValidator::Acceptable));
            QCOMPARE(reading.value, expected);
        }
    }

    void settingsReadAsTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("written");

        // An INI file gives "0,2" back as the list of "0" and "2".
        const QVariant commaList = QStringList{QStringLiteral("0"), QStringLiteral("2")};
        for (const char* locale : {"fr_FR", "en_US", "C"}) {
            QTest::addRow("%s, 0,2 from an INI file", locale) << locale << commaList << 0.2 << "0,2";
            QTest::addRow("%s, 0.2", locale) << locale << QVariant(QStringLiteral("0.2")) << 0.2 << "0.2";
            // A setting may also hold a real number instead of text, and its value must come
            // through unchanged.
            QTest::addRow("%s, a number", locale) << locale << QVariant(0.5) << 0.5 << "0.5";
            QTest::addRow("%s, a word", locale) << locale << QVariant(QStringLiteral("abc")) << Refused << "abc";
        }
        // Put together again, the two parts give "1,000", which can mean 1 or 1000 in this locale.
        // The reader must not settle it just because it comes from a file.
        QTest::newRow("en_US, 1,000 from an INI file")
            << "en_US" << QVariant(QStringList{QStringLiteral("1"), QStringLiteral("000")}) << Refused << "1,000";
    }

    // A number a hand wrote in a settings file, with either mark: read as typed, or the
    // fallback with a word that quotes the text as written.
    void settingsReadAsTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QVariant, stored);
        QFETCH(double, expected);
        QFETCH(QString, written);

        // The fallback 0.1 differs from each value the rows expect, so a fallback cannot pass for
        // a successful reading.
        const TypedNumberReader::Reading reading =
            TypedNumberReader(localeNamed(locale)).readSetting(QStringLiteral("synchronizationTolerance"), stored, 0.1);
        if (std::isnan(expected)) {
            QCOMPARE(reading.value, 0.1);
            // The message starts with the setting's name and the text as written, in French under
            // each locale of the rows: the locale decides how the number is read, not the language
            // of the refusal.
            QVERIFY2(reading.refusal.startsWith(QStringLiteral("Réglage synchronizationTolerance = « %1 » : ").arg(written)),
                     qPrintable(reading.refusal));
        } else {
            QCOMPARE(reading.value, expected);
            QCOMPARE(reading.refusal, QString());
        }
    }
};

HALVOREN_TEST_MAIN(TestTypedNumberReader)

#include "tst_typednumberreader.moc"
