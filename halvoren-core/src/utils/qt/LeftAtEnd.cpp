#include "utils/qt/LeftAtEnd.h"

#include "log/LoggerFactory.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSettings>
#include <QThreadPool>

#include <unistd.h>

using namespace Halvoren::Core::Log;

const QString LeftAtEnd::Group = QStringLiteral("LeftAtEnd");

namespace {
const QString TextsKey = QStringLiteral("texts");

struct Notes
{
    // Held by a write from taking the texts to their sync, and by take(): a text is always
    // either waiting or in the store.
    QMutex storeLock;
    QMutex waitingLock;
    QStringList waiting;
    // One writer, in the order of the notes.
    QThreadPool writer;
    QAtomicInteger<bool> ending = false;
    QAtomicInteger<bool> writeFailureTold = false;
};

Notes& notes()
{
    // Never deleted: a write a stalled disk holds past the program's bounded wait must not
    // hold the process's exit.
    static Notes* const state = [] {
        auto* made = new Notes;
        made->writer.setMaxThreadCount(1);
        return made;
    }();
    return *state;
}

QString textsKey()
{
    return LeftAtEnd::Group + QLatin1Char('/') + TextsKey;
}

QSettings* openStore()
{
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"),
                         QStringLiteral("HALVOREN"));
}

void writeWaiting()
{
    Notes& state = notes();
    const QMutexLocker store(&state.storeLock);
    QStringList texts;
    {
        const QMutexLocker waiting(&state.waitingLock);
        texts.swap(state.waiting);
    }
    if (texts.isEmpty())
        return;
    const QScopedPointer<QSettings> settings(openStore());
    settings->setValue(textsKey(), settings->value(textsKey()).toStringList() + texts);
    // On disk now: the process may go at any moment after.
    settings->sync();
    if (settings->status() == QSettings::NoError || state.writeFailureTold.fetchAndStoreRelaxed(true))
        return;
    HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("LeftAtEnd")), LogLevels::Error,
                 LeftAtEnd::tr("Le fichier %1 ne peut pas être écrit : le prochain démarrage ne redira pas ce que "
                               "cette fermeture laisse")
                     .arg(QDir::toNativeSeparators(settings->fileName())));
}

// Where a start marks the texts it told from a store that could not forget them: the
// temporary folder, one mark per account and store, so that the next starts tell them no more.
QString toldMark(const QString& storeFile)
{
    const QByteArray store =
        QCryptographicHash::hash(QFile::encodeName(storeFile), QCryptographicHash::Sha1).toHex().left(16);
    return QDir::tempPath() + QStringLiteral("/halvoren-told-%1-%2").arg(::geteuid()).arg(QString::fromLatin1(store));
}

QByteArray fingerprint(const QStringList& texts)
{
    return QCryptographicHash::hash(texts.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex();
}

// Only the account's own mark counts: another account may have made a file of that name.
bool markedTold(const QString& mark, const QByteArray& texts)
{
    const QFileInfo info(mark);
    if (!info.isFile() || info.isSymLink() || info.ownerId() != ::geteuid())
        return false;
    QFile file(mark);
    return file.open(QIODevice::ReadOnly) && file.readAll() == texts;
}

void markTold(const QString& mark, const QByteArray& texts)
{
    // Written aside and renamed over: a link planted under the name is replaced, not followed.
    QSaveFile file(mark);
    if (file.open(QIODevice::WriteOnly) && file.write(texts) == texts.size())
        file.commit();
}
} // namespace

void LeftAtEnd::note(const QString& text)
{
    if (text.isEmpty())
        return;
    Notes& state = notes();
    {
        const QMutexLocker waiting(&state.waitingLock);
        state.waiting << text;
    }
    state.writer.start([] { writeWaiting(); });
}

bool LeftAtEnd::waitForNotes(int msecs)
{
    return notes().writer.waitForDone(msecs);
}

void LeftAtEnd::setProgramEnding()
{
    notes().ending.storeRelease(true);
}

bool LeftAtEnd::isProgramEnding()
{
    return notes().ending.loadAcquire();
}

QStringList LeftAtEnd::take()
{
    Notes& state = notes();
    state.ending.storeRelease(false);
    const QMutexLocker locker(&state.storeLock);
    const QScopedPointer<QSettings> store(openStore());
    QStringList texts = store->value(textsKey()).toStringList();
    if (!texts.isEmpty() || store->contains(textsKey())) {
        const QString mark = toldMark(store->fileName());
        const QByteArray told = fingerprint(texts);
        const bool toldBefore = markedTold(mark, told);
        store->remove(Group);
        store->sync();
        if (store->status() == QSettings::NoError)
            QFile::remove(mark);
        else if (!toldBefore)
            markTold(mark, told);
        if (toldBefore)
            texts.clear();
    }
    const QMutexLocker waiting(&state.waitingLock);
    texts << state.waiting;
    state.waiting.clear();
    return texts;
}
