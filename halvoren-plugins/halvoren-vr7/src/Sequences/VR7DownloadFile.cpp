#include "Sequences/VR7DownloadFile.h"

#include "frames/VR7MiniSeedRecord.h"

#include "io/ReplacingFileWriter.h"

#include <QDir>
#include <QFileInfo>

namespace {

const int RecordSize = 512;

// A name beside `path` that no file, folder or link takes yet.
QString freePartialName(const QString& path)
{
    const QFileInfo chosen(path);
    const QString suffix = chosen.suffix().isEmpty() ? QString() : QLatin1Char('.') + chosen.suffix();
    const QString base = chosen.dir().filePath(chosen.suffix().isEmpty() ? chosen.fileName()
                                                                         : chosen.completeBaseName());
    for (int number = 1;; ++number) {
        // One arg() call: a "%" of the path is no place holder.
        const QString name = number == 1 ? VR7DownloadFile::tr("%1 (partiel)%2").arg(base, suffix)
                                         : VR7DownloadFile::tr("%1 (partiel %2)%3")
                                               .arg(base, QString::number(number), suffix);
        if (!QFileInfo(name).exists() && !QFileInfo(name).isSymLink())
            return name;
    }
}

} // namespace

class VR7DownloadFilePrivate
{
public:
    explicit VR7DownloadFilePrivate(const QString& path) : m_path(path), m_file(new ReplacingFileWriter(path)) {}

    void count(const char* data, qint64 size);
    void countRecord();

    QString m_path;
    // The program's one writer: written aside, put in the chosen file's place only whole.
    QScopedPointer<ReplacingFileWriter> m_file;
    // The bytes of the record being written.
    QByteArray m_record;
    VR7MiniSeedRecord m_decoder;
    bool m_writeFailed = false;
    QMap<QString, VR7DownloadFile::ChannelSpan> m_recordsPerChannel;
};

// A record counts once its last byte is written, however the writes cut it.
void VR7DownloadFilePrivate::count(const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 taken = qMin<qint64>(size, RecordSize - m_record.size());
        m_record.append(data, int(taken));
        data += taken;
        size -= taken;
        if (m_record.size() == RecordSize) {
            countRecord();
            m_record.clear();
        }
    }
}

void VR7DownloadFilePrivate::countRecord()
{
    // The device's own records, checked on their way in: their header reads.
    if (m_decoder.parse(m_record.constData(), RecordSize, RecordSize) != 0)
        return;
    VR7DownloadFile::ChannelSpan& span = m_recordsPerChannel[m_decoder.channel().trimmed()];
    const qint64 firstMs = m_decoder.startTimeUs() / 1000;
    const qint64 lastMs = m_decoder.lastSampleTimeUs() / 1000;
    const double startMs = m_decoder.startTimeUs() / 1000.0;
    const double rate = m_decoder.sampleRate();
    const double endMs = m_decoder.lastSampleTimeUs() / 1000.0 + (rate > 0.0 ? 1000.0 / rate : 0.0);
    // A record of text (the log channel) has no sampling rate, so no time line to follow:
    // the sampled channels tell a step.
    if (rate > 0.0) {
        const QList<VR7ReceivedTimes::Span> repeated = span.writtenTimes.covered(startMs, endMs);
        if (!repeated.isEmpty())
            ++span.repeatedRecords;
        for (const VR7ReceivedTimes::Span& times : repeated)
            span.repeatedTimes.add(times.first, times.second);
        span.writtenTimes.add(startMs, endMs);
    }
    span.firstSampleMs = span.records == 0 ? firstMs : qMin(span.firstSampleMs, firstMs);
    span.lastSampleMs = span.records == 0 ? lastMs : qMax(span.lastSampleMs, lastMs);
    ++span.records;
}

QList<VR7ReceivedTimes::Span> VR7DownloadFile::ChannelSpan::repeatedSpans() const
{
    return repeatedTimes.spans();
}

QList<VR7ReceivedTimes::Span> VR7DownloadFile::ChannelSpan::missingSpans() const
{
    const QList<VR7ReceivedTimes::Span> written = writtenTimes.spans();
    if (written.isEmpty())
        return written;
    return writtenTimes.uncovered(written.first().first, written.last().second);
}

VR7DownloadFile::VR7DownloadFile(const QString& path, QObject* parent)
    : QIODevice(parent), d(new VR7DownloadFilePrivate(path))
{
}

// A file never committed is discarded with its object.
VR7DownloadFile::~VR7DownloadFile() = default;

// Records are only ever written: the file aside is opened for writing alone.
bool VR7DownloadFile::open(OpenMode mode)
{
    Q_UNUSED(mode)
    // Unbuffered: a disk that fills is told at the record that does not fit, with its cause.
    if (!d->m_file->open()) {
        setErrorString(d->m_file->errorString());
        return false;
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

bool VR7DownloadFile::isSequential() const
{
    return true;
}

bool VR7DownloadFile::commit()
{
    return commitTo(QString());
}

QString VR7DownloadFile::commitPartial()
{
    const QString name = freePartialName(d->m_path);
    return commitTo(name) ? name : QString();
}

bool VR7DownloadFile::commitTo(const QString& name)
{
    if (d->m_writeFailed) {
        // The cause is the write's, not the cancelled commit's.
        const QString cause = errorString();
        discard();
        setErrorString(cause);
        return false;
    }
    QIODevice::close();
    if (name.isEmpty() ? d->m_file->commit() : d->m_file->commitAs(name))
        return true;
    setErrorString(d->m_file->errorString());
    return false;
}

void VR7DownloadFile::discard()
{
    QIODevice::close();
    // A writer that goes uncommitted removes what it wrote.
    d->m_file.reset(new ReplacingFileWriter(d->m_path));
}

bool VR7DownloadFile::hasWriteFailed() const
{
    return d->m_writeFailed;
}

int VR7DownloadFile::recordCount() const
{
    int count = 0;
    for (const ChannelSpan& span : d->m_recordsPerChannel)
        count += span.records;
    return count;
}

QMap<QString, VR7DownloadFile::ChannelSpan> VR7DownloadFile::recordsPerChannel() const
{
    return d->m_recordsPerChannel;
}

qint64 VR7DownloadFile::readData(char* data, qint64 maxSize)
{
    Q_UNUSED(data)
    Q_UNUSED(maxSize)
    return -1;
}

qint64 VR7DownloadFile::writeData(const char* data, qint64 size)
{
    if (d->m_writeFailed)
        return -1;
    qint64 written = 0;
    while (written < size) {
        const qint64 part = d->m_file->device()->write(data + written, size - written);
        if (part <= 0) {
            d->m_writeFailed = true;
            setErrorString(d->m_file->errorString());
            return -1;
        }
        written += part;
    }
    d->count(data, written);
    return written;
}
