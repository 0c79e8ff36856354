#include "io/packet/IOPackets.h"

#include "io/LinkFollowRule.h"
#include "io/WorkingFileLock.h"
#include "io/WriteFailureCause.h"
#include "log/LoggerFactory.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Halvoren::Core::Log;

namespace {
constexpr quint32 NullText = 0xFFFFFFFF;
}

class IOPacketsPrivate
{
public:
    // Reads one record; false when the file holds no whole record from here (a record cut
    // short, or counts that run past the end of the file).
    bool readRecord(QDataStream& stream, DataPacket& packet)
    {
        quint32 unitBytes = 0;
        stream >> packet.nodeId >> packet.frequency >> packet.timestamp >> unitBytes;
        if (stream.status() != QDataStream::Ok)
            return false;
        if (unitBytes == NullText) {
            packet.unit = QString();
        } else {
            if (unitBytes % 2 != 0 || unitBytes > remaining())
                return false;
            const QByteArray text = m_file.read(unitBytes);
            if (text.size() != int(unitBytes))
                return false;
            packet.unit.resize(text.size() / 2);
            for (int i = 0; i < packet.unit.size(); ++i)
                packet.unit[i] = QChar(uchar(text.at(2 * i + 1)), uchar(text.at(2 * i)));
        }
        quint32 count = 0;
        stream >> packet.sensibility >> count;
        if (stream.status() != QDataStream::Ok || quint64(count) * sizeof(double) > remaining())
            return false;
        packet.values.resize(int(count));
        for (double& value : packet.values)
            stream >> value;
        return stream.status() == QDataStream::Ok;
    }

    quint64 remaining() const { return quint64(m_file.size() - m_file.pos()); }

    // Whether the path still names the open file: once its folder is removed, writing goes on
    // into a file nobody can reach.
    bool pathNamesOpenFile() const
    {
        struct stat open = {};
        struct stat named = {};
        return fstat(m_file.handle(), &open) == 0 && stat(QFile::encodeName(m_fileName).constData(), &named) == 0
               && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    }

    // A link another account planted where the file goes is not followed.
    bool open(int flags, QIODevice::OpenMode mode)
    {
        m_file.setFileName(m_fileName);
        const int descriptor = LinkFollowRule::open(m_fileName, flags);
        if (descriptor >= 0 && m_file.open(descriptor, mode, QFileDevice::AutoCloseHandle))
            return true;
        if (descriptor >= 0)
            ::close(descriptor);
        return false;
    }

    bool openForWriting() { return open(O_RDWR | O_CREAT | O_TRUNC, QIODevice::ReadWrite | QIODevice::Unbuffered); }

    // Makes the file again at its path, with its folders, holding what the vanished one held.
    bool reopenVanishedFile()
    {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     IOPackets::tr("Le fichier temporaire %1 n'existe plus à son emplacement : il est recréé avec ses "
                                   "dossiers et les données qu'il contenait")
                         .arg(m_fileName));
        m_file.seek(0);
        const QByteArray held = m_file.readAll();
        m_file.close();
        if (!WriteFailureCause::makeFolderOf(m_fileName, &m_error))
            return false;
        // Claimed before anything is written to it, as the vanished one was.
        m_lock.take(m_fileName, true);
        errno = 0;
        if (!openForWriting()) {
            m_error = errno != 0 ? WriteFailureCause::ofOpening(errno) : m_file.errorString();
            return false;
        }
        if (m_file.write(held) != held.size()) {
            m_error = m_file.errorString();
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         IOPackets::tr("Les données du fichier temporaire %1 n'ont pu être toutes recopiées").arg(m_fileName));
        }
        return true;
    }

    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("IOPackets"));
    QString m_fileName;
    QFile m_file;
    QString m_error;
    // Held while the file is this object's, so that no recording takes it for a leftover.
    WorkingFileLock m_lock;
    bool m_heldByAnother = false;
};

IOPackets::IOPackets(QObject* parent)
    : QObject(parent)
    , d(new IOPacketsPrivate)
{
}

IOPackets::~IOPackets() = default;

void IOPackets::setFileName(QString fileName)
{
    d->m_lock.release();
    d->m_fileName = fileName;
    d->m_file.setFileName(fileName);
}

QString IOPackets::getFileName() const
{
    return d->m_fileName;
}

bool IOPackets::startWriting()
{
    // The file is locked before anything is written to it: a recording looking for leftovers
    // meanwhile finds it held, or empty and free, and then this one picks another name.
    d->m_heldByAnother = false;
    if (!d->m_lock.isHeld()) {
        const int error = d->m_lock.take(d->m_fileName, true);
        if (error == EWOULDBLOCK) {
            d->m_heldByAnother = true;
            d->m_error = tr("fichier en cours d'écriture par un autre enregistrement");
            return false;
        }
        // A file system without locks has no holder to meet: the samples are written anyway.
    }
    // Unbuffered: each record goes to the disk in one write, so a refused one is seen at once.
    errno = 0;
    if (d->openForWriting())
        return true;
    d->m_error = errno != 0 ? WriteFailureCause::ofOpening(errno) : d->m_file.errorString();
    return false;
}

bool IOPackets::claim()
{
    return d->m_lock.isHeld() || d->m_lock.take(d->m_fileName, false) == 0;
}

bool IOPackets::isHeldByAnother() const
{
    return d->m_heldByAnother;
}

void IOPackets::takeOver(IOPackets& other)
{
    setFileName(other.d->m_fileName);
    d->m_lock.takeOver(other.d->m_lock);
    other.setFileName(QString());
}

bool IOPackets::isOpen() const
{
    return d->m_file.isOpen();
}

QString IOPackets::errorString() const
{
    return d->m_error;
}

bool IOPackets::writeData(DataPacket packet)
{
    if (!d->m_file.isOpen()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'écrire dans le fichier %1 non ouvert le packet d'indentifiant %2")
                         .arg(d->m_fileName)
                         .arg(packet.nodeId));
        d->m_error = tr("fichier non ouvert");
        return false;
    }
    if (!d->m_file.isWritable()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'écrire dans le fichier %1 sans droit d'écriture le packet d'indentifiant %2")
                         .arg(d->m_fileName)
                         .arg(packet.nodeId));
        d->m_error = tr("fichier sans droit d'écriture");
        return false;
    }
    // A file of that name made meanwhile by someone else is never emptied.
    if (!d->pathNamesOpenFile() && !QFileInfo::exists(d->m_fileName) && !d->reopenVanishedFile())
        return false;
    QByteArray record;
    {
        QDataStream stream(&record, QIODevice::WriteOnly);
        stream << packet.nodeId << packet.frequency << packet.timestamp << packet.unit << packet.sensibility
               << quint32(packet.values.size());
        for (double value : qAsConst(packet.values))
            stream << value;
    }
    // A record cut short would hide every later one from the reader: it is taken back.
    const qint64 start = d->m_file.size();
    errno = 0;
    if (d->m_file.write(record) == record.size())
        return true;
    // A write cut short leaves the file without an error of its own: the system's tells why.
    d->m_error = errno != 0 ? WriteFailureCause::ofWriting(errno) : d->m_file.errorString();
    d->m_file.resize(start);
    d->m_file.seek(start);
    return false;
}

bool IOPackets::startReading()
{
    return d->open(O_RDONLY, QIODevice::ReadOnly);
}

QList<DataPacket> IOPackets::readData()
{
    QList<DataPacket> packets;
    if (!d->m_file.isOpen()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de lire dans le fichier %1 non ouvert").arg(d->m_fileName));
        return packets;
    }
    if (!d->m_file.isReadable()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de lire dans le fichier %1 sans droit de lecture").arg(d->m_fileName));
        return packets;
    }
    QDataStream stream(&d->m_file);
    while (!d->m_file.atEnd()) {
        const qint64 recordStart = d->m_file.pos();
        DataPacket packet;
        if (!d->readRecord(stream, packet)) {
            // A record cut short (disk full, crash while writing) would give bogus samples.
            HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                         // The count picks the plural form; the size is written in full.
                         tr("Enregistrement incomplet à l'octet %1 du fichier %2 : ses %3 octets sont ignorés",
                            nullptr, int(qMin<qint64>(d->m_file.size() - recordStart, INT_MAX)))
                             .arg(recordStart)
                             .arg(d->m_fileName)
                             .arg(d->m_file.size() - recordStart));
            break;
        }
        packets.append(packet);
    }
    if (!packets.isEmpty()) {
        const auto text = [](double ms) {
            return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC).toString(Qt::TextDate);
        };
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("t Start IoPacket %1, t End IoPacket %2")
                         .arg(text(packets.first().timestamp), text(packets.last().timestamp)));
    }
    return packets;
}

bool IOPackets::close()
{
    if (!d->m_file.isOpen())
        return false;
    d->m_file.close();
    return true;
}

bool IOPackets::destroy()
{
    d->m_file.close();
    if (!QFile::remove(d->m_fileName)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de supprimer le fichier %1").arg(d->m_fileName));
        return false;
    }
    // Let go once the name is free: nobody takes a removed file for a leftover.
    d->m_lock.release();
    return true;
}

qint64 IOPackets::size() const
{
    return d->m_file.isOpen() ? d->m_file.size() : QFileInfo(d->m_fileName).size();
}

IOPackets::Names IOPackets::namesFromFile() const
{
    // The recorders name a file after the abbreviation, minute and second of its first packet.
    constexpr int MinuteSecondLength = 4;
    Names names;
    const QString baseName = QFileInfo(d->m_fileName).fileName().section(QLatin1Char('.'), 0, 0);
    names.station = baseName.size() > MinuteSecondLength ? baseName.chopped(MinuteSecondLength) : baseName;
    QFile file(d->m_fileName);
    if (file.open(QIODevice::ReadOnly)) {
        QDataStream stream(&file);
        quint32 nodeId = 0;
        stream >> nodeId;
        if (stream.status() == QDataStream::Ok)
            names.channel = QString::number(nodeId);
    }
    return names;
}
