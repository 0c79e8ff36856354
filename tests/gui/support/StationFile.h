#ifndef STATIONFILE_H
#define STATIONFILE_H

#include <QString>
#include <QStringList>

// A miniSEED file holding, for each channel of station XX.TST location 00, one record of 100
// samples (a saw-tooth of 0 to 950) starting at the same time.
class StationFile
{
public:
    static bool write(const QString& path, const QStringList& channels, qint64 startUs, double sampleRate = 20.0);
};

#endif // STATIONFILE_H
