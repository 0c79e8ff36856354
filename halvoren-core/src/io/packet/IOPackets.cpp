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
// What a file that carries its record's codes begins with: no record begins so, since no
// record's rate reads as these bytes.
const QByteArray CodesMark("\x89HVPK\r\n\x1a", 8);
}

class IOPacketsPrivate
{
public:
    // A text as the data stream writes it (a byte count, then UTF-16 big-endian); false when
    // the file does not hold it whole.
    bool readText(QDataStream& stream, QString* text)
    {
        quint32 bytes = 0;
        stream >> bytes;
        if (stream.status() != QDataStream::Ok)
            return false;
        if (bytes == NullText) {
            *text = QString();
            return true;
        }
        if (bytes % 2 != 0 || bytes > remaining())
            return false;
        const QByteArray read = m_file.read(bytes);
        if (read.size() != int(bytes))
            return false;
        text->resize(read.size() / 2);
        for (int i = 0; i < text->size(); ++i)
            (*text)[i] = QChar(uchar(read.at(2 * i + 1)), uchar(read.at(2 * i)));
        return true;
    }

    // Reads one record; false when the file holds no whole record from here (a record cut
    // short, or counts that run past the end of the file).
    bool readRecord(QDataStream& stream, DataPacket& packet)
    {
        stream >> packet.nodeId >> packet.frequency >> packet.timestamp;
        if (stream.status() != QDataStream::Ok || !readText(stream, &packet.unit))
            return false;
        quint32 count = 0;
        stream >> packet.sensibility >> count;
        if (stream.status() != QDataStream::Ok || quint64(count) * sizeof(double) > remaining())
            return false;
        packet.values.resize(int(count));
        for (double& value : packet.values)
            stream >> value;
        return stream.status() == QDataStream::Ok;
    }

    // From the start of the open file: the codes it carries, the file then positioned at its
    // first record; false for a file without them, then positioned at its start.
    bool readCodes(IOPackets::Names* codes)
    {
        m_file.seek(0);
        if (m_file.read(CodesMark.size()) == CodesMark) {
            QDataStream stream(&m_file);
            if (readText(stream, &codes->station) && readText(stream, &codes->channel))
                return true;
        }
        m_file.seek(0);
        return false;
    }

    quint64 remaining() const { return quint64(m_file.size() - m_file.pos()); }

    // Whether the path no longer reaches the open file (its folder removed): writing would go
    // on into a file nobody can reach. A folder the system refuses to look into still holds it.
    bool pathLost() const
    {
        struct stat open = {};
        struct stat named = {};
        if (fstat(m_file.handle(), &open) != 0)
            return false;
        if (stat(QFile::encodeName(m_fileName).constData(), &named) != 0)
            return errno == ENOENT || errno == ENOTDIR;
        return open.st_dev != named.st_dev || open.st_ino != named.st_ino;
    }

    // A link another account planted where the file lies is not followed.
    bool openByName()
    {
        m_file.setFileName(m_fileName);
        const int descriptor = LinkFollowRule::open(m_fileName, O_RDONLY);
        if (descriptor >= 0 && m_file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return true;
        if (descriptor >= 0)
            ::close(descriptor);
        return false;
    }

    // The file this object holds, read from its start whatever now lies at its path.
    bool openHeld(QIODevice::OpenMode mode)
    {
        m_file.setFileName(m_fileName);
        const int descriptor = ::fcntl(m_lock.descriptor(), F_DUPFD_CLOEXEC, 0);
        if (descriptor >= 0 && m_file.open(descriptor, mode, QFileDevice::AutoCloseHandle))
            return m_file.seek(0);
        if (descriptor >= 0)
            ::close(descriptor);
        return false;
    }

    // Makes the file, held from its making: no other recording ever finds it free.
    bool createHeld()
    {
        const int error = m_lock.create(m_fileName);
        if (error == 0)
            return true;
        m_heldByAnother = error == EEXIST || error == EWOULDBLOCK;
        m_error = m_heldByAnother ? IOPackets::tr("fichier en cours d'écriture par un autre enregistrement")
                                  : WriteFailureCause::ofOpening(error);
        return false;
    }

    // Opens the held file for writing, emptied, and writes the codes first: a file a crash
    // leaves tells whose samples it holds. A file that could not take them goes.
    bool startWithCodes(const IOPackets::Names& codes)
    {
        QByteArray head = CodesMark;
        {
            QDataStream stream(&head, QIODevice::WriteOnly | QIODevice::Append);
            stream << codes.station << codes.channel;
        }
        // Unbuffered: each record goes to the disk in one write, so a refused one is seen at once.
        errno = 0;
        if (openHeld(QIODevice::ReadWrite | QIODevice::Unbuffered) && m_file.resize(0)
            && m_file.write(head) == head.size())
            return true;
        m_error = errno != 0 ? WriteFailureCause::ofWriting(errno) : m_file.errorString();
        m_file.close();
        QFile::remove(m_fileName);
        m_lock.release();
        return false;
    }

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
        // Held from its making, as the vanished one was.
        const int error = m_lock.create(m_fileName);
        if (error != 0) {
            m_error = WriteFailureCause::ofOpening(error);
            return false;
        }
        errno = 0;
        if (!openHeld(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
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

bool IOPackets::startWriting(const Names& codes)
{
    d->m_heldByAnother = false;
    d->m_file.close();
    return (d->m_lock.isHeld() || d->createHeld()) && d->startWithCodes(codes);
}

bool IOPackets::claim()
{
    return d->m_lock.isHeld() || d->m_lock.take(d->m_fileName) == 0;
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
    if (d->pathLost() && !QFileInfo::exists(d->m_fileName) && !d->reopenVanishedFile())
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
    // The held file is read whatever now lies at its path.
    if (!(d->m_lock.isHeld() ? d->openHeld(QIODevice::ReadOnly) : d->openByName()))
        return false;
    Names codes;
    d->readCodes(&codes);
    return true;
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

bool IOPackets::codes(Names* codes) const
{
    const bool wasOpen = d->m_file.isOpen();
    const qint64 position = d->m_file.pos();
    if (!wasOpen && !(d->m_lock.isHeld() ? d->openHeld(QIODevice::ReadOnly) : d->openByName()))
        return false;
    const bool carried = d->readCodes(codes);
    if (wasOpen)
        d->m_file.seek(position);
    else
        d->m_file.close();
    return carried;
}
