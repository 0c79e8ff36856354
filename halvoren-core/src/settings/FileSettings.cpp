#include "settings/FileSettings.h"

#include "log/LoggerFactory.h"
#include "settings/SettingsFileWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <qplatformdefs.h>
#include <QTimer>

using namespace Halvoren::Core::Log;

class FileSettingsPrivate
{
    Q_DECLARE_TR_FUNCTIONS(FileSettings)

public:
    // Writes the file whole with the changes; false with the cause, the changes kept.
    bool write(QString* cause);
    // For the flushes no caller waits for: a failure is told once for the same changes.
    void writeAndTell();
    // Reads the file's text as its writer wrote it.
    static QSettings* openFile(const QString& path, QObject* parent);

    QSettings* m_qtSettings = nullptr;
    // The file loaded, also when it is no regular file and so is not read.
    QString m_fileName;
    bool m_bReadOnly = true;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("FileSettings"));
    // Changes not yet on disk, a removed key holding an invalid value. The file itself is only
    // ever written whole, so QSettings is never given a change to write.
    QVariantMap m_changes;
    QTimer* m_flushTimer = nullptr;
    // Tries again while another program holds the file: the changes wait for it to let go.
    QTimer* m_retryTimer = nullptr;
    // The last failed flush was told by its caller: the retries of the same changes stay quiet.
    bool m_failureTold = false;
    // A change refused by a file loaded for writing, told at the next flush.
    bool m_refused = false;
};

FileSettings::FileSettings(QObject* parent)
    : ISettings(parent)
    , d(new FileSettingsPrivate)
{
    // Changes reach the disk once the event loop runs, as with QSettings.
    d->m_flushTimer = new QTimer(this);
    d->m_flushTimer->setSingleShot(true);
    d->m_flushTimer->setInterval(0);
    connect(d->m_flushTimer, &QTimer::timeout, this, [this] { d->writeAndTell(); });
    d->m_retryTimer = new QTimer(this);
    d->m_retryTimer->setSingleShot(true);
    d->m_retryTimer->setInterval(1000);
    connect(d->m_retryTimer, &QTimer::timeout, this, [this] { d->writeAndTell(); });
}

FileSettings::~FileSettings()
{
    d->writeAndTell();
}

void FileSettings::loadFile(const QString& path, bool readOnly)
{
    d->writeAndTell();
    d->m_changes.clear();
    if (d->m_qtSettings)
        d->m_qtSettings->deleteLater();
    d->m_qtSettings = nullptr;
    d->m_fileName = path;
    d->m_bReadOnly = readOnly;
    // QSettings would wait at a FIFO for a writer for good, or read what a device streams.
    QT_STATBUF node;
    if (QT_STAT(QFile::encodeName(path).constData(), &node) == 0 && !S_ISREG(node.st_mode)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     QStringLiteral("Settings file %1 is not a regular file: its values are ignored").arg(path));
        return;
    }
    d->m_qtSettings = FileSettingsPrivate::openFile(path, this);

    switch (d->m_qtSettings->status()) {
    case QSettings::NoError:
        break;
    case QSettings::AccessError:
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     QStringLiteral("Settings file %1 cannot be read: its values are ignored").arg(path));
        break;
    case QSettings::FormatError:
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     QStringLiteral("Settings file %1 is malformed: its values are ignored").arg(path));
        break;
    }
}

QVariant FileSettings::getValue(const QString& key, const QVariant& defaultValue) const
{
    if (!d->m_qtSettings)
        return defaultValue;
    const auto change = d->m_changes.constFind(key);
    if (change != d->m_changes.constEnd())
        return change->isValid() ? *change : defaultValue;
    return d->m_qtSettings->value(key, defaultValue);
}

bool FileSettings::isValueDefined(const QString& key) const
{
    if (!d->m_qtSettings)
        return false;
    const auto change = d->m_changes.constFind(key);
    return change != d->m_changes.constEnd() ? change->isValid() : d->m_qtSettings->contains(key);
}

bool FileSettings::isWritable() const
{
    return d->m_qtSettings && !d->m_bReadOnly && d->m_qtSettings->isWritable();
}

bool FileSettings::setValue(const QString& key, const QVariant& value)
{
    if (!isWritable()) {
        d->m_refused = !d->m_fileName.isEmpty() && !d->m_bReadOnly;
        if (d->m_refused)
            d->m_flushTimer->start();
        return false;
    }
    d->m_changes.insert(key, value);
    d->m_failureTold = false;
    d->m_flushTimer->start();
    return true;
}

bool FileSettings::removeValue(const QString& key)
{
    return isValueDefined(key) ? setValue(key, QVariant()) : isWritable();
}

bool FileSettings::flush(QString* cause)
{
    const bool written = d->write(cause);
    // The caller tells it.
    d->m_failureTold = !written;
    return written;
}

bool FileSettingsPrivate::write(QString* cause)
{
    m_flushTimer->stop();
    m_retryTimer->stop();
    const bool refused = m_refused;
    m_refused = false;
    // A refused change is written over again with what the file holds, which tells why.
    if (m_changes.isEmpty() && !refused)
        return true;
    // Only the changes are written: what another writer (the plug-in's own settings, another
    // instance of the program) stored since the file was read stays.
    const QString fileName = m_fileName;
    QString failure;
    QString warning;
    bool held = false;
    const bool written = SettingsFileWriter::update(fileName, m_changes, &failure, &warning, &held);
    if (!warning.isEmpty())
        HALVOREN_LOG(m_logger, LogLevels::Warn, warning);
    if (!written) {
        // The changes stay in effect and are tried again at the next flush, and soon when
        // another program held the file.
        if (held)
            m_retryTimer->start();
        if (cause)
            *cause = tr("fichier %1, %2").arg(fileName, failure);
        return false;
    }
    // Read afresh from what is now on disk.
    m_changes.clear();
    if (m_qtSettings) {
        QObject* parent = m_qtSettings->parent();
        delete m_qtSettings;
        m_qtSettings = openFile(fileName, parent);
    }
    return true;
}

QSettings* FileSettingsPrivate::openFile(const QString& path, QObject* parent)
{
    auto* settings = new QSettings(path, QSettings::IniFormat, parent);
    settings->setIniCodec(SettingsFileWriter::codecOf(path));
    return settings;
}

void FileSettingsPrivate::writeAndTell()
{
    QString cause;
    if (write(&cause))
        return;
    if (!m_failureTold)
        HALVOREN_LOG(m_logger, LogLevels::ErrorToast, tr("Les préférences n'ont pas pu être enregistrées (%1)").arg(cause));
    m_failureTold = true;
}
