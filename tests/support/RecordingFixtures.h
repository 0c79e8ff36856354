#ifndef HALVOREN_RECORDINGFIXTURES_H
#define HALVOREN_RECORDINGFIXTURES_H

#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"
#include "io/FormatType.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class ImportData;
class SaveData;
class TestFileNode;

// Small builders shared by the recording and import tests: packets, node trees shaped like
// a device's, and miniSEED files read back record by record with libmseed.
namespace RecordingFixtures {

// Milliseconds since the epoch of a UTC date and time text ("2024-05-02T05:30:15.250").
double utcMs(const QString& isoText);

// A packet of `count` samples valued first, first + 1, ...
DataPacket packet(NodeIdentifier nodeId, double timestamp, int count, double frequency = 100.0,
                  const QString& unit = QStringLiteral("Pa"), double sensibility = 0.5, double first = 0.0);

// A tree network / station / [location] / channel; returns the channel, the tree kept alive by
// the returned holder list.
struct Tree
{
    QList<QSharedPointer<TestFileNode> > holders;
    DataSourceNode network;
    DataSourceNode station;
    DataSourceNode location;
    DataSourceNode channel;
};
Tree deviceTree(const QString& network, const QString& station, const QString& location, const QString& channel);

// One decoded record of a miniSEED file.
struct Record
{
    QString network;
    QString station;
    QString location;
    QString channel;
    qint64 startMicroseconds = 0;
    double sampleRate = 0.0;
    int recordLength = 0;
    char encoding = 0;
    QVector<double> samples;
};
// Every record of the file, in file order; `error` receives the library's last result.
QList<Record> readMSeed(const QString& path, int* error = nullptr);

// A new writer of the format, owned by the caller.
SaveData* writerFor(FormatType format);

// Every file under the folder, as paths relative to it, sorted.
QStringList filesUnder(const QString& folder);

// The reader the import chooses for the file by its content, owned by the caller; null when
// none recognises it.
ImportData* importReaderFor(const QString& path);

} // namespace RecordingFixtures

#endif // HALVOREN_RECORDINGFIXTURES_H
