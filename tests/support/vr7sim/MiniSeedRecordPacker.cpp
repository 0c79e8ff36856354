/*
 * Builds records with libmseed and then adjusts the bytes to the VR7's layout. Both pack functions
 * go through pack(), which fills a libmseed record, collects the output through keepRecord() and
 * accepts exactly one record. The check byte comes last, because it covers every other byte, the
 * header fields changed after packing included. An empty array means failure throughout.
 */
#include "MiniSeedRecordPacker.h"

#include <QList>

#include <libmseed.h>

#include <cstring>

namespace {

void keepRecord(char* record, int length, void* handlerData)
{
    // Copies the bytes, since the buffer belongs to libmseed and does not outlive the packing.
    static_cast<QList<QByteArray>*>(handlerData)->append(QByteArray(record, length));
}

void copyCode(char* target, const QByteArray& code)
{
    // Copies at most ten characters and always ends them with a zero, which fills libmseed's
    // 11-byte code fields at most.
    qstrncpy(target, code.constData(), 11);
}

// One record from libmseed, or empty when the samples needed more than one.
QByteArray pack(const MiniSeedRecordHeader& header, void* samples, int64_t count, char sampleType, int8_t encoding)
{
    MSRecord* msr = msr_init(nullptr);
    copyCode(msr->network, header.network);
    copyCode(msr->station, header.station);
    copyCode(msr->location, header.location);
    copyCode(msr->channel, header.channel);
    msr->dataquality = 'D';
    msr->reclen = MiniSeedRecordPacker::RecordLength;
    msr->encoding = encoding;
    // Big-endian, which readBigEndian16() relies on when it reads the header back.
    msr->byteorder = 1;
    msr->starttime = header.startTimeUs;
    msr->samprate = header.sampleRate;
    msr->sequence_number = header.sequenceNumber;
    msr->datasamples = samples;
    msr->numsamples = count;
    msr->sampletype = sampleType;

    QList<QByteArray> records;
    int64_t packed = 0;
    const int recordCount = msr_pack(msr, &keepRecord, &records, &packed, 1, 0);
    // Without this, msr_free() would free the caller's buffer.
    msr->datasamples = nullptr; // ours, not libmseed's
    msr_free(&msr);
    if (recordCount != 1 || packed != count || records.size() != 1)
        return QByteArray();
    QByteArray record = records.first();
    // The library dates no leap second: second 59 becomes 60 in the header's start time.
    const int secondOffset = 26;
    if (header.inLeapSecond && record.at(secondOffset) == 59)
        record[secondOffset] = 60;
    return record;
}

quint16 readBigEndian16(const QByteArray& record, int offset)
{
    return static_cast<quint16>((static_cast<unsigned char>(record.at(offset)) << 8)
                                | static_cast<unsigned char>(record.at(offset + 1)));
}

} // namespace

QByteArray MiniSeedRecordPacker::packIntegers(const MiniSeedRecordHeader& header, const QVector<qint32>& samples)
{
    QVector<qint32> copy = samples;
    QByteArray record = pack(header, copy.data(), copy.size(), 'i', DE_STEIM2);
    // Bytes 44 and 45 hold the offset of the data; a record whose samples start elsewhere than
    // byte 64 is refused.
    if (record.isEmpty() || readBigEndian16(record, 44) != DataOffset)
        return QByteArray();
    setCheckByte(record);
    return record;
}

QByteArray MiniSeedRecordPacker::packText(const MiniSeedRecordHeader& header, const QByteArray& text)
{
    if (text.size() > MaxTextLength)
        return QByteArray();
    QByteArray copy = text;
    QByteArray record = pack(header, copy.data(), copy.size(), 'a', DE_ASCII);
    if (record.isEmpty())
        return QByteArray();
    // libmseed starts text right after the blockettes; the VR7 keeps bytes 56 to 63 free
    // for its check byte, so the text moves to byte 64.
    const int packedOffset = readBigEndian16(record, 44);
    // With a packed offset of 56 and 10 characters of text: 56 header bytes, 8 zeros, the text up
    // to byte 74, then 438 zeros to reach 512.
    QByteArray moved = record.left(packedOffset);
    moved.append(QByteArray(DataOffset - packedOffset, '\0'));
    moved.append(record.mid(packedOffset, text.size()));
    moved.append(QByteArray(RecordLength - moved.size(), '\0'));
    moved[44] = static_cast<char>(DataOffset >> 8);
    moved[45] = static_cast<char>(DataOffset & 0xFF);
    setCheckByte(moved);
    return moved;
}

unsigned char MiniSeedRecordPacker::checkByte(const QByteArray& record)
{
    unsigned char value = 0;
    for (int i = 0; i < record.size(); ++i) {
        // Leaving the byte out equals counting it as 0, so the result is the same before and after
        // setCheckByte().
        if (i != CheckByteOffset)
            value ^= static_cast<unsigned char>(record.at(i));
    }
    return value;
}

void MiniSeedRecordPacker::setCheckByte(QByteArray& record)
{
    record[CheckByteOffset] = static_cast<char>(checkByte(record));
}
