#include "io/healthState/WriterHealthState.h"

#include "log/LoggerFactory.h"

#include <QFile>
#include <QTextStream>

using namespace Halvoren::Core::Log;

class WriterHealthStatePrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("WriterHealthState"));
    QString m_fileName;
    QFile m_file;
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
    d->m_file.setFileName(d->m_fileName);
    if (!d->m_file.open(QIODevice::ReadWrite))
        return false;
    return d->m_file.seek(d->m_file.size());
}

void WriterHealthState::writeHealthState(HealthStatePacket packet)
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
    // Stated, not left to the locale, so that texts read back the same on every machine.
    QTextStream stream(&d->m_file);
    stream.setCodec("UTF-8");
    for (const Category& category : qAsConst(packet.categories)) {
        stream << '[' << category.name << "]\n";
        for (auto it = category.healthStates.constBegin(); it != category.healthStates.constEnd(); ++it)
            stream << it.key() << " = " << it.value().toString() << '\n';
    }
    stream << '\n';
}

bool WriterHealthState::close()
{
    if (!d->m_file.isOpen())
        return false;
    d->m_file.close();
    return true;
}
