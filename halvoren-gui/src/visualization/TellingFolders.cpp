/*
 * Finds the shortest run of last folders that sets a file's path apart from the others',
 * lengthening it one folder at a time.
 */
#include "visualization/TellingFolders.h"

#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace {

QStringList foldersOf(const QString& file)
{
    return QFileInfo(file).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString lastFolders(const QStringList& folders, int count)
{
    // A path with fewer folders than count gives all it has.
    return folders.mid(qMax(0, folders.size() - count)).join(QLatin1Char('/'));
}

} // namespace

QString TellingFolders::telling(const QString& file, const QStringList& others)
{
    const QStringList folders = foldersOf(file);
    if (others.isEmpty() || folders.isEmpty())
        return QString();
    QList<QStringList> othersFolders;
    for (const QString& other : others)
        othersFolders << foldersOf(other);
    // As few folders as tell it from every other; all of them when none can.
    int count = 1;
    // count is captured by reference, so each turn of the loop compares one folder more: a/x and
    // b/x are alike at 1 and differ at 2.
    const auto alike = [&folders, &count](const QStringList& other) {
        return lastFolders(other, count) == lastFolders(folders, count);
    };
    while (count < folders.size() && std::any_of(othersFolders.cbegin(), othersFolders.cend(), alike))
        ++count;
    return lastFolders(folders, count);
}
