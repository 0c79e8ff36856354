/*
 * Builds synthetic miniSEED records in memory and frames them as a SeedLink byte stream. libmseed
 * packs the generated samples and hands each finished record to a callback that collects it; the
 * check bytes are set afterwards.
 */
#include "SeedLinkRecords.h"

#include "MiniSeedRecordPacker.h"

#include <QVector>

#include <libmseed.h>

namespace SeedLinkRecords {

namespace {

void keepRecord(char* record, int length, void* records)
{
    // Copies the bytes, because libmseed reuses its record buffer.
    static_cast<QList<QByteArray>*>(records)->append(QByteArray(record, length));
}

} // namespace

QList<QByteArray> pressureRecords(int count, const std::function<qint32(int)>& sample)
{
    // 1000 samples per record is more than one can hold: 512 bytes are 128 words of at most 7
    // differences, 896 in all. Packing thus yields surplus records, cut off below.
    QVector<qint32> samples(count * 1000);
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = sample(i);
    MSRecord* msr = msr_init(nullptr);
    qstrncpy(msr->network, "NX", sizeof(msr->network));
    qstrncpy(msr->station, "SX", sizeof(msr->station));
    qstrncpy(msr->location, "LX", sizeof(msr->location));
    qstrncpy(msr->channel, "BDF", sizeof(msr->channel));
    msr->dataquality = 'D';
    msr->reclen = RecordLength;
    msr->encoding = DE_STEIM2;
    msr->byteorder = 1;
    msr->starttime = 1401616800000000LL;
    msr->samprate = 100.0;
    msr->datasamples = samples.data();
    msr->numsamples = samples.size();
    msr->sampletype = 'i';
    QList<QByteArray> records;
    int64_t packed = 0;
    msr_pack(msr, &keepRecord, &records, &packed, 1, 0);
    // msr_free() would otherwise free the vector's memory.
    msr->datasamples = nullptr;
    msr_free(&msr);
    records = records.mid(0, count);
    for (QByteArray& record : records)
        MiniSeedRecordPacker::setCheckByte(record);
    return records;
}

QByteArray stream(const QList<QByteArray>& records)
{
    QByteArray stream;
    stream.reserve(records.size() * PacketLength);
    for (int i = 0; i < records.size(); ++i)
        stream += "SL" + QByteArray::number(i + 1, 16).toUpper().rightJustified(6, '0') + records.at(i);
    return stream;
}

} // namespace SeedLinkRecords
