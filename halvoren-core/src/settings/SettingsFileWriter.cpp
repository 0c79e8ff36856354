#include "settings/SettingsFileWriter.h"

#include "../io/WriteTarget.h"
#include "SettingsWorkingFolder.h"
#include "io/ReplacingFileWriter.h"
#include "io/WriteFailureCause.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTextCodec>
#include <QThread>

#include <cerrno>
#include <memory>

namespace
{
// QSettings waits for its lock as long as it takes; this writer does not: a holder that takes
// longer than another writer's store is told, and the change kept to be tried again.
const int lockWaitMSecs = 500;

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load();
}

// QLockFile's own wait sleeps longer and longer between tries, and a writer that stores
// often would take the lock back each time meanwhile: tried again at short intervals.
bool takeLock(QLockFile& lock, const std::atomic<bool>* stop)
{
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || waited.hasExpired(lockWaitMSecs) || stopped(stop))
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

// The values the file holds now. QSettings keeps what it last read of a path and reads it
// again only when its size or time changed: it reads a copy of the bytes under a new name.
bool readFormer(const QString& fileName, const QByteArray& bytes, const QDir& folder, QTextCodec* codec,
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
    QStringList strayKeys;
    for (const QString& key : keys) {
        // QSettings neither reads nor writes the value of an empty key: the line cannot stay.
        if (key.isEmpty()) {
            if (warning)
                *warning = SettingsFileWriter::tr("Fichier de préférences %1 : une entrée sans clé est abandonnée")
                               .arg(fileName);
            continue;
        }
        // QSettings reads a key with a stray slash (a leading or trailing one, two in a row, a
        // group "[/]" or "[a/]") as the key without it: it would come back as another entry's
        // value, or as an empty one under a line the user never wrote.
        if (key != key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'))) {
            strayKeys << key;
            continue;
        }
        values->insert(key, former.value(key));
    }
    if (!strayKeys.isEmpty() && warning) {
        const QString stray = SettingsFileWriter::tr("Fichier de préférences %1 : les entrées qui ne se relisent pas "
                                                     "telles qu'écrites sont abandonnées : %2")
                                  .arg(fileName, strayKeys.join(QStringLiteral(", ")));
        *warning = warning->isEmpty() ? stray : *warning + QLatin1Char('\n') + stray;
    }
    return true;
}

// The text of the file, made by QSettings in the working folder; `whole` false when that disk
// did not take it all, `staged` naming the file it was made in.
QByteArray iniText(const QVariantMap& values, QTextCodec* codec, const QDir& folder, QString& staged,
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

bool SettingsFileWriter::update(const QString& fileName, const QVariantMap& changes, QString* cause, QString* warning,
                                bool* held, const std::atomic<bool>* stop, const AnsweredTarget& answered)
{
    if (held)
        *held = false;
    const auto stopping = [stop, cause] {
        if (!stopped(stop))
            return false;
        if (cause)
            *cause = tr("écriture abandonnée à la fermeture du programme");
        return true;
    };
    // The per-user file's folder may not exist yet.
    if (!WriteFailureCause::makeFolderOf(fileName, cause))
        return false;
    // The lock QSettings takes, under the name it gives it. A folder that takes no lock file
    // lets no QSettings writer in either: then we are alone.
    // A folder that lets no entry go (append-only) would keep the lock file for good, and a
    // lock file left there bars every later writer: the write goes without the lock no
    // QSettings writer could take there either.
    const bool lockable = !WriteTarget(fileName).folderRefusesRenames();
    const QString lockName = QFileInfo(fileName).absoluteFilePath() + QStringLiteral(".lock");
    QLockFile lock(lockName);
    const bool locked = lockable && takeLock(lock, stop);
    if (stopping())
        return false;
    if (lockable && !locked && lock.error() == QLockFile::LockFailedError) {
        if (cause)
            *cause = tr("fichier tenu par un autre programme (verrou %1)").arg(lockName);
        if (held)
            *held = true;
        return false;
    }
    // Only a regular file is read: a FIFO or a device is refused before anything waits on it.
    // Looked at under the lock: another writer's rename is over by then.
    ReplacingFileWriter file(fileName, ReplacingFileWriter::Use::ReadFirst);
    file.setAnswered(answered);
    if (!file.open()) {
        if (cause)
            *cause = file.errorString();
        return false;
    }

    // Read under the file's own lock, held to the write: a program that appends to it under
    // its lock loses no line.
    QByteArray former;
    if (!file.readTarget(&former)) {
        if (cause)
            *cause = file.errorString();
        if (held)
            *held = file.errorString() == WriteFailureCause::ofWriting(EAGAIN);
        return false;
    }
    if (stopping())
        return false;
    QTextCodec* const codec = codecOfText(former);
    // The last place's failure is told: the folder nearest the file, where the others are
    // tried first only for speed.
    QString failure;
    const QStringList places = SettingsWorkingFolder::places(fileName, lockable);
    for (const QString& place : places) {
        if (stopping())
            return false;
        QString placeFailure;
        const std::unique_ptr<SettingsWorkingFolder> folder = SettingsWorkingFolder::make(place, &placeFailure);
        QVariantMap values;
        const QDir working(folder ? folder->path() : QString());
        if (folder && readFormer(fileName, former, working, codec, &values, &placeFailure, warning)) {
            for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
                if (it->isValid())
                    values.insert(it.key(), it.value());
                else
                    values.remove(it.key());
            }
            QString staged;
            bool whole = false;
            const QByteArray text = iniText(values, codec, working, staged, whole);
            if (whole && stopping())
                return false;
            if (whole) {
                if (file.device()->write(text) == text.size() && file.commit())
                    return true;
                failure = file.errorString();
                break;
            }
            placeFailure = causeOfAnUnreadText(fileName, staged, values);
        }
        if (!placeFailure.isEmpty())
            failure = placeFailure;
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
