/*
 * Packs blocks of samples into miniSEED records with libmseed and appends them to a file. open
 * comes first, then setCodes, then one write per packet; msr_pack hands each finished record to
 * writeRecord. That callback cannot return a failure, so it sets m_writeFailed, which makes this
 * write, later ones with samples and close answer false until the next open.
 */
#include "validation/ValidationMSeedFile.h"

#include <libmseed.h>

#include <cmath>
#include <cstring>

namespace
{
const int RecordLength = 4096;

void copyCode(char (&target)[11], const QByteArray& code)
{
    std::strncpy(target, code.left(10).constData(), 10);
    // strncpy adds no terminator when the code fills all ten characters.
    target[10] = '\0';
}
}

bool ValidationMSeedFile::open(const QString& fileName)
{
    m_file.setFileName(fileName);
    m_writeFailed = false;
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void ValidationMSeedFile::setCodes(const QString& network, const QString& station, const QString& location,
                                   const QString& channel)
{
    m_network = network.toLatin1();
    m_station = station.toLatin1();
    m_location = location.toLatin1();
    m_channel = channel.toLatin1();
}

bool ValidationMSeedFile::write(const DataPacket& packet)
{
    if (packet.values.isEmpty())
        return true;
    if (!m_file.isOpen())
        return false;

    MSRecord* record = msr_init(nullptr);
    if (!record)
        return false;
    copyCode(record->network, m_network);
    copyCode(record->station, m_station);
    copyCode(record->location, m_location);
    copyCode(record->channel, m_channel);
    record->dataquality = 'D';
    // libmseed counts time in microseconds, so a timestamp of 1.5 milliseconds becomes 1500.
    record->starttime = static_cast<hptime_t>(std::trunc(packet.timestamp * 1000.0));
    record->samprate = packet.frequency;
    record->reclen = RecordLength;
    record->encoding = DE_FLOAT64;
    record->byteorder = 1;
    // libmseed reads the samples in place; it does not change them.
    QVector<double> samples = packet.values;
    record->datasamples = samples.data();
    record->numsamples = samples.size();
    record->sampletype = 'd';

    int64_t packedSamples = 0;
    // The 1 asks for a flush: the last record is packed even if not full, and no sample waits for
    // the next packet.
    const int packedRecords = msr_pack(record, &ValidationMSeedFile::writeRecord, this, &packedSamples, 1, 0);
    // The vector owns the samples; msr_free would free them too.
    record->datasamples = nullptr;
    msr_free(&record);
    return packedRecords >= 0 && packedSamples == samples.size() && !m_writeFailed;
}

void ValidationMSeedFile::writeRecord(char* record, int length, void* handlerData)
{
    auto* self = static_cast<ValidationMSeedFile*>(handlerData);
    if (self->m_file.write(record, length) != length)
        self->m_writeFailed = true;
}

bool ValidationMSeedFile::close()
{
    if (!m_file.isOpen())
        return false;
    // QFile buffers its writes, so a full disk may show only at this flush.
    const bool flushed = m_file.flush();
    m_file.close();
    return flushed && !m_writeFailed && m_file.error() == QFileDevice::NoError;
}

QString ValidationMSeedFile::errorString() const
{
    return m_file.errorString();
}
