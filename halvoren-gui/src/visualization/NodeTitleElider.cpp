/*
 * Shortens a node's path to a title width by giving up the first name before the others.
 * tellingFrom compares the path with the other titles and returns an index into the first name;
 * elided takes that index, builds a shortened head and wraps the remaining names after it.
 */
#include "visualization/NodeTitleElider.h"

#include <QFontMetrics>
#include <QStringList>

namespace {
const QChar Separator = QLatin1Char('/');
const QString Ellipsis = QStringLiteral("…");
} // namespace

QString NodeTitleElider::elided(const QString& completeName, const QFontMetrics& metrics, int width, int tellingFrom,
                                const QString& folder)
{
    const QString whole = folder.isEmpty() ? completeName : folder + Separator + completeName;
    const QStringList names = completeName.split(Separator);
    if (names.size() < 2 || metrics.horizontalAdvance(whole) <= width)
        return whole;
    QString head = Ellipsis;
    if (!folder.isEmpty()) {
        const QString fileGivenWay = Separator + Ellipsis;
        // Elided on the left because the folder's end tells the files apart; the width set aside
        // covers the "/…/" that follows it.
        head = metrics.elidedText(folder, Qt::ElideLeft,
                                  width - metrics.horizontalAdvance(fileGivenWay + Separator))
            + fileGivenWay;
    } else if (tellingFrom >= 0) {
        // At 0 the whole first name is kept, so no ellipsis precedes it.
        const QString telling = (tellingFrom > 0 ? Ellipsis : QString()) + names.first().mid(tellingFrom);
        const QString fitted =
            metrics.elidedText(telling, Qt::ElideRight, width - metrics.horizontalAdvance(Separator));
        if (!fitted.isEmpty())
            head = fitted;
    }
    // Each name keeps its separator, so that a line's end tells the path goes on.
    QStringList pieces{head + Separator};
    for (int index = 1; index < names.size(); ++index)
        pieces << names.at(index) + (index + 1 < names.size() ? QString(Separator) : QString());
    QStringList lines{pieces.takeFirst()};
    for (const QString& piece : qAsConst(pieces)) {
        // Lines are filled greedily; a piece wider than the title still gets a line of its own,
        // uncut.
        if (metrics.horizontalAdvance(lines.last() + piece) <= width)
            lines.last() += piece;
        else
            lines << piece;
    }
    return lines.join(QLatin1Char('\n'));
}

int NodeTitleElider::tellingFrom(const QString& completeName, const QStringList& others)
{
    const QString first = completeName.section(Separator, 0, 0);
    const QString codes = completeName.section(Separator, 1);
    if (codes.isEmpty())
        return -1;
    int from = -1;
    for (const QString& other : others) {
        const QString otherFirst = other.section(Separator, 0, 0);
        if (other.section(Separator, 1) != codes || otherFirst == first)
            continue;
        int common = 0;
        while (common < first.size() && common < otherFirst.size() && first.at(common) == otherFirst.at(common))
            ++common;
        // Steps back to the start of the word: 2026.349.mseed and 2026.350.mseed share "2026.3",
        // and the index returns to 5, which keeps "349.mseed".
        int wordStart = common;
        while (wordStart > 0 && !QStringLiteral("._-").contains(first.at(wordStart - 1)))
            --wordStart;
        from = qMax(from, wordStart);
    }
    return from;
}
