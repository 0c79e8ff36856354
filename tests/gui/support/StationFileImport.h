#ifndef STATIONFILEIMPORT_H
#define STATIONFILEIMPORT_H

#include <QString>
#include <QStringList>

class HalvorenApplication;

// A station file (StationFile) written and opened through the program's import, as a file
// chosen by the operator is, with its channels ticked in the selection tree so that each
// gets its plot.
class StationFileImport
{
public:
    // What went wrong; empty once the file's tree shows and its channels are ticked.
    static QString open(HalvorenApplication* application, const QString& path, const QStringList& channels);
};

#endif // STATIONFILEIMPORT_H
