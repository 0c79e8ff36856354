#include "visualization/TellingFolders.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

QStringList foldersOf(const QString& file)
{
    return QFileInfo(file).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString lastFolders(const QStringList& folders, int count)
{
    return folders.mid(qMax(0, folders.size() - count)).join(QLatin1Char('/'));
}

} // namespace

QMap<NodeIdentifier, QString> TellingFolders::of(const QMap<NodeIdentifier, QString>& names,
                                                 const QMap<NodeIdentifier, QString>& files)
{
    QMap<NodeIdentifier, QString> told;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString name = names.value(it.key());
        const QStringList folders = foldersOf(it.value());
        QList<QStringList> others;
        for (auto other = files.cbegin(); other != files.cend(); ++other) {
            if (other.key() != it.key() && names.value(other.key()) == name)
                others << foldersOf(other.value());
        }
        if (others.isEmpty() || folders.isEmpty())
            continue;
        // As few folders as tell it from every other; all of them when none can.
        int count = 1;
        const auto alike = [&folders, &count](const QStringList& other) {
            return lastFolders(other, count) == lastFolders(folders, count);
        };
        while (count < folders.size() && std::any_of(others.cbegin(), others.cend(), alike))
            ++count;
        told.insert(it.key(), lastFolders(folders, count));
    }
    return told;
}
