#include "frames/VR7MiniSeedRecord.h"

#include <QHash>
#include <QtEndian>

#include <libmseed.h>

#include <cstdint>
#include <cstring>

namespace {

// The fixed section of a record's header, which the data cannot overlap.
const int FixedHeaderSize = 48;
const int SteimFrameSize = 64;
// A Steim frame holds at most 15 data words of 4 (Steim-1) or 7 (Steim-2) differences.
const qint64 MostSteim1SamplesPerFrame = 60;
const qint64 MostSteim2SamplesPerFrame = 105;

qint64 steimBytes(qint64 count, qint64 mostSamplesPerFrame)
{
    return (count + mostSamplesPerFrame - 1) / mostSamplesPerFrame * SteimFrameSize;
}

bool isSeedCodeCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Left-justified letters and digits, then spaces only.
bool isSeedCode(const char* field, int length, bool mayBeBlank)
{
    int used = 0;
    while (used < length && isSeedCodeCharacter(field[used]))
        ++used;
    for (int i = used; i < length; ++i) {
        if (field[i] != ' ')
            return false;
    }
    return used > 0 || mayBeBlank;
}

} // namespace

VR7MiniSeedRecord::VR7MiniSeedRecord() = default;

VR7MiniSeedRecord::~VR7MiniSeedRecord()
{
    msr_free(&m_record);
}

int VR7MiniSeedRecord::parse(const char* data, int size, int recordLength)
{
    // The library only reads the record, its prototype is not const.
    char* record = const_cast<char*>(data);
    // The header alone first: the library copies the samples the header announces without
    // bounding them by the record, so the announcement is checked before any decoding.
    m_integrity = Integrity::Intact;
    int result = msr_parse(record, size, &m_record, recordLength, 0, 0);
    if (result == MS_NOERROR) {
        if (!payloadFitsRecord(size))
            return MS_WRONGLENGTH;
        // A parse that fails releases the record structure: its encoding is read first.
        const bool steim = isSteimCompressed();
        result = unpackSamples(record, size, recordLength);
        // The library only prints that the check failed, and hands the samples over when
        // their count is right.
        if (steim && result != MS_NOERROR)
            m_integrity = Integrity::SteimDecodingFailed;
        else if (steim && !steimSamplesEndOnTheirConstant(record))
            m_integrity = Integrity::SteimConstantMismatch;
    }
    if (result == MS_NOERROR)
        return MS_NOERROR;
    // A positive result asks for more bytes than the record has: it is cut short.
    return result > 0 ? MS_WRONGLENGTH : result;
}

int VR7MiniSeedRecord::unpackSamples(char* record, int size, int recordLength)
{
    if (m_record->samplecnt <= 0)
        return MS_NOERROR; // the header pass left no samples, as a full parse would
    // The samples are unpacked from the header already parsed rather than by parsing the
    // record again. The data's byte order is the one its blockette 1000 names, unless the
    // process imposes one; without that blockette the library's own rules apply.
    if (!m_record->Blkt1000 || unpackdatabyteorder >= 0)
        return msr_parse(record, size, &m_record, recordLength, 1, 0);
    const bool swap = samplesAreBigEndian() != (ms_bigendianhost() != 0);
    const int count = msr_unpack_data(m_record, swap, 0);
    if (count < 0)
        return count;
    m_record->numsamples = count;
    return MS_NOERROR;
}

bool VR7MiniSeedRecord::samplesAreBigEndian() const
{
    const int order = unpackdatabyteorder >= 0 ? unpackdatabyteorder : m_record->byteorder;
    return order < 0 ? ms_bigendianhost() != 0 : order > 0;
}

bool VR7MiniSeedRecord::isSteimCompressed() const
{
    return m_record->encoding == DE_STEIM1 || m_record->encoding == DE_STEIM2;
}

bool VR7MiniSeedRecord::steimSamplesEndOnTheirConstant(const char* record) const
{
    if (m_record->sampletype != 'i' || decodedSampleCount() <= 0)
        return true; // nothing decoded that the constant could vouch for
    // The first frame holds a word of nibbles, the forward-integration constant (the first
    // sample), then the reverse-integration constant; payloadFitsRecord() kept that frame
    // inside the record.
    const uchar* constant = reinterpret_cast<const uchar*>(record) + m_record->fsdh->data_offset + 8;
    const qint32 reverseIntegrationConstant =
        samplesAreBigEndian() ? qFromBigEndian<qint32>(constant) : qFromLittleEndian<qint32>(constant);
    const qint32 lastSample = static_cast<const int32_t*>(m_record->datasamples)[decodedSampleCount() - 1];
    return lastSample == reverseIntegrationConstant;
}

QString VR7MiniSeedRecord::errorText(int code)
{
    switch (code) {
    case MS_GENERROR:
        return tr("erreur générique non spécifiée");
    case MS_NOTSEED:
        return tr("données de type non SEED");
    case MS_WRONGLENGTH:
        return tr("taille des données non valide");
    case MS_OUTOFRANGE:
        return tr("taille de la données SEED non valide");
    case MS_UNKNOWNFORMAT:
        return tr("format d'encodage inconnu");
    case MS_STBADCOMPFLAG:
        return tr("flag de compression steim non valide");
    default:
        return tr("erreur inconnue");
    }
}

int VR7MiniSeedRecord::recordLength() const
{
    return m_record ? m_record->reclen : 0;
}

QString VR7MiniSeedRecord::network() const
{
    return m_record ? QString::fromLatin1(m_record->network) : QString();
}

QString VR7MiniSeedRecord::station() const
{
    return m_record ? QString::fromLatin1(m_record->station) : QString();
}

QString VR7MiniSeedRecord::location() const
{
    return m_record ? QString::fromLatin1(m_record->location) : QString();
}

QString VR7MiniSeedRecord::channel() const
{
    return m_record ? QString::fromLatin1(m_record->channel) : QString();
}

VR7MiniSeedRecord::SourceKey VR7MiniSeedRecord::sourceKey() const
{
    SourceKey key{};
    if (m_record) {
        std::memcpy(key.codes.data(), m_record->network, 11);
        std::memcpy(key.codes.data() + 11, m_record->station, 11);
        std::memcpy(key.codes.data() + 22, m_record->location, 11);
        std::memcpy(key.codes.data() + 33, m_record->channel, 11);
    }
    return key;
}

bool VR7MiniSeedRecord::hasSeedCodes() const
{
    if (!m_record || !m_record->fsdh)
        return false;
    const fsdh_s& header = *m_record->fsdh;
    return isSeedCode(header.network, sizeof(header.network), false)
           && isSeedCode(header.station, sizeof(header.station), false)
           && isSeedCode(header.location, sizeof(header.location), true)
           && isSeedCode(header.channel, sizeof(header.channel), false);
}

bool VR7MiniSeedRecord::payloadFitsRecord(int size) const
{
    const qint64 count = m_record->samplecnt;
    if (count <= 0)
        return true; // nothing to decode
    if (!m_record->fsdh)
        return false;
    const int length = qMin(m_record->reclen, size);
    const int offset = m_record->fsdh->data_offset;
    if (offset < FixedHeaderSize || offset >= length)
        return false;
    qint64 needed = 0;
    switch (m_record->encoding) {
    case DE_ASCII:
        needed = count;
        break;
    case DE_INT16:
    case DE_GEOSCOPE163:
    case DE_GEOSCOPE164:
    case DE_CDSN:
    case DE_SRO:
    case DE_DWWSSN:
        needed = 2 * count;
        break;
    case DE_GEOSCOPE24:
        needed = 3 * count;
        break;
    case DE_INT32:
    case DE_FLOAT32:
        needed = 4 * count;
        break;
    case DE_FLOAT64:
        needed = 8 * count;
        break;
    case DE_STEIM1:
        needed = steimBytes(count, MostSteim1SamplesPerFrame);
        break;
    case DE_STEIM2:
        needed = steimBytes(count, MostSteim2SamplesPerFrame);
        break;
    default:
        return true; // the library refuses an encoding it does not know, without decoding
    }
    return needed <= length - offset;
}

qint64 VR7MiniSeedRecord::startTimeUs() const
{
    return m_record ? m_record->starttime : 0;
}

qint64 VR7MiniSeedRecord::lastSampleTimeUs() const
{
    if (!m_record)
        return 0;
    // The library shortens a record by the leap second its header flags; a record dated in
    // the leap second holds it as well, flagged or not.
    const hptime_t end = msr_endtime(m_record);
    return startsInLeapSecond() && !isFlaggedLeapSecond() ? end - HPTMODULUS : end;
}

bool VR7MiniSeedRecord::holdsLeapSecond() const
{
    return isFlaggedLeapSecond() || startsInLeapSecond();
}

bool VR7MiniSeedRecord::isFlaggedLeapSecond() const
{
    // Activity flag bit 4: a positive leap second happened during the record.
    return m_record && m_record->fsdh && (m_record->fsdh->act_flags & 0x10) != 0;
}

bool VR7MiniSeedRecord::startsInLeapSecond() const
{
    return m_record && m_record->fsdh && m_record->fsdh->start_time.sec == 60;
}

double VR7MiniSeedRecord::sampleRate() const
{
    return m_record ? m_record->samprate : 0.0;
}

int VR7MiniSeedRecord::sequenceNumber() const
{
    return m_record ? m_record->sequence_number : 0;
}

qint64 VR7MiniSeedRecord::headerSampleCount() const
{
    return m_record ? m_record->samplecnt : 0;
}

qint64 VR7MiniSeedRecord::decodedSampleCount() const
{
    return m_record && m_record->datasamples ? m_record->numsamples : 0;
}

char VR7MiniSeedRecord::sampleType() const
{
    return m_record ? m_record->sampletype : '\0';
}

VR7MiniSeedRecord::Integrity VR7MiniSeedRecord::integrity() const
{
    return m_integrity;
}

bool VR7MiniSeedRecord::passesIntegrityCheck() const
{
    return m_integrity == Integrity::Intact;
}

bool VR7MiniSeedRecord::hasDecodedSamples() const
{
    const char type = sampleType();
    return decodedSampleCount() > 0 && (type == 'i' || type == 'f' || type == 'd' || type == 'a');
}

QVector<double> VR7MiniSeedRecord::values() const
{
    const int count = static_cast<int>(decodedSampleCount());
    QVector<double> values(count);
    if (count == 0)
        return values;
    const void* samples = m_record->datasamples;
    double* out = values.data();
    switch (m_record->sampletype) {
    case 'i':
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<const int32_t*>(samples)[i];
        break;
    case 'f':
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<const float*>(samples)[i];
        break;
    case 'd':
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<const double*>(samples)[i];
        break;
    case 'a':
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<const int8_t*>(samples)[i];
        break;
    default:
        return QVector<double>();
    }
    return values;
}

QByteArray VR7MiniSeedRecord::text() const
{
    if (sampleType() != 'a')
        return QByteArray();
    return QByteArray(static_cast<const char*>(m_record->datasamples), static_cast<int>(decodedSampleCount()));
}

uint qHash(const VR7MiniSeedRecord::SourceKey& key, uint seed)
{
    return qHashBits(key.codes.data(), key.codes.size(), seed);
}
