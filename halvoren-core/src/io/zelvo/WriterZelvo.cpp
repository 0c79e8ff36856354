/*
 * Turns the packets of one run into a single float array and hands it, with the begin time and the
 * labels, to the signal-file library in one call. The setters only store their values, so they
 * must all be called before write(), which reads them together. Its result is the library's code,
 * and failureCause() puts a failure into words.
 */
#include "io/zelvo/WriterZelvo.h"

#include "io/WriteFailureCause.h"
#include "log/LoggerFactory.h"
#include "signalfile/SignalFile.h"

#include <QDateTime>

#include <vector>

#include <cerrno>

using namespace Halvoren::Core::Log;

namespace {
// The texts handed to the library hold at most 31 bytes and their NUL.
constexpr int TextBytes = 31;
// The library's code for an empty signal.
constexpr int NoSample = 16384;

// UTF-8, cut at a character boundary so that the library never stores half a character.
QByteArray libraryText(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > TextBytes) {
        // Byte 31 is the first one dropped. If it continues a character, the cut moves back to
        // that character's first byte: with a two-byte "é" at bytes 30 and 31, the length becomes
        // 30 and the "é" goes whole.
        int length = TextBytes;
        while (length > 0 && (uchar(bytes.at(length)) & 0xC0) == 0x80)
            --length;
        bytes.truncate(length);
    }
    return bytes;
}
}

class WriterZelvoPrivate
{
public:
    int getNbSamples() const
    {
        int count = 0;
        for (const DataPacket& packet : m_packets)
            count += packet.values.size();
        return count;
    }

    // The caller must provide room for getNbSamples() floats, as nothing here checks the end. Both
    // methods walk the same packets, so the two stay in step.
    void fillSignal(float* samples) const
    {
        for (const DataPacket& packet : m_packets) {
            for (double value : packet.values)
                *samples++ = static_cast<float>(value);
        }
    }

    QString m_fileName;
    QString m_channelName;
    QString m_stationName;
    QList<DataPacket> m_packets;
    QString m_failureCause;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("WriterZelvo"));
};

WriterZelvo::WriterZelvo(QObject* parent)
    : QObject(parent)
    , d(new WriterZelvoPrivate)
{
}

// Defined here, where WriterZelvoPrivate is complete, because QScopedPointer needs the full type
// to delete it.
WriterZelvo::~WriterZelvo() = default;

void WriterZelvo::setFileName(QString fileName)
{
    d->m_fileName = fileName;
}

void WriterZelvo::setChannel(QString channel)
{
    d->m_channelName = channel;
}

void WriterZelvo::setStation(QString station)
{
    d->m_stationName = station;
}

void WriterZelvo::setDataPackets(QList<DataPacket> packets)
{
    d->m_packets = packets;
}

int WriterZelvo::write()
{
    // Must come before first(), which needs a non-empty list. Packets that hold no values pass
    // this test and reach the library with a count of 0.
    if (d->m_packets.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'écrire un ficher Zelvo sans donnée : %1").arg(d->m_fileName));
        return NoSample;
    }
    const DataPacket& first = d->m_packets.first();

    QByteArray name = d->m_fileName.toUtf8();
    int nameLength = name.size();
    const QDateTime begin = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first.timestamp), Qt::UTC);
    int year = begin.date().year();
    int month = begin.date().month();
    int day = begin.date().day();
    int hour = begin.time().hour();
    int minute = begin.time().minute();
    // The library truncates the seconds to whole milliseconds: the half millisecond added
    // keeps a float rounding from taking one away.
    float second = static_cast<float>(begin.time().second() + begin.time().msec() * 0.001);
    // A float holds 8.002 as about 8.0019998, which cut to milliseconds gives 8.001; with the half
    // added, 8.0025 gives 8.002.
    second = static_cast<float>(second + 0.0005);

    const QByteArray station = libraryText(d->m_stationName);
    const QByteArray channel = libraryText(d->m_channelName);
    const QByteArray unit = libraryText(first.unit);
    int count = d->getNbSamples();
    float sensitivity = static_cast<float>(first.sensibility);
    float frequency = static_cast<float>(first.frequency);
    std::vector<float> samples(static_cast<size_t>(count));
    d->fillSignal(samples.data());

    int debug = 0;
    int error = 0;
    // Successful system calls leave errno as it was, so an older error would otherwise pass for
    // the cause of this failure.
    errno = 0;
    const int result = ecrSigElvo(&debug, name.constData(), &nameLength, &year, &month, &day, &hour, &minute, &second,
                                  &error, station.constData(), channel.constData(), unit.constData(), &count,
                                  &sensitivity, &frequency, samples.data());
    // The library keeps the system's error to itself: the one its file calls left is the cause.
    d->m_failureCause = result == 0 ? QString()
        : errno != 0                 ? WriteFailureCause::reason(errno)
                                     : tr("code d'erreur %1").arg(result);
    return result;
}

QString WriterZelvo::failureCause() const
{
    return d->m_failureCause;
}
