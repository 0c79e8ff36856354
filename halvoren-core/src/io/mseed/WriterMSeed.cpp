#include "io/mseed/WriterMSeed.h"

#include "log/LoggerFactory.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <libmseed.h>

using namespace Halvoren::Core::Log;

namespace {
constexpr int RecordLength = 4096;
constexpr flag Float64Encoding = DE_FLOAT64;
constexpr flag BigEndian = 1;
// The trace's code fields hold 10 characters and their NUL.
constexpr int CodeLength = 10;

struct RecordOutput
{
    FILE* file = nullptr;
    bool failed = false;
};

// Each record is written whole and flushed, so a shared file stays a sequence of whole
// records and nothing complete waits in a buffer.
void writeRecord(char* record, int length, void* handlerData)
{
    auto* output = static_cast<RecordOutput*>(handlerData);
    if (std::fwrite(record, size_t(length), 1, output->file) != 1 || std::fflush(output->file) != 0) {
        output->failed = true;
        ms_log(2, "Error writing to output file\n");
    }
}

void copyCode(char* field, const QString& code)
{
    const QByteArray bytes = code.toLatin1().left(CodeLength);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    field[bytes.size()] = '\0';
}
}

class WriterMSeedPrivate
{
public:
    bool open(const char* mode)
    {
        ofp = std::fopen(QFile::encodeName(m_fileName).constData(), mode);
        m_written = false;
        if (!ofp) {
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         WriterMSeed::tr("Echec de l'ouverture du fichier %1 en écriture").arg(m_fileName));
            return false;
        }
        return true;
    }

    void close()
    {
        if (!ofp)
            return;
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Fermeture du fichier précédent de sortie"));
        std::fclose(ofp);
        ofp = nullptr;
    }

    QString m_fileName;
    QString m_networkName;
    QString m_locationName;
    QString m_channelName;
    QString m_stationName;
    DataPacket m_packet;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("WriterMSeed"));
    bool m_overWrite = false;
    // Whether a record went to the current file, which overwrite must then keep.
    bool m_written = false;
    FILE* ofp = nullptr;
};

WriterMSeed::WriterMSeed(QObject* parent)
    : QObject(parent)
    , d(new WriterMSeedPrivate)
{
}

WriterMSeed::~WriterMSeed()
{
    d->close();
}

bool WriterMSeed::setFileName(QString fileName)
{
    if (fileName == d->m_fileName && d->ofp)
        return true;
    d->m_fileName = fileName;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Changement du fichier de sortie : %1").arg(fileName));
    d->close();
    return d->open(d->m_overWrite ? "wb" : "ab");
}

QString WriterMSeed::getFileName() const
{
    return d->m_fileName;
}

bool WriterMSeed::isOpen() const
{
    return d->ofp != nullptr;
}

void WriterMSeed::enableOverWrite(bool overWrite)
{
    d->m_overWrite = overWrite;
    if (overWrite && d->ofp && !d->m_written) {
        d->close();
        d->open("wb");
    }
}

void WriterMSeed::setNetwork(QString network)
{
    d->m_networkName = network;
}

void WriterMSeed::setLocation(QString location)
{
    d->m_locationName = location;
}

void WriterMSeed::setStation(QString station)
{
    d->m_stationName = station;
}

void WriterMSeed::setChannel(QString channel)
{
    d->m_channelName = channel;
}

void WriterMSeed::setDataPacket(DataPacket packet)
{
    d->m_packet = packet;
}

bool WriterMSeed::write()
{
    const DataPacket& packet = d->m_packet;
    const int n = packet.values.size();
    if (!d->ofp) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'écrire le paquet d'identifiant %1 : le fichier %2 n'est pas ouvert")
                         .arg(packet.nodeId)
                         .arg(d->m_fileName));
        return false;
    }

    MSTrace* trace = mst_init(nullptr);
    copyCode(trace->network, d->m_networkName);
    copyCode(trace->station, d->m_stationName);
    copyCode(trace->location, d->m_locationName);
    copyCode(trace->channel, d->m_channelName);
    trace->starttime = hptime_t(packet.timestamp * 1000.0);
    trace->endtime = hptime_t((packet.timestamp + (n - 1) * 1000.0 / packet.frequency) * 1000.0);
    trace->samprate = packet.frequency;
    trace->sampletype = 'd';
    trace->samplecnt = n;
    trace->numsamples = n;
    if (n > 0) {
        // The library frees the samples with the trace.
        trace->datasamples = std::malloc(sizeof(double) * size_t(n));
        std::memcpy(trace->datasamples, packet.values.constData(), sizeof(double) * size_t(n));
    }

    if (d->m_logger->isLevelEnabled(LogLevels::Debug)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Ecriture du paquet de samplecnt %1, de numsamples %2").arg(n).arg(n));
    }
    RecordOutput output{d->ofp, false};
    int records = -1;
    if (n > 0) {
        records = mst_pack(trace, &writeRecord, &output, RecordLength, Float64Encoding, BigEndian, nullptr, 1, -1,
                           nullptr);
    }
    mst_free(&trace);

    if (records < 0 || output.failed) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Erreur d'écriture du paquet miniSEED"));
        return false;
    }
    d->m_written = true;
    if (d->m_logger->isLevelEnabled(LogLevels::Debug)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Ecriture du fichier %1 pour le packet %2 de taille %3 d'identifiant "
                                    "(%4,%5,%6,%7). Code Retour: %8")
                         .arg(d->m_fileName)
                         .arg(packet.nodeId)
                         .arg(n)
                         .arg(d->m_networkName, d->m_locationName, d->m_stationName, d->m_channelName)
                         .arg(records));
    }
    return true;
}
