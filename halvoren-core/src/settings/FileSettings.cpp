#include "settings/FileSettings.h"

#include "log/LoggerFactory.h"
#include "settings/SettingsFileWriter.h"
#include "utils/qt/LeftAtEnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <qplatformdefs.h>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>
#include <utility>

using namespace Halvoren::Core::Log;

// One write of the file: the changes it takes, and how it went.
struct FileSettingsWrite
{
    QVariantMap changes;
    // Written for a refused change, to tell why.
    bool refusal = false;
    bool written = false;
    QString failure;
    QString warning;
    bool held = false;
    // The file read afresh once written, handed to the store's thread, and whether it takes
    // writes.
    std::unique_ptr<QSettings> reread;
    bool writable = false;
    // Set on the store's thread when its changes are given up: the write ends at its next step.
    std::atomic<bool> stop{false};
};

// A caller of save() waiting to hear how it went.
struct FileSettingsSaveListener
{
    QPointer<QObject> context;
    ISettings::SaveEnd ended;
    bool failureTold = false;
};

class FileSettingsPrivate
{
    Q_DECLARE_TR_FUNCTIONS(FileSettings)

public:
    explicit FileSettingsPrivate(FileSettings* q) : q(q) {}

    // Writes the file whole with the changes on the caller's thread, after the write under way;
    // false with the cause, the changes kept.
    bool write(QString* cause);
    // For the flushes no caller waits for: a failure is told once for the same changes.
    void writeAndTell();
    void tellFailure(const QString& cause);
    // At the store's end: the changes still to store are written on the store's own thread,
    // waited for a bounded time, then stopped: nothing of the store runs past it.
    void finish();
    // Waits for the write under way (a stopped one ends at its next step) and takes it in:
    // whether it was written, its cause in `cause` when it was not.
    bool endWrite(QString* cause = nullptr);
    // Starts a write of the changes on the store's own thread.
    void startWrite();
    // The end of the write started last, back on the store's thread.
    void onWriteEnded(const std::shared_ptr<FileSettingsWrite>& write);
    // Takes a write's outcome in: the changes it stored go, the file is read afresh.
    bool take(FileSettingsWrite& write);
    // Tells the callers of save() a stored state, or a failure once.
    void tellListeners(bool stored, const QString& cause, bool retrying);
    QString causeOf(const FileSettingsWrite& write) const;
    // Reads the file's text as its writer wrote it.
    static QSettings* openFile(const QString& path, QObject* parent);
    // The write itself, on whatever thread runs it; the file read afresh goes to `home`.
    static void run(FileSettingsWrite& write, const QString& fileName, QThread* home);

    FileSettings* const q;
    QSettings* m_qtSettings = nullptr;
    // The file loaded, also when it is no regular file and so is not read.
    QString m_fileName;
    bool m_bReadOnly = true;
    // What QSettings said of the file when it was last read: it opens the file to tell, which
    // a slow disk makes long.
    bool m_writable = false;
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
    // One write at a time, in the order asked.
    QThreadPool m_writer;
    std::shared_ptr<FileSettingsWrite> m_writing;
    // Changes came while a write ran: another follows it.
    bool m_writeAgain = false;
    QList<FileSettingsSaveListener> m_listeners;
};

FileSettings::FileSettings(QObject* parent)
    : ISettings(parent)
    , d(new FileSettingsPrivate(this))
{
    d->m_writer.setMaxThreadCount(1);
    // Changes reach the disk once the event loop runs, as with QSettings.
    d->m_flushTimer = new QTimer(this);
    d->m_flushTimer->setSingleShot(true);
    d->m_flushTimer->setInterval(0);
    connect(d->m_flushTimer, &QTimer::timeout, this, [this] { d->startWrite(); });
    d->m_retryTimer = new QTimer(this);
    d->m_retryTimer->setSingleShot(true);
    d->m_retryTimer->setInterval(1000);
    connect(d->m_retryTimer, &QTimer::timeout, this, [this] { d->startWrite(); });
}

FileSettings::~FileSettings()
{
    // Nothing is told once the store goes.
    d->m_listeners.clear();
    d->finish();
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
                     tr("Le fichier de préférences %1 n'est pas un fichier ordinaire : ses valeurs sont ignorées").arg(path));
        return;
    }
    d->m_qtSettings = FileSettingsPrivate::openFile(path, this);
    d->m_writable = d->m_qtSettings->isWritable();

    switch (d->m_qtSettings->status()) {
    case QSettings::NoError:
        break;
    case QSettings::AccessError:
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Le fichier de préférences %1 ne peut être lu : ses valeurs sont ignorées").arg(path));
        break;
    case QSettings::FormatError:
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Le fichier de préférences %1 est mal formé : ses valeurs sont ignorées").arg(path));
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
    return d->m_qtSettings && !d->m_bReadOnly && d->m_writable;
}

bool FileSettings::setValue(const QString& key, const QVariant& value)
{
    // The answer kept from the last read may have been taken while another program (or a
    // disk refusing for a moment) held the file back: a refusal is only believed asked anew.
    if (d->m_qtSettings && !d->m_bReadOnly && !d->m_writable)
        d->m_writable = d->m_qtSettings->isWritable();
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

void FileSettings::save(QObject* context, const SaveEnd& ended)
{
    d->m_listeners.append({context, ended, false});
    d->startWrite();
}

void FileSettings::dropUnsavedChanges()
{
    d->m_flushTimer->stop();
    d->m_retryTimer->stop();
    d->m_writeAgain = false;
    if (d->m_writing)
        d->m_writing->stop = true;
    if (!d->m_writing && d->m_changes.isEmpty() && !d->m_refused)
        return;
    d->m_changes.clear();
    d->m_refused = false;
    const QString told = tr("Fichier de préférences %1 : les derniers changements ne sont pas enregistrés, abandonnés "
                            "à la fermeture du programme")
                             .arg(d->m_fileName);
    HALVOREN_LOG(d->m_logger, LogLevels::Warn, told);
    // Given up by the program's end: the next start tells it again.
    LeftAtEnd::note(told);
}

bool FileSettings::hasChangesToStore() const
{
    // A file another program holds is written again by itself: the quit waits for it.
    if (d->m_failureTold && !d->m_writing && !d->m_retryTimer->isActive())
        return false;
    return d->m_writing || !d->m_changes.isEmpty() || d->m_refused;
}

bool FileSettingsPrivate::write(QString* cause)
{
    m_flushTimer->stop();
    m_retryTimer->stop();
    if (m_writing)
        endWrite();
    m_writeAgain = false;
    // A refused change is written over again with what the file holds, which tells why.
    if (m_changes.isEmpty() && !m_refused) {
        tellListeners(true, QString(), false);
        return true;
    }
    FileSettingsWrite write;
    write.changes = m_changes;
    write.refusal = std::exchange(m_refused, false);
    run(write, m_fileName, q->thread());
    const bool written = take(write);
    if (written) {
        tellListeners(true, QString(), false);
        return true;
    }
    if (cause)
        *cause = causeOf(write);
    tellListeners(false, causeOf(write), write.held);
    return false;
}

void FileSettingsPrivate::startWrite()
{
    m_flushTimer->stop();
    m_retryTimer->stop();
    if (m_writing) {
        m_writeAgain = true;
        return;
    }
    m_writeAgain = false;
    if (m_changes.isEmpty() && !m_refused) {
        tellListeners(true, QString(), false);
        return;
    }
    auto write = std::make_shared<FileSettingsWrite>();
    write->changes = m_changes;
    write->refusal = std::exchange(m_refused, false);
    m_writing = write;
    const QString fileName = m_fileName;
    QThread* const home = q->thread();
    FileSettings* const store = q;
    FileSettingsPrivate* const self = this;
    // The store waits for this run before it goes: its end's event, posted before, goes
    // with it.
    m_writer.start([write, fileName, home, store, self] {
        run(*write, fileName, home);
        QMetaObject::invokeMethod(store, [self, write] { self->onWriteEnded(write); }, Qt::QueuedConnection);
    });
}

bool FileSettingsPrivate::endWrite(QString* cause)
{
    m_writer.waitForDone();
    const std::shared_ptr<FileSettingsWrite> ended = std::move(m_writing);
    const bool written = take(*ended);
    if (!written && cause)
        *cause = causeOf(*ended);
    return written;
}

void FileSettingsPrivate::onWriteEnded(const std::shared_ptr<FileSettingsWrite>& write)
{
    // A flush on this thread took it in already.
    if (m_writing != write)
        return;
    m_writing.reset();
    const bool written = take(*write);
    if (written && (m_writeAgain || !m_changes.isEmpty() || m_refused)) {
        startWrite();
        return;
    }
    if (written) {
        m_writeAgain = false;
        tellListeners(true, QString(), false);
        return;
    }
    // Changes made meanwhile wait with the others for the retry or the next flush.
    m_writeAgain = false;
    if (m_listeners.isEmpty()) {
        tellFailure(causeOf(*write));
        return;
    }
    tellListeners(false, causeOf(*write), write->held);
    m_failureTold = true;
}

bool FileSettingsPrivate::take(FileSettingsWrite& write)
{
    if (!write.warning.isEmpty())
        HALVOREN_LOG(m_logger, LogLevels::Warn, write.warning);
    if (!write.written) {
        // The changes stay in effect and are tried again at the next flush, and soon when
        // another program held the file; a refusal is still to be told.
        m_refused = m_refused || write.refusal;
        if (write.held)
            m_retryTimer->start();
        return false;
    }
    // Only what was written goes: a change made since the write started waits for the next.
    for (auto it = write.changes.constBegin(); it != write.changes.constEnd(); ++it) {
        const auto change = m_changes.constFind(it.key());
        if (change != m_changes.constEnd() && change->isValid() == it->isValid()
            && (!it->isValid() || *change == *it))
            m_changes.remove(it.key());
    }
    // Read afresh from what is now on disk.
    if (m_qtSettings && write.reread) {
        QObject* parent = m_qtSettings->parent();
        delete m_qtSettings;
        m_qtSettings = write.reread.release();
        m_qtSettings->setParent(parent);
        m_writable = write.writable;
    }
    return true;
}

void FileSettingsPrivate::tellListeners(bool stored, const QString& cause, bool retrying)
{
    // A listener may save again from its call.
    const QList<FileSettingsSaveListener> listeners = std::exchange(m_listeners, {});
    QList<FileSettingsSaveListener> waiting;
    for (FileSettingsSaveListener listener : listeners) {
        if (!listener.context)
            continue;
        if (stored) {
            listener.ended(true, QString(), false);
            continue;
        }
        if (!listener.failureTold)
            listener.ended(false, cause, retrying);
        listener.failureTold = true;
        waiting.append(listener);
    }
    m_listeners = waiting + m_listeners;
}

QString FileSettingsPrivate::causeOf(const FileSettingsWrite& write) const
{
    return tr("fichier %1, %2").arg(m_fileName, write.failure);
}

void FileSettingsPrivate::run(FileSettingsWrite& write, const QString& fileName, QThread* home)
{
    // Only the changes are written: what another writer (the plug-in's own settings, another
    // instance of the program) stored since the file was read stays.
    write.written = SettingsFileWriter::update(fileName, write.changes, &write.failure, &write.warning, &write.held,
                                               &write.stop);
    if (!write.written)
        return;
    // The read-back. The file just replaced takes writes: a target that refuses them is never
    // replaced, and asking QSettings would open it once more for writing.
    write.reread.reset(openFile(fileName, nullptr));
    write.writable = true;
    write.reread->moveToThread(home);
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
    if (!write(&cause))
        tellFailure(cause);
}

void FileSettingsPrivate::tellFailure(const QString& cause)
{
    if (!m_failureTold)
        HALVOREN_LOG(m_logger, LogLevels::ErrorToast, tr("Les préférences n'ont pas pu être enregistrées (%1)").arg(cause));
    m_failureTold = true;
}

void FileSettingsPrivate::finish()
{
    m_flushTimer->stop();
    m_retryTimer->stop();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // A change made while a write ran follows it.
        if (!m_writing) {
            if (m_changes.isEmpty() && !m_refused)
                return;
            startWrite();
        }
        if (!m_writer.waitForDone(int(qMax<qint64>(0, FileSettings::endWaitMSecs - waited.elapsed())))) {
            // The program's libraries go after the store: its write must not outlive it.
            m_writing->stop = true;
            if (!endWrite() || !m_changes.isEmpty() || m_refused)
                HALVOREN_LOG(m_logger, LogLevels::Error,
                             tr("Fichier de préférences %1 : les derniers changements n'ont pas pu être écrits en "
                                "%2 s, ils sont perdus")
                                 .arg(m_fileName)
                                 .arg(FileSettings::endWaitMSecs / 1000));
            return;
        }
        const bool givenUp = m_writing->stop;
        QString cause;
        if (!endWrite(&cause)) {
            // Changes given up were told when they were.
            if (!givenUp)
                tellFailure(cause);
            return;
        }
    }
}
