#include "settings/SettingsFileWriter.h"

#include "../io/WriteTarget.h"
#include "io/ReplacingFileWriter.h"
#include "io/WriteFailureCause.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThread>

#include <cerrno>
#include <memory>

namespace
{
// QSettings waits for its lock as long as it takes; a writer stuck that long is not waited for.
const int lockWaitMSecs = 30000;

// QLockFile's own wait sleeps longer and longer between tries, and a writer that stores
// often would take the lock back each time meanwhile: tried again at short intervals.
bool takeLock(QLockFile& lock)
{
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || waited.hasExpired(lockWaitMSecs))
            return false;
        QThread::msleep(20);
    }
    return true;
}

QTextCodec* codecOfText(const QByteArray& text)
{
    bool plain = true;
    for (const char byte : text) {
        if (uchar(byte) >= 0x80) {
            plain = false;
            break;
        }
    }
    if (plain)
        return nullptr;
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    utf8->toUnicode(text.constData(), text.size(), &state);
    return state.invalidChars == 0 ? utf8 : nullptr;
}

// What QSettings gives back for `value` from its text: an empty list, or no value at all, is
// written "@Invalid()" and read back as no value.
QVariant readBackForm(const QVariant& value)
{
    if (!value.isValid())
        return QVariant();
    if ((value.type() == QVariant::StringList || value.type() == QVariant::List) && value.toList().isEmpty())
        return QVariant();
    return value;
}

// Whether the text QSettings wrote gives back every value: reading turns plain values into
// text, which compares by its text.
bool readsBack(const QString& fileName, QTextCodec* codec, const QVariantMap& values)
{
    QSettings back(fileName, QSettings::IniFormat);
    back.setIniCodec(codec);
    if (back.status() != QSettings::NoError || back.allKeys().size() != values.size())
        return false;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QVariant expected = readBackForm(it.value());
        const QVariant read = back.value(it.key());
        if (!back.contains(it.key()) || read.isValid() != expected.isValid())
            return false;
        if (expected.isValid() && read != expected && read.toString() != expected.toString())
            return false;
    }
    return true;
}

// Where the text is made: a hidden folder beside the file, on the disk that is to hold it;
// where that folder takes no new entry, the temporary folder. Null with the cause naming
// both places when neither takes it. Under the file's lock, a working folder found beside it
// was left by a writer killed half-way: it goes.
std::unique_ptr<QTemporaryDir> makeWorkingFolder(const QString& fileName, bool locked, bool besideAllowed,
                                                 QString* failure)
{
    const QFileInfo given(fileName);
    const QFileInfo target(given.exists() ? given.canonicalFilePath() : given.absoluteFilePath());
    // Short enough for any name the file may have.
    const QString prefix = QStringLiteral(".") + target.fileName().left(200) + QStringLiteral(".settings-");
    QDir folderOfFile = target.absoluteDir();
    if (!besideAllowed) {
        std::unique_ptr<QTemporaryDir> folder(new QTemporaryDir);
        if (folder->isValid())
            return folder;
        *failure = SettingsFileWriter::tr("dossier de travail %1, %2")
                       .arg(QDir::tempPath(), WriteFailureCause::ofWriting(errno));
        return nullptr;
    }
    if (locked) {
        // Compared by name, not by a pattern the file's own name could widen.
        const QStringList entries = folderOfFile.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
        for (const QString& entry : entries) {
            if (entry.size() == prefix.size() + 6 && entry.startsWith(prefix))
                QDir(folderOfFile.filePath(entry)).removeRecursively();
        }
    }
    errno = 0;
    std::unique_ptr<QTemporaryDir> folder(new QTemporaryDir(folderOfFile.filePath(prefix + QStringLiteral("XXXXXX"))));
    if (folder->isValid())
        return folder;
    const int besideError = errno;
    errno = 0;
    folder.reset(new QTemporaryDir);
    if (folder->isValid())
        return folder;
    *failure = SettingsFileWriter::tr("création d'un dossier de travail impossible dans %1 (%2) comme dans %3 (%4)")
                   .arg(target.absolutePath(), WriteFailureCause::reason(besideError), QDir::tempPath(),
                        WriteFailureCause::reason(errno));
    return nullptr;
}

// The values the file holds now. QSettings keeps what it last read of a path and reads it
// again only when its size or time changed: it reads a copy of the bytes under a new name.
bool readFormer(const QString& fileName, const QByteArray& bytes, const QTemporaryDir& folder, QTextCodec* codec,
                QVariantMap* values, QString* failure, QString* warning)
{
    if (!QFileInfo::exists(fileName))
        return true;
    const QString copy = folder.filePath(QStringLiteral("former.ini"));
    QFile file(copy);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        *failure = SettingsFileWriter::tr("dossier de travail %1, %2")
                       .arg(folder.path(), WriteFailureCause::ofWriting(errno));
        return false;
    }
    file.close();
    QSettings former(copy, QSettings::IniFormat);
    former.setIniCodec(codec);
    const QStringList keys = former.allKeys();
    for (const QString& key : keys) {
        // QSettings neither reads nor writes the value of an empty key: the line cannot stay.
        if (key.isEmpty()) {
            if (warning)
                *warning = SettingsFileWriter::tr("Fichier de préférences %1 : une entrée sans clé est abandonnée")
                               .arg(fileName);
            continue;
        }
        values->insert(key, former.value(key));
    }
    return true;
}

// The text of the file, made by QSettings in the working folder; `whole` false when that disk
// did not take it all, `staged` naming the file it was made in.
QByteArray iniText(const QVariantMap& values, QTextCodec* codec, const QTemporaryDir& folder, QString& staged,
                   bool& whole)
{
    // No key, no text: QSettings would write no file at all.
    whole = values.isEmpty();
    if (whole)
        return QByteArray();
    staged = folder.filePath(QStringLiteral("written.ini"));
    {
        QSettings out(staged, QSettings::IniFormat);
        out.setIniCodec(codec);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
    }
    // QSettings keeps what it wrote in memory for its path: read back under another name,
    // the disk alone answers.
    const QString checked = folder.filePath(QStringLiteral("checked.ini"));
    QByteArray text;
    whole = QFile::rename(staged, checked) && readsBack(checked, codec, values);
    QFile file(checked);
    if (whole && file.open(QIODevice::ReadOnly))
        text = file.readAll();
    whole = whole && file.error() == QFileDevice::NoError;
    return text;
}

// Why the text did not read back whole: QSettings keeps the system's error to itself, so as
// many bytes as the file would hold, and some, written the shared way tell it. The values'
// binary form is no smaller than their text. Not the disk when the disk takes them.
QString causeOfAnUnreadText(const QString& fileName, const QString& staged, const QVariantMap& values)
{
    QByteArray binary;
    QDataStream stream(&binary, QIODevice::WriteOnly);
    stream << values;
    const qint64 size = qMax<qint64>(QFileInfo(fileName).size(), binary.size()) + 1024;
    const QString failure = ReplacingFileWriter::probe(staged, size);
    if (!failure.isEmpty())
        return failure;
    return SettingsFileWriter::tr("les valeurs ne se relisent pas à l'identique");
}
}

bool SettingsFileWriter::update(const QString& fileName, const QVariantMap& changes, QString* cause, QString* warning)
{
    // The per-user file's folder may not exist yet.
    if (!WriteFailureCause::makeFolderOf(fileName, cause))
        return false;
    // The lock QSettings takes, under the name it gives it. A folder that takes no lock file
    // lets no QSettings writer in either: then we are alone.
    // A folder that lets no entry go (append-only) would keep the lock file and a working
    // folder for good, and a lock file left there bars every later writer: the text is made
    // in the temporary folder, without the lock no QSettings writer could take there either.
    const bool besideAllowed = !WriteTarget(fileName).folderRefusesRenames();
    const QString lockName = QFileInfo(fileName).absoluteFilePath() + QStringLiteral(".lock");
    QLockFile lock(lockName);
    const bool locked = besideAllowed && takeLock(lock);
    if (besideAllowed && !locked && lock.error() == QLockFile::LockFailedError) {
        if (cause)
            *cause = tr("fichier tenu par un autre programme (verrou %1)").arg(lockName);
        return false;
    }

    QString failure;
    const std::unique_ptr<QTemporaryDir> folder = makeWorkingFolder(fileName, locked, besideAllowed, &failure);
    QByteArray former;
    QFile formerFile(fileName);
    if (folder && formerFile.exists() && !formerFile.open(QIODevice::ReadOnly))
        failure = tr("lecture impossible : %1").arg(WriteFailureCause::reason(errno));
    else if (formerFile.isOpen())
        former = formerFile.readAll();
    QTextCodec* const codec = codecOfText(former);
    QVariantMap values;
    if (failure.isEmpty() && readFormer(fileName, former, *folder, codec, &values, &failure, warning)) {
        for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
            if (it->isValid())
                values.insert(it.key(), it.value());
            else
                values.remove(it.key());
        }
        QString staged;
        bool whole = false;
        const QByteArray text = iniText(values, codec, *folder, staged, whole);
        if (!whole)
            failure = causeOfAnUnreadText(fileName, staged, values);
        else
            ReplacingFileWriter::write(fileName, text, &failure);
    }
    if (failure.isEmpty())
        return true;
    if (cause)
        *cause = failure;
    return false;
}

QTextCodec* SettingsFileWriter::codecOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? codecOfText(file.readAll()) : nullptr;
}
