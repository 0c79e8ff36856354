#include "io/mseed/WriterMSeed.h"

#include "io/LinkFollowRule.h"
#include "io/WriteFailureCause.h"
#include "io/mseed/LeapSecondDating.h"
#include "log/LoggerFactory.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    int error = 0;
    const LeapSecondDating* dating = nullptr;
};

// Each record is written whole and at once (the stream is unbuffered), so a shared file stays
// a sequence of whole records and nothing complete waits in a buffer. A record the disk cut
// short is taken back, and the rest of the packet is not tried: every later record then still
// starts on a record boundary.
void writeRecord(char* record, int length, void* handlerData)
{
    auto* output = static_cast<RecordOutput*>(handlerData);
    if (output->error != 0)
        return;
    // The library dates no leap second: each record is dated as the device dated its samples.
    output->dating->dateRecord(record);
    const int descriptor = fileno(output->file);
    struct stat before = {};
    if (fstat(descriptor, &before) == 0 && std::fwrite(record, size_t(length), 1, output->file) == 1)
        return;
    output->error = errno != 0 ? errno : EIO;
    std::clearerr(output->file);
    if (ftruncate(descriptor, before.st_size) != 0)
        output->error = errno;
    ms_log(2, "Error writing to output file\n");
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
    // Opened for reading too, so that what a vanished file held can be carried over.
    bool open(bool truncate)
    {
        // A link another account planted where the file goes is not followed.
        const int descriptor =
            LinkFollowRule::open(m_fileName, O_RDWR | O_CREAT | (truncate ? O_TRUNC : O_APPEND));
        ofp = descriptor >= 0 ? ::fdopen(descriptor, truncate ? "w+b" : "a+b") : nullptr;
        if (descriptor >= 0 && !ofp) {
            const int error = errno;
            ::close(descriptor);
            errno = error;
        }
        m_written = false;
        if (!ofp) {
            m_error = WriteFailureCause::ofOpening(m_fileName, errno);
            HALVOREN_LOG(m_logger, m_failing ? LogLevels::Debug : LogLevels::Error,
                         WriterMSeed::tr("Échec de l'ouverture du fichier %1 en écriture").arg(m_fileName));
            m_failing = true;
            return false;
        }
        std::setvbuf(ofp, nullptr, _IONBF, 0);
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

    // Whether the path no longer reaches the open file (its folder removed): the stream would go
    // on writing into a file nobody can reach. A folder the system refuses to look into still
    // holds it.
    bool pathLost() const
    {
        struct stat open = {};
        struct stat named = {};
        if (fstat(fileno(ofp), &open) != 0)
            return false;
        if (stat(QFile::encodeName(m_fileName).constData(), &named) != 0)
            return errno == ENOENT || errno == ENOTDIR;
        return open.st_dev != named.st_dev || open.st_ino != named.st_ino;
    }

    // Makes the file again at its path, with its folders. A file already there again was made
    // by another writer of the same file (channels starting in the same second share one),
    // which carried over what the shared file held: this one only appends to it.
    bool reopenVanishedFile()
    {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     WriterMSeed::tr("Le fichier %1 n'existe plus à son emplacement : il est recréé avec ses dossiers et "
                                     "les données qu'il contenait")
                         .arg(m_fileName));
        FILE* vanished = ofp;
        ofp = nullptr;
        const bool carryOver = !QFileInfo::exists(m_fileName);
        const bool reopened = WriteFailureCause::makeFolderOf(m_fileName, &m_error) && open(false);
        std::rewind(vanished);
        char buffer[1 << 16];
        size_t count = 0;
        while (reopened && carryOver && (count = std::fread(buffer, 1, sizeof(buffer), vanished)) > 0) {
            if (std::fwrite(buffer, 1, count, ofp) != count) {
                HALVOREN_LOG(m_logger, LogLevels::Error,
                             WriterMSeed::tr("Les données du fichier %1 n'ont pu être toutes recopiées").arg(m_fileName));
                break;
            }
        }
        std::fclose(vanished);
        return reopened;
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
    // Whether the last write failed: a run of failures is logged once.
    bool m_failing = false;
    QString m_error;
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
    return d->open(d->m_overWrite);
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
        d->open(true);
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
    if (d->pathLost() && !d->reopenVanishedFile())
        return false;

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

    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Écriture du paquet de samplecnt %1, de numsamples %2").arg(n).arg(n));
    const LeapSecondDating dating(packet);
    RecordOutput output{d->ofp, 0, &dating};
    int records = -1;
    if (n > 0) {
        records = mst_pack(trace, &writeRecord, &output, RecordLength, Float64Encoding, BigEndian, nullptr, 1, -1,
                           nullptr);
    }
    mst_free(&trace);

    if (records < 0 || output.error != 0) {
        d->m_error = output.error != 0 ? WriteFailureCause::ofWriting(output.error)
                                       : tr("Erreur d'écriture du paquet miniSEED");
        HALVOREN_LOG(d->m_logger, d->m_failing ? LogLevels::Debug : LogLevels::Error,
                     tr("Erreur d'écriture du paquet miniSEED"));
        d->m_failing = true;
        return false;
    }
    d->m_failing = false;
    d->m_written = true;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Écriture du fichier %1 pour le packet %2 de taille %3 d'identifiant "
                                "(%4,%5,%6,%7). Code Retour: %8")
                     .arg(d->m_fileName)
                     .arg(packet.nodeId)
                     .arg(n)
                     .arg(d->m_networkName, d->m_locationName, d->m_stationName, d->m_channelName)
                     .arg(records));
    return true;
}

QString WriterMSeed::errorString() const
{
    return d->m_error;
}
