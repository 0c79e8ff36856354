#include "Sequences/VR7DownloadFile.h"

#include <QSaveFile>

namespace {

const int RecordSize = 512;
// Where the fixed header of a miniSEED record holds its channel code.
const int ChannelCodeOffset = 15;
const int ChannelCodeSize = 3;

} // namespace

class VR7DownloadFilePrivate
{
public:
    explicit VR7DownloadFilePrivate(const QString& path) : m_file(path) {}

    void count(const char* data, qint64 size);

    QSaveFile m_file;
    // The channel code of the record being written.
    QByteArray m_channelCode;
    qint64 m_bytesWritten = 0;
    QMap<QString, int> m_recordsPerChannel;
};

// A record counts once its last byte is written, however the writes cut it.
void VR7DownloadFilePrivate::count(const char* data, qint64 size)
{
    for (qint64 index = 0; index < size; ++index) {
        const qint64 inRecord = (m_bytesWritten + index) % RecordSize;
        if (inRecord >= ChannelCodeOffset && inRecord < ChannelCodeOffset + ChannelCodeSize)
            m_channelCode.append(data[index]);
        if (inRecord == RecordSize - 1) {
            ++m_recordsPerChannel[QString::fromLatin1(m_channelCode).trimmed()];
            m_channelCode.clear();
        }
    }
    m_bytesWritten += size;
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
    if (!d->m_file.open(WriteOnly)) {
        setErrorString(d->m_file.errorString());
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
    QIODevice::close();
    if (d->m_file.commit())
        return true;
    setErrorString(d->m_file.errorString());
    return false;
}

void VR7DownloadFile::discard()
{
    QIODevice::close();
    d->m_file.cancelWriting();
    d->m_file.commit();
}

int VR7DownloadFile::recordCount() const
{
    int count = 0;
    for (int records : d->m_recordsPerChannel)
        count += records;
    return count;
}

QMap<QString, int> VR7DownloadFile::recordsPerChannel() const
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
    const qint64 written = d->m_file.write(data, size);
    if (written < 0) {
        setErrorString(d->m_file.errorString());
        return -1;
    }
    d->count(data, written);
    return written;
}
