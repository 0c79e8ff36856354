/*
 * Adds a file filter's first suffix to a path that ends in none of that filter's suffixes.
 */
#include "utils/qt/FilterSuffix.h"

#include <QFileInfo>
#include <QRegularExpression>

QStringList FilterSuffix::suffixesOf(const QString& filter)
{
    // The patterns stand between the last parentheses; without them the filter is its patterns.
    const int open = filter.lastIndexOf(QLatin1Char('('));
    const int close = filter.lastIndexOf(QLatin1Char(')'));
    // "Data (*.abc *.xyz)" leaves "*.abc *.xyz".
    const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
    // Takes only a star, a dot and plain text: "*.tar.gz" gives "tar.gz", while "*" and "*.*" give
    // no suffix.
    static const QRegularExpression onePattern(QStringLiteral("^\\*\\.([^\\s*?\\[\\]]+)$"));
    QStringList suffixes;
    for (const QString& pattern : patterns.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = onePattern.match(pattern);
        if (match.hasMatch())
            suffixes.append(match.captured(1));
    }
    return suffixes;
}

QString FilterSuffix::completed(const QString& path, const QString& filter)
{
    const QStringList suffixes = suffixesOf(filter);
    if (path.isEmpty() || suffixes.isEmpty())
        return path;
    const QFileInfo chosen(path);
    // Something that exists but is neither file nor folder, such as a device or a pipe, keeps its
    // exact name.
    if (chosen.exists() && !chosen.isFile() && !chosen.isDir())
        return path;
    for (const QString& suffix : suffixes) {
        // The dot is part of the test: for the suffix "abc", "run.ABC" stays as it is and "runabc"
        // becomes "runabc.abc".
        if (chosen.fileName().endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
            return path;
    }
    return path + QLatin1Char('.') + suffixes.first();
}
