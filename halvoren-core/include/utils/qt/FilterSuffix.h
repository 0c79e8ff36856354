#ifndef HALVOREN_FILTERSUFFIX_H
#define HALVOREN_FILTERSUFFIX_H

#include "HalvorenCoreExport.h"

#include <QString>
#include <QStringList>

// The suffixes a chooser's name filter names ("Images (*.png *.jpg)" names "png" and "jpg"),
// and the name a save chooser gives back: the operator's name, with the filter's first
// suffix added unless it already ends with one of them. A dot inside the name ("log.v2",
// "station.SX") is part of the name, not a suffix of the kind chosen.
class HALVOREN_CORE_EXPORT FilterSuffix
{
public:
    // None for a filter of any name ("Tous (*)") or without patterns.
    static QStringList suffixesOf(const QString& filter);
    // `path` as the operator means it under `filter`. A file that is neither a regular file nor
    // a folder (a pipe, a device: /dev/null) keeps its name: a suffix would make a new file
    // beside it.
    static QString completed(const QString& path, const QString& filter);

private:
    FilterSuffix() = delete;
};

#endif // HALVOREN_FILTERSUFFIX_H
