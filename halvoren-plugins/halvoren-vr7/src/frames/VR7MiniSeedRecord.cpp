#include "frames/VR7MiniSeedRecord.h"

#include <libmseed.h>

#include <cstdint>
#include <cstring>

VR7MiniSeedRecord::VR7MiniSeedRecord() = default;

VR7MiniSeedRecord::~VR7MiniSeedRecord()
{
    msr_free(&m_record);
}

int VR7MiniSeedRecord::parse(const char* data, int size, int recordLength)
{
    // The library only reads the record, its prototype is not const.
    const int result = msr_parse(const_cast<char*>(data), size, &m_record, recordLength, 1, 0);
    if (result == MS_NOERROR)
        return MS_NOERROR;
    // A positive result asks for more bytes than the record has: it is cut short.
    return result > 0 ? MS_WRONGLENGTH : result;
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
        std::memcpy(key.data(), m_record->network, 11);
        std::memcpy(key.data() + 11, m_record->station, 11);
        std::memcpy(key.data() + 22, m_record->location, 11);
        std::memcpy(key.data() + 33, m_record->channel, 11);
    }
    return key;
}

qint64 VR7MiniSeedRecord::startTimeUs() const
{
    return m_record ? m_record->starttime : 0;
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
