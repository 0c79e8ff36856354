#include "Utils/VR7Utils.h"

#include <QStringList>

QString VR7Utils::formatUptime(const QDateTime& uptime)
{
    const qint64 now = QDateTime::currentDateTime().toUTC().toMSecsSinceEpoch();
    return formatElapsedTime(now - uptime.toMSecsSinceEpoch());
}

QString VR7Utils::formatElapsedTime(qint64 elapsedMs)
{
    // The elapsed time is read on the calendar, counted from 1970-01-01 00:00:00 UTC.
    const QDateTime elapsed = QDateTime::fromMSecsSinceEpoch(elapsedMs, Qt::UTC);
    const int years = elapsed.date().year() - 1970;
    const int days = elapsed.date().dayOfYear() - 1;
    const QTime time = elapsed.time();

    QStringList parts;
    if (years > 0)
        parts << (years == 1 ? tr("%1 an") : tr("%1 ans")).arg(years);
    if (days > 0 || !parts.isEmpty())
        parts << (days == 1 ? tr("%1 jour") : tr("%1 jours")).arg(days);
    if (time.hour() > 0 || !parts.isEmpty())
        parts << (time.hour() == 1 ? tr("%1 heure") : tr("%1 heures")).arg(time.hour());
    if (time.minute() > 0 || !parts.isEmpty())
        parts << tr("%1 min").arg(time.minute());
    parts << tr("%1 sec").arg(time.second());
    return parts.join(QStringLiteral(", "));
}
