#include "io/healthState/WriterHealthState.h"

#include "io/LinkFollowRule.h"
#include "io/WriteFailureCause.h"
#include "log/LoggerFactory.h"

#include <QFile>
#include <QTextStream>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using namespace Halvoren::Core::Log;

class WriterHealthStatePrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("WriterHealthState"));
    QString m_fileName;
    QFile m_file;
    QString m_error;
};

WriterHealthState::WriterHealthState(QObject* parent)
    : QObject(parent)
    , d(new WriterHealthStatePrivate)
{
}

WriterHealthState::~WriterHealthState() = default;

void WriterHealthState::setFileName(QString fileName)
{
    d->m_fileName = fileName;
}

QString WriterHealthState::getFileName() const
{
    return d->m_fileName;
}

bool WriterHealthState::startWriting()
{
    // A link another account planted where the file goes is not followed.
    const int descriptor = LinkFollowRule::open(d->m_fileName, O_RDWR | O_CREAT);
    if (descriptor < 0) {
        d->m_error = WriteFailureCause::ofOpening(d->m_fileName, errno);
        return false;
    }
    if (!d->m_file.open(descriptor, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        d->m_error = d->m_file.errorString();
        return false;
    }
    if (!d->m_file.seek(d->m_file.size())) {
        d->m_error = d->m_file.errorString();
        return false;
    }
    return true;
}

bool WriterHealthState::writeHealthState(HealthStatePacket packet)
{
    if (!d->m_file.isOpen()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'écrire dans le fichier %1 non ouvert le packet d'indentifiant %2")
                         .arg(d->m_fileName)
                         .arg(packet.nodeId));
        return false;
    }
    if (!d->m_file.isWritable()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'écrire dans le fichier %1 sans droit d'écriture le packet d'indentifiant %2")
                         .arg(d->m_fileName)
                         .arg(packet.nodeId));
        return false;
    }
    QByteArray block;
    {
        // Stated, not left to the locale, so that texts read back the same on every machine.
        QTextStream stream(&block);
        stream.setCodec("UTF-8");
        for (const Category& category : qAsConst(packet.categories)) {
            stream << '[' << category.name << "]\n";
            for (auto it = category.healthStates.constBegin(); it != category.healthStates.constEnd(); ++it)
                stream << it.key() << " = " << it.value().toString() << '\n';
        }
        stream << '\n';
    }
    // The block goes in one write and is flushed at once, so that a full disk is seen here; a
    // block cut short is taken back, and the file keeps only whole blocks.
    const qint64 start = d->m_file.size();
    errno = 0;
    if (d->m_file.write(block) == block.size() && d->m_file.flush())
        return true;
    // A write cut short leaves the file without an error of its own: the system's tells why.
    d->m_error = errno != 0 ? WriteFailureCause::ofWriting(errno) : d->m_file.errorString();
    d->m_file.resize(start);
    d->m_file.close();
    return false;
}

bool WriterHealthState::close()
{
    if (!d->m_file.isOpen())
        return false;
    d->m_file.close();
    return true;
}

QString WriterHealthState::errorString() const
{
    return d->m_error;
}
