/*
 * Numbers are formatted in one language shared by the whole process, set by speak() and guarded by
 * a read-write lock. The formatting functions go through current(), which builds a locale on each
 * call.
 */
#include "utils/qt/OperatorLocale.h"

#include <QReadWriteLock>

namespace {

// Spoken once at the start, in the GUI thread; read by the pool's workers too.
QReadWriteLock SpokenLock;
QString Spoken;

QLocale withoutGroups(QLocale locale)
{
    // In German, 12345 gives "12345" and not "12.345".
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

void OperatorLocale::speak(const QString& code)
{
    QWriteLocker locker(&SpokenLock);
    Spoken = code;
}

QString OperatorLocale::language()
{
    QReadLocker locker(&SpokenLock);
    return Spoken;
}

QLocale OperatorLocale::current()
{
    QReadLocker locker(&SpokenLock);
    // Until a code is set, the default QLocale applies.
    return withoutGroups(Spoken.isEmpty() ? QLocale() : QLocale(Spoken));
}

QString OperatorLocale::number(double value, int significantDigits)
{
    // Counts significant digits: 0.012345 with 3 gives 0.0123, where fixed() gives 0.012.
    return current().toString(value, 'g', significantDigits);
}

QString OperatorLocale::number(qlonglong value)
{
    return current().toString(value);
}

QString OperatorLocale::fixed(double value, int decimals)
{
    return current().toString(value, 'f', decimals);
}
