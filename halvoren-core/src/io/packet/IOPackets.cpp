#include "io/packet/IOPackets.h"

#include "log/LoggerFactory.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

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

    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("IOPackets"));
    QString m_fileName;
    QFile m_file;
};

IOPackets::IOPackets(QObject* parent)
    : QObject(parent)
    , d(new IOPacketsPrivate)
{
}

IOPackets::~IOPackets() = default;

void IOPackets::setFileName(QString fileName)
{
    d->m_fileName = fileName;
    d->m_file.setFileName(fileName);
}

QString IOPackets::getFileName() const
{
    return d->m_fileName;
}

bool IOPackets::startWriting()
{
    return d->m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void IOPackets::writeData(DataPacket packet)
{
    if (!d->m_file.isOpen()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'écrire dans le fichier %1 non ouvert le packet d'indentifiant %2")
                         .arg(d->m_fileName)
                         .arg(packet.nodeId));
        return;
    }
    if (!d->m_file.isWritable()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'écrire dans le fichier %1 sans droit d'écriture le packet d'indentifiant %2")
                         .arg(d->m_fileName)
                         .arg(packet.nodeId));
        return;
    }
    QDataStream stream(&d->m_file);
    stream << packet.nodeId << packet.frequency << packet.timestamp << packet.unit << packet.sensibility
           << quint32(packet.values.size());
    for (double value : qAsConst(packet.values))
        stream << value;
    if (stream.status() != QDataStream::Ok) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Echec de l'écriture dans le fichier %1 du packet d'indentifiant %2 : %3")
                         .arg(d->m_fileName)
                         .arg(packet.nodeId)
                         .arg(d->m_file.errorString()));
    }
}

bool IOPackets::startReading()
{
    return d->m_file.open(QIODevice::ReadOnly);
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
                         tr("Enregistrement incomplet à l'octet %1 du fichier %2 : ses %3 octets sont ignorés")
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
    return true;
}

qint64 IOPackets::size() const
{
    return d->m_file.isOpen() ? d->m_file.size() : QFileInfo(d->m_fileName).size();
}
