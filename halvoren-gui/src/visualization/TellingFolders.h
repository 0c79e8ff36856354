#ifndef HALVOREN_TELLINGFOLDERS_H
#define HALVOREN_TELLINGFOLDERS_H

#include "HalvorenPluginTypes.h"

#include <QMap>
#include <QString>

// Files of one name opened from two folders (a station's day file copied from two disks)
// give their channels one complete name: the folders are what tells them apart. The plots'
// titles and the spectral legend name the same folder for a node, so that the operator ties
// a spectrum to its plot.
class TellingFolders
{
public:
    // For each node whose complete name another node shares, the end of its file's folder that
    // no other of that name ends with ("disk-a", or "2026/disk-a" where the last folders are
    // alike); none for the other nodes, and for nodes without a file.
    // names: the complete names of the nodes shown; files: the paths of those read from files.
    static QMap<NodeIdentifier, QString> of(const QMap<NodeIdentifier, QString>& names,
                                            const QMap<NodeIdentifier, QString>& files);
};

#endif // HALVOREN_TELLINGFOLDERS_H
