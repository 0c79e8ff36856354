#include "utils/qt/LeftAtEnd.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

const QString LeftAtEnd::Group = QStringLiteral("LeftAtEnd");

namespace {
const QString TextsKey = QStringLiteral("texts");

// One writer at a time within the program: a note read and written back whole.
QMutex& storeLock()
{
    static QMutex lock;
    return lock;
}

QString textsKey()
{
    return LeftAtEnd::Group + QLatin1Char('/') + TextsKey;
}
} // namespace

void LeftAtEnd::note(const QString& text)
{
    if (text.isEmpty())
        return;
    const QMutexLocker locker(&storeLock());
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN"));
    QStringList texts = store.value(textsKey()).toStringList();
    texts << text;
    store.setValue(textsKey(), texts);
    // On disk now: the process may go at any moment after.
    store.sync();
}

QStringList LeftAtEnd::take()
{
    const QMutexLocker locker(&storeLock());
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN"));
    const QStringList texts = store.value(textsKey()).toStringList();
    if (!texts.isEmpty() || store.contains(textsKey())) {
        store.remove(Group);
        store.sync();
    }
    return texts;
}
