/*
 * Makes miniSEED files and turns what the importer reads into plain lists a test can compare. The
 * functions chain: rampSamples() feeds packRecords(), writeFile() stores the records' bytes,
 * readNode() reads the path it returns and valuesOf() joins the packets' samples. They keep no
 * state between calls.
 */
#ifndef HALVOREN_IMPORTEDFILES_H
#define HALVOREN_IMPORTEDFILES_H

#include "TestSetup.h"

#include "io/ImportData.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVector>

#include <cstdlib>
#include <cstring>

#include <libmseed.h>

// What the import tests read: files of the reference set, and miniSEED records packed by
// libmseed, written to a test's folder.
namespace ImportedFiles {

// The packets of one node of a file, read in this thread.
inline QList<DataPacket> readNode(ImportData* reader, const QString& path, const QString& completeName)
{
    QList<DataPacket> packets;
    // Without a receiver object the lambda runs directly where the signal is emitted. The
    // connection stays on the reader, so give each call its own.
    QObject::connect(reader, &ImportData::dataProduced, [&](const DataPacket& p) { packets.append(p); });
    QSignalSpy atEnd(reader, &ImportData::fileAtEnd);
    reader->setCompleteName(completeName);
    reader->setNodeIdentifier(42);
    reader->initialize(QFileInfo(path));
    reader->read();
    // A read that did not announce its end exactly once yields no packets, so a partial read
    // cannot pass for a short file.
    if (atEnd.count() != 1)
        packets.clear();
    return packets;
}

inline QStringList treeNames(const DataSourceNode& node, const QString& indent = QString())
{
    QStringList lines{indent + node->getName()};
    for (const DataSourceNode& child : node->getNodes())
        lines += treeNames(child, indent + QLatin1Char(' '));
    return lines;
}

inline QString mseedDir()
{
    return TestSetup::testData(QStringLiteral("mseed-libmseed"));
}

inline QVector<double> valuesOf(const QList<DataPacket>& packets)
{
    QVector<double> values;
    for (const DataPacket& p : packets)
        values += p.values;
    return values;
}

struct Codes
{
    const char* network;
    const char* station;
    const char* location;
    const char* channel;
};

constexpr qint64 FixtureStart = 1394620200000000LL; // 2014-03-12T10:30:00 in microseconds

// Distinct integers with small differences, as a channel compresses.
inline QVector<qint32> rampSamples(int count, int offset)
{
    // The step is -8 six times, then +69: from offset 0 the values run 0, -8, -16, -24, -32, -40,
    // -48, 21.
    QVector<qint32> samples;
    for (int i = 0; i < count; ++i)
        samples.append(offset + 3 * i - (i % 7) * 11);
    return samples;
}

// The Steim-2 records of one channel's samples, packed by libmseed.
inline QList<QByteArray> packRecords(const Codes& codes, const QVector<qint32>& samples, qint64 startMicroseconds = FixtureStart,
                              double rate = 100.0, int recordLength = 512)
{
    QList<QByteArray> records;
    MSTrace* trace = mst_init(nullptr);
    qstrncpy(trace->network, codes.network, sizeof trace->network);
    qstrncpy(trace->station, codes.station, sizeof trace->station);
    qstrncpy(trace->location, codes.location, sizeof trace->location);
    qstrncpy(trace->channel, codes.channel, sizeof trace->channel);
    trace->starttime = startMicroseconds;
    trace->samprate = rate;
    trace->sampletype = 'i';
    trace->numsamples = trace->samplecnt = samples.size();
    // malloc() because libmseed releases the buffer with free().
    trace->datasamples = std::malloc(sizeof(qint32) * size_t(samples.size())); // freed with the trace
    std::memcpy(trace->datasamples, samples.constData(), sizeof(qint32) * size_t(samples.size()));
    // The handler copies each record, as the buffer remains libmseed's. The second 1 is the flush
    // flag: without it, samples too few to fill the last record would stay unpacked.
    mst_pack(
        trace, [](char* record, int length, void* out) { static_cast<QList<QByteArray>*>(out)->append(QByteArray(record, length)); },
        &records, recordLength, DE_STEIM2, 1, nullptr, 1, 0, nullptr);
    mst_free(&trace);
    return records;
}

// Replaces a file of the same name. The QFile closes on return, so the caller can open the path at
// once.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace ImportedFiles

#endif // HALVOREN_IMPORTEDFILES_H
