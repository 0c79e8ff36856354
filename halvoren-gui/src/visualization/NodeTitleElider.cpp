#include "visualization/NodeTitleElider.h"

#include <QFontMetrics>
#include <QStringList>

namespace {
const QChar Separator = QLatin1Char('/');
} // namespace

QString NodeTitleElider::elided(const QString& completeName, const QFontMetrics& metrics, int width)
{
    const QStringList names = completeName.split(Separator);
    if (names.size() < 2 || metrics.horizontalAdvance(completeName) <= width)
        return completeName;
    // Each name keeps its separator, so that a line's end tells the path goes on.
    QStringList pieces{QStringLiteral("…") + Separator};
    for (int index = 1; index < names.size(); ++index)
        pieces << names.at(index) + (index + 1 < names.size() ? QString(Separator) : QString());
    QStringList lines{pieces.takeFirst()};
    for (const QString& piece : qAsConst(pieces)) {
        if (metrics.horizontalAdvance(lines.last() + piece) <= width)
            lines.last() += piece;
        else
            lines << piece;
    }
    return lines.join(QLatin1Char('\n'));
}
