/*
 * Turns the fields of one device answer into a record, or a status field into a display text. The
 * parsers check the field count and the target pointer before the first write, so a malformed
 * answer leaves the record as it was, and they report failure as true, the reverse of a usual
 * success flag. The text functions keep no state: they pick two bits of a number or combine two
 * numbers. Source texts and their translations come from separate functions, so a caller can have
 * the device's own words whatever the language.
 */
#include "frames/VR7AnswerParsers.h"

#include "records/VR7InternalConfiguration.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

namespace {

QString text(const QByteArray& field)
{
    return QString::fromLatin1(field);
}

// Two bits of a decimal value pick one of four texts.
const char* bitPairText(const QString& value, int mask, int shift, const char* const (&texts)[4])
{
    // The mask must cover exactly two adjacent bits and the shift must bring them to the bottom,
    // or the index leaves the table. Text that is no decimal number reads as 0 and picks the first
    // entry.
    return texts[(value.toInt() & mask) >> shift];
}

} // namespace

bool processConfigurationPacket(const QList<QByteArray>& fields, VR7InternalConfiguration* configuration)
{
    // Eleven fields are required although the first is not read: the settings start at index 1.
    if (fields.size() != 11 || !configuration)
        return true;
    configuration->beginUpdate();
    configuration->setSampleRate(fields.at(1));
    configuration->setADCGain(fields.at(2));
    configuration->setLEDEnable(fields.at(3) == "1");
    configuration->setRS232BaudRate(fields.at(4));
    configuration->setNetwork(fields.at(5));
    configuration->setLocation(fields.at(6));
    configuration->setStation(fields.at(7));
    configuration->setADCEntry(fields.at(8));
    configuration->setBDFChannel(fields.at(9));
    configuration->setAutoname(fields.at(10));
    configuration->endUpdate();
    return false;
}

bool processFlashPacket(QList<QByteArray> fields, VR7FlashStr* flashStr)
{
    if (fields.size() != 10 || !flashStr)
        return true;
    // Only the field count was checked: toShort() and toInt() give 0 for text they cannot read, so
    // a stored 0 may also stand for an unreadable field.
    flashStr->SeedNumber = fields.at(0).toShort() != 0;
    flashStr->SLSeqNumber = text(fields.at(1));
    flashStr->currBlockNumber = fields.at(2).toInt();
    flashStr->currPageNumber = fields.at(3).toInt();
    flashStr->erasingErrorNumber = fields.at(4).toInt();
    flashStr->progErrorNumber = fields.at(5).toInt();
    flashStr->readErrorNumber = fields.at(6).toInt();
    flashStr->currReadingPage = fields.at(7).toInt();
    flashStr->seqNumberRequired = text(fields.at(8));
    flashStr->counter = text(fields.at(9));
    return false;
}

bool processPPSPacket(QList<QByteArray> fields, VR7PPSStr* ppsStr)
{
    if (!ppsStr)
        return true;
    // The short form is a single text; the figures of an earlier full answer stay in the record
    // beside it.
    if (fields.size() == 1) {
        ppsStr->ppsInfo = text(fields.at(0));
        return false;
    }
    if (fields.size() != 16)
        return true;
    // The time and date of the board's last status are the device's time: an answer whose
    // time does not read tells none, and leaves what was told before as it was.
    bool allRead = true;
    // Gathers any failed reading in allRead, so that one test after the five calls decides before
    // the record is written.
    const auto number = [&fields, &allRead](int index) {
        bool read = false;
        const uint value = fields.at(index).toUInt(&read);
        allRead = allRead && read;
        return value;
    };
    const uint hour = number(1);
    const uint day = number(2);
    const uint month = number(3);
    const uint year = number(4);
    const uint satellites = number(10);
    // The hour field packs the time as hhmmss: 123456 splits into 12, 34 and 56. The record keeps
    // the packed number.
    if (!allRead
        || !QTime::isValid(static_cast<int>(hour / 10000), static_cast<int>(hour / 100 % 100),
                           static_cast<int>(hour % 100))
        || !QDate::isValid(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)))
        return true;
    ppsStr->ppsInfo = QStringLiteral("INFO");
    ppsStr->firmVersion = text(fields.at(0));
    ppsStr->hour = hour;
    ppsStr->day = day;
    ppsStr->month = month;
    ppsStr->year = year;
    ppsStr->field6 = text(fields.at(5));
    ppsStr->field7 = text(fields.at(6));
    ppsStr->dUTCandTrimble = text(fields.at(7));
    ppsStr->field9 = text(fields.at(8));
    ppsStr->field10 = text(fields.at(9));
    ppsStr->satellites = satellites;
    ppsStr->field12 = text(fields.at(11));
    ppsStr->field13 = text(fields.at(12));
    ppsStr->field14 = text(fields.at(13));
    ppsStr->dephasage1 = text(fields.at(14));
    ppsStr->dephasage2 = text(fields.at(15));
    return false;
}

const char* deltaUTCGPSSourceText(const QString& value)
{
    static const char* const texts[] = {QT_TRANSLATE_NOOP("VR7FrameManager", "Inconnu"),
                                        QT_TRANSLATE_NOOP("VR7FrameManager", "Invalide"),
                                        QT_TRANSLATE_NOOP("VR7FrameManager", "Valide"), "####"};
    // Bits 6 and 7 decide: 64 gives "Invalide", 128 "Valide" and 192 "####".
    return bitPairText(value, 0xC0, 6, texts);
}

QString getDeltaUTCGPS(QString value)
{
    return QCoreApplication::translate("VR7FrameManager", deltaUTCGPSSourceText(value));
}

const char* trimbleSourceText(const QString& value)
{
    static const char* const texts[] = {QT_TRANSLATE_NOOP("VR7FrameManager", "Inconnu"), "Lassen-iQ", "C2626",
                                        "####"};
    // Bits 8 and 9 decide: 256 gives "Lassen-iQ" and 512 "C2626".
    return bitPairText(value, 0x300, 8, texts);
}

QString getTrimbleSyntax(QString value)
{
    return QCoreApplication::translate("VR7FrameManager", trimbleSourceText(value));
}

double getDephasageNanoseconds(int field16, double field17)
{
    // The division is in floating point, as 0.15 is a double: 3 and 0.0 give 20, 1 and 0.0 about
    // 6.67.
    return field17 * 1e12 + field16 / 0.15;
}

QString getDephasageSyntax(int field16, double field17)
{
    return QString::number(getDephasageNanoseconds(field16, field17), 'g', 6) + QStringLiteral(" ns");
}
