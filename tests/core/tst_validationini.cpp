/*
 * Checks the text form of a validation configuration in both directions, and the date parts that
 * TimeConversion makes for folder names. Configurations are streamed into a string and compared
 * character by character, and given texts are streamed back to see which keys, comment and
 * parameters come out. The two directions are not mirror images: a configuration is filled under
 * ValidationParameter keys with typed values, while the one read back is asked by the names in the
 * text and gives strings that keep their leading blank.
 */
#include "TestSetup.h"

#include "utils/timeConversion/TimeConversion.h"
#include "validation/ValidationConfiguration.h"

#include <QDateTime>
#include <QTextStream>
#include <QTime>

// The "validation.ini" text and the date parts of the validation folder names.
class TestValidationIni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeParts_data();
    void timeParts();
    void dayOfYear_data();
    void dayOfYear();
    void writesTheFormatExactly_data();
    void writesTheFormatExactly();
    void valueTexts_data();
    void valueTexts();
    void readsBackWhatItWrote();
    void readerEdgeCases_data();
    void readerEdgeCases();

private:
    static QString write(const ValidationConfiguration& configuration);
    static ValidationConfiguration read(const QString& text);
};

// Returns what the stream operator writes. The stream is still alive when the text is returned, so
// it is flushed first to leave nothing in its buffer.
QString TestValidationIni::write(const ValidationConfiguration& configuration)
{
    QString text;
    QTextStream stream(&text);
    stream << configuration;
    stream.flush();
    return text;
}

ValidationConfiguration TestValidationIni::read(const QString& text)
{
    // QTextStream needs a string it may modify, hence the copy. It is declared before the stream,
    // which keeps a pointer to it, and so outlives it.
    QString copy = text;
    QTextStream stream(&copy);
    ValidationConfiguration configuration;
    stream >> configuration;
    return configuration;
}

// Gives milliseconds since 1970 for a time stated in UTC, so the rows do not depend on the
// machine's zone. A double holds whole milliseconds of such dates exactly and leaves room for a
// fraction.
static double utcMs(int year, int month, int day, int hour, int minute, int second, int ms)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC).toMSecsSinceEpoch());
}

void TestValidationIni::timeParts_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<QString>("parts"); // year month day hour minute second

    // 999 ms past second 59 must still read 59: the second is cut, not rounded. The row with
    // 59999.9 ms goes further, since rounding that to a whole millisecond would already give
    // 10:31:00.
    QTest::newRow("leading zeros") << utcMs(2024, 3, 5, 7, 4, 59, 999) << "2024 03 05 07 04 59";
    QTest::newRow("end of year") << utcMs(2024, 12, 31, 23, 59, 0, 0) << "2024 12 31 23 59 00";
    // The fraction of a millisecond is dropped before the conversion.
    QTest::newRow("fraction kept in minute") << utcMs(2014, 3, 12, 10, 30, 0, 0) + 59999.9 << "2014 03 12 10 30 59";
    // Puts 9 and 10 side by side, where padding to two digits starts and stops being needed.
    QTest::newRow("nine and ten") << utcMs(2009, 9, 10, 9, 10, 9, 0) << "2009 09 10 09 10 09";
}

void TestValidationIni::timeParts()
{
    QFETCH(double, time);
    QFETCH(QString, parts);
    const QStringList actual = {TimeConversion::getFileNameYear(time),   TimeConversion::getFileNameMonth(time),
                                TimeConversion::getFileNameDayOfMonth(time), TimeConversion::getFileNameHour(time),
                                TimeConversion::getFileNameMin(time),    TimeConversion::getFileNameSec(time)};
    // Compared as one string, so two parts in each other's place fail as well as a wrong one.
    QCOMPARE(actual.join(QLatin1Char(' ')), parts);
}

void TestValidationIni::dayOfYear_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<QString>("day");
    QTest::newRow("5") << utcMs(2023, 1, 5, 0, 0, 0, 0) << "005";
    // 14 February is day 31 + 14 = 45, padded to three digits as "045". In 2023, not a leap year,
    // 11 December is day 334 + 11 = 345.
    QTest::newRow("45") << utcMs(2023, 2, 14, 0, 0, 0, 0) << "045";
    QTest::newRow("345") << utcMs(2023, 12, 11, 0, 0, 0, 0) << "345";
}

void TestValidationIni::dayOfYear()
{
    QFETCH(double, time);
    QFETCH(QString, day);
    QCOMPARE(TimeConversion::getFileNameDayOfYear(time), day);
}

void TestValidationIni::writesTheFormatExactly_data()
{
    QTest::addColumn<ValidationConfiguration>("configuration");
    QTest::addColumn<QString>("text");

    ValidationConfiguration sine;
    sine.insert(ValidationParameter::CalibrationType, QStringLiteral("Sinus"));
    sine.insert(ValidationParameter::ValidationStatus, QStringLiteral("Succès"));
    sine.insert(ValidationParameter::Sensitivity, 2.5e-06);
    sine.insert(ValidationParameter::Unit, QStringLiteral("Pa"));
    // Set here but absent from the expected text: the writer does not put out the selected
    // pattern.
    sine.insert(ValidationParameter::SelectedPattern, QStringLiteral("IDC"));
    sine.insert(ValidationParameter::Commentary, QStringLiteral("ligne 1\nligne 2"));
    // A QVariantMap is ordered by key, so the parameters are written alphabetically, Amplitude
    // first and Repeat last, not in the order given here.
    sine.insert(ValidationParameter::CalibrationParameters,
                QVariantMap{{QStringLiteral("Repeat"), 10.0},
                            {QStringLiteral("Amplitude"), 10000.0},
                            {QStringLiteral("Frequency"), 0.5},
                            {QStringLiteral("Digitizer"), false}});
    // A blank line ends the head and each section, the last one included. Numbers keep the point,
    // as in 2.5e-06, and a whole double such as 10000.0 loses its decimals.
    QTest::newRow("sine, two comment lines")
        << sine
        << "CalibrationType = Sinus\nValidationState = Succès\nSensitivity = 2.5e-06\nUnit = Pa\n\n"
           "[Commentaries]\nligne 1\nligne 2\n\n"
           "[CalibrationParameters]\nAmplitude = 10000\nDigitizer = false\nFrequency = 0.5\nRepeat = 10\n\n";

    ValidationConfiguration empty;
    empty.insert(ValidationParameter::CalibrationType, QStringLiteral("Polarité"));
    empty.insert(ValidationParameter::ValidationStatus, QStringLiteral("Echec"));
    empty.insert(ValidationParameter::Sensitivity, 1.0);
    empty.insert(ValidationParameter::Unit, QString());
    empty.insert(ValidationParameter::Commentary, QString());
    empty.insert(ValidationParameter::CalibrationParameters, QVariantMap());
    // Empty parts keep their place: "Unit = " stays with its trailing blank, and the section
    // headings remain. The comment still writes its own line end before the separator, which makes
    // two empty lines after its heading.
    QTest::newRow("empty comment and no parameter")
        << empty
        << "CalibrationType = Polarité\nValidationState = Echec\nSensitivity = 1\nUnit = \n\n"
           "[Commentaries]\n\n\n[CalibrationParameters]\n\n";

    // Starts from the empty configuration, and the insert below replaces its parameters, so only
    // that section differs from the row before.
    ValidationConfiguration noise = empty;
    noise.insert(ValidationParameter::CalibrationParameters,
                 QVariantMap{{QStringLiteral("StartDate"),
                              QDateTime(QDate(2014, 6, 1), QTime(10, 0, 0, 250), Qt::UTC)},
                             {QStringLiteral("Duration"), QTime(1, 30, 0)},
                             {QStringLiteral("Order"), 13}});
    // The start's 250 ms are dropped and its UTC zone is shown by the final "Z"; the duration is
    // written as hours, minutes and seconds.
    QTest::newRow("date, time and integer parameters")
        << noise
        << "CalibrationType = Polarité\nValidationState = Echec\nSensitivity = 1\nUnit = \n\n"
           "[Commentaries]\n\n\n[CalibrationParameters]\nDuration = 01:30:00\nOrder = 13\n"
           "StartDate = 2014-06-01T10:00:00Z\n\n";
}

void TestValidationIni::writesTheFormatExactly()
{
    QFETCH(ValidationConfiguration, configuration);
    QFETCH(QString, text);
    QCOMPARE(write(configuration), text);
}

void TestValidationIni::valueTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.0") << QVariant(1.0) << "1";
    QTest::newRow("0.00025") << QVariant(0.00025) << "0.00025";
    // Below 1e-4 the text changes to exponent form, while 0.00025 in the row before stays plain.
    QTest::newRow("below 1e-4") << QVariant(0.00001234) << "1.234e-05";
    // The sum is really 0.30000000000000004; 15 significant digits hide that error, where 17 would
    // show it.
    QTest::newRow("15 digits") << QVariant(0.1 + 0.2) << "0.3";
    // 1e15 needs 16 digits, one more than the 15 kept, so it takes exponent form. The next row has
    // exactly 15 digits and stays plain.
    QTest::newRow("1e15") << QVariant(1e15) << "1e+15";
    QTest::newRow("below 1e15") << QVariant(123456789012345.0) << "123456789012345";
    QTest::newRow("integer") << QVariant(-42) << "-42";
    QTest::newRow("true") << QVariant(true) << "true";
    QTest::newRow("null date-time") << QVariant(QDateTime()) << "";
    // A local time has no "Z" after it, unlike the UTC start date above, and its 999 ms are cut
    // without moving to the next second.
    QTest::newRow("local date-time") << QVariant(QDateTime(QDate(2014, 6, 1), QTime(10, 0, 0, 999)))
                                     << "2014-06-01T10:00:00";
}

void TestValidationIni::valueTexts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(validationValueText(value), text);
}

void TestValidationIni::readsBackWhatItWrote()
{
    ValidationConfiguration written;
    written.insert(ValidationParameter::CalibrationType, QStringLiteral("Sinus"));
    written.insert(ValidationParameter::ValidationStatus, QStringLiteral("Indéterminé"));
    written.insert(ValidationParameter::Sensitivity, 0.5);
    written.insert(ValidationParameter::Unit, QStringLiteral("Pa/s"));
    written.insert(ValidationParameter::Commentary, QStringLiteral("a\nb"));
    written.insert(ValidationParameter::CalibrationParameters,
                   QVariantMap{{QStringLiteral("Frequency"), 0.5}, {QStringLiteral("Repeat"), 3}});

    // From here on the values are asked for by the names in the text, which can differ from the
    // ValidationParameter ones: ValidationStatus comes back as "ValidationState".
    const ValidationConfiguration readBack = read(write(written));
    // Values keep the blank after "=": the report prints them as read.
    QCOMPARE(readBack.value(QStringLiteral("CalibrationType")).toString(), QStringLiteral(" Sinus"));
    QCOMPARE(readBack.value(QStringLiteral("ValidationState")).toString(), QStringLiteral(" Indéterminé"));
    QCOMPARE(readBack.value(QStringLiteral("Sensitivity")).toString(), QStringLiteral(" 0.5"));
    QCOMPARE(readBack.value(QStringLiteral("Unit")).toString(), QStringLiteral(" Pa/s"));
    // The comment's lines and the blank separator line.
    QCOMPARE(readBack.value(QStringLiteral("Commentaries")).toString(), QStringLiteral("a\nb\n\n"));
    // The parameter section comes back as a map nested under one key, and its values are text as
    // well: 0.5 returns as " 0.5", to be converted by whoever needs the number.
    const QVariantMap parameters = readBack.value(QStringLiteral("CalibrationParameters")).toMap();
    QCOMPARE(parameters.keys(), (QStringList{QStringLiteral("Frequency"), QStringLiteral("Repeat")}));
    QCOMPARE(parameters.value(QStringLiteral("Frequency")).toString(), QStringLiteral(" 0.5"));
}

void TestValidationIni::readerEdgeCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QStringList>("parameterKeys");

    // The last comment line has no line end in the text but gets one when read, so "x\ny" becomes
    // "x\ny\n".
    QTest::newRow("comment ends the file")
        << "A = 1\nB = 2\nC = 3\nD = 4\n\n[Commentaries]\nx\ny" << QStringList{"A", "B", "C", "D", "Commentaries"}
        << "x\ny\n" << QStringList();
    QTest::newRow("comment line naming the parameter section")
        << "A = 1\nB = 2\nC = 3\nD = 4\n\n[Commentaries]\nsee CalibrationParameters\n\n[CalibrationParameters]\nF = 1\n"
        << QStringList{"A", "B", "C", "D", "Commentaries", "see CalibrationParameters"} << "" << QStringList();
    // A line with a second equals sign gives no entry: neither A nor G is among the expected keys,
    // while their neighbours B and F are read as usual.
    QTest::newRow("value holding an equals sign")
        << "A = x=y\nB = 2\nC = 3\nD = 4\n\n[CalibrationParameters]\nF = 1\nG = a=b\n"
        << QStringList{"B", "C", "D", "CalibrationParameters"} << QString() << QStringList{"F"};
    // Neither a blank line between the entries nor a head of only two stops the reading: B is
    // still found.
    QTest::newRow("short file") << "A = 1\n\nB = 2\n" << QStringList{"A", "B"} << QString() << QStringList();
    QTest::newRow("empty") << "" << QStringList() << QString() << QStringList();
}

void TestValidationIni::readerEdgeCases()
{
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    QFETCH(QString, comment);
    QFETCH(QStringList, parameterKeys);

    const ValidationConfiguration configuration = read(text);
    QStringList expectedKeys = keys;
    // A configuration lists its keys in sorted order, while the rows give them in file order. A,
    // B, C, D, Commentaries, for instance, becomes A, B, C, Commentaries, D.
    expectedKeys.sort();
    QCOMPARE(configuration.keys(), expectedKeys);
    // Rows without a comment section have nothing to compare here. The key check above has already
    // failed if the section should have been there.
    if (configuration.contains(QStringLiteral("Commentaries")))
        QCOMPARE(configuration.value(QStringLiteral("Commentaries")).toString(), comment);
    // Without a parameter section the value is an invalid QVariant, whose map is empty, so such
    // rows expect an empty list.
    QCOMPARE(configuration.value(QStringLiteral("CalibrationParameters")).toMap().keys(), parameterKeys);
}

HALVOREN_TEST_MAIN(TestValidationIni)
#include "tst_validationini.moc"
