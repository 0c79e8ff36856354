/*
 * Turns a span of milliseconds into a comma-separated text running from years down to seconds. One
 * template does the splitting for both the translated and the source text, which differ only in
 * the function that words each unit. The uptime text first takes the span from the boot date to
 * now, then follows the translated path.
 */
#include "Utils/VR7Utils.h"

#include <QStringList>

namespace {

// The parts of an elapsed time, each unit worded by the given function from its source text.
template <typename Word>
QString elapsedTime(qint64 elapsedMs, Word word)
{
    // The elapsed time is read on the calendar, counted from 1970-01-01 00:00:00 UTC.
    const QDateTime elapsed = QDateTime::fromMSecsSinceEpoch(elapsedMs, Qt::UTC);
    // Year 1970 and day 1 stand for zero: 90061000 ms falls on 2 January at 01:01:01, so one day,
    // one hour, one minute, one second.
    const int years = elapsed.date().year() - 1970;
    const int days = elapsed.date().dayOfYear() - 1;
    const QTime time = elapsed.time();

    QStringList parts;
    if (years > 0)
        parts << word(years == 1 ? QT_TRANSLATE_NOOP("VR7Utils", "%1 an") : QT_TRANSLATE_NOOP("VR7Utils", "%1 ans"))
                     .arg(years);
    // Once a larger unit is written, smaller ones follow even at zero: 3600000 ms gives 1 hour, 0
    // min, 0 sec.
    if (days > 0 || !parts.isEmpty())
        parts << word(days == 1 ? QT_TRANSLATE_NOOP("VR7Utils", "%1 jour") : QT_TRANSLATE_NOOP("VR7Utils", "%1 jours"))
                     .arg(days);
    if (time.hour() > 0 || !parts.isEmpty())
        parts << word(time.hour() == 1 ? QT_TRANSLATE_NOOP("VR7Utils", "%1 heure")
                                       : QT_TRANSLATE_NOOP("VR7Utils", "%1 heures"))
                     .arg(time.hour());
    if (time.minute() > 0 || !parts.isEmpty())
        parts << word(QT_TRANSLATE_NOOP("VR7Utils", "%1 min")).arg(time.minute());
    // Written even at zero, so the text is never empty.
    parts << word(QT_TRANSLATE_NOOP("VR7Utils", "%1 sec")).arg(time.second());
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString VR7Utils::formatUptime(const QDateTime& uptime)
{
    const qint64 now = QDateTime::currentDateTime().toUTC().toMSecsSinceEpoch();
    return formatElapsedTime(now - uptime.toMSecsSinceEpoch());
}

QString VR7Utils::formatElapsedTime(qint64 elapsedMs)
{
    return elapsedTime(elapsedMs, [](const char* source) { return tr(source); });
}

QString VR7Utils::elapsedTimeSourceText(qint64 elapsedMs)
{
    return elapsedTime(elapsedMs, [](const char* source) { return QString::fromUtf8(source); });
}
