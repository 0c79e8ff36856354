/*
 * Supplies recording and import tests with inputs and reads written results back. packet() and
 * deviceTree() make the data and the nodes a writer is fed, writerFor() picks that writer, and
 * filesUnder() and readMSeed() turn what reached the disk into plain values a test can compare.
 * importReaderFor() goes the other way and asks the import code which reader it would use. The
 * functions share no state, so they can be called in any order.
 */
#include "RecordingFixtures.h"

#include "TestFileNode.h"

#include "io/ImportDataController.h"
#include "io/ReaderFactory.h"
#include "io/mseed/SaveMSeedData.h"
#include "io/mseed/SaveMSeedSDSData.h"
#include "io/zelvo/SaveZelvoData.h"
#include "io/zelvo/SaveZelvoTreeData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <libmseed.h>

namespace {
// Reaches the import's choice of reader without loading anything.
class ReaderChoice : public ImportDataController
{
public:
    using ImportDataController::readerFactory;
};
}

namespace RecordingFixtures {

// The controller exists for this call only; the reader it creates outlives it and goes to the
// caller.
ImportData* importReaderFor(const QString& path)
{
    ReaderChoice choice;
    return choice.readerFactory().createReader(path);
}

double utcMs(const QString& isoText)
{
    // Text without a zone is parsed as local time. setTimeSpec() then keeps the clock fields and
    // only relabels them, so 05:30:15.250 stays 05:30:15.250 in UTC; toUTC() would shift it by the
    // machine's offset.
    QDateTime time = QDateTime::fromString(isoText, Qt::ISODateWithMs);
    time.setTimeSpec(Qt::UTC);
    return double(time.toMSecsSinceEpoch());
}

DataPacket packet(NodeIdentifier nodeId, double timestamp, int count, double frequency, const QString& unit,
                  double sensibility, double first)
{
    DataPacket p;
    p.nodeId = nodeId;
    p.timestamp = timestamp;
    p.frequency = frequency;
    p.unit = unit;
    p.sensibility = sensibility;
    // A count of 3 with first 10 gives 10, 11, 12; a count of zero leaves the packet without
    // samples.
    for (int i = 0; i < count; ++i)
        p.values.append(first + i);
    return p;
}

Tree deviceTree(const QString& network, const QString& station, const QString& location, const QString& channel)
{
    Tree tree;
    auto device = TestFileNode::create(QStringLiteral("VR7"));
    auto net = device->addChild(network);
    net->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::NETWORK);
    auto sta = net->addChild(station, IDataSourceNode::HEALTHSTATE);
    sta->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::STATION);
    QSharedPointer<TestFileNode> parent = sta;
    // A null location leaves the level out and hangs the channel on the station. An empty but
    // non-null one still makes a location node, with an empty name.
    if (!location.isNull()) {
        auto loc = sta->addChild(location);
        loc->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::LOCALISATION);
        tree.location = loc;
        parent = loc;
    }
    auto chan = parent->addChild(channel, IDataSourceNode::DATA);
    chan->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::CHANNEL);
    // The device has no field of its own in Tree, so this list is the way to reach the root.
    tree.holders = {device};
    tree.network = net;
    tree.station = sta;
    tree.channel = chan;
    return tree;
}

QList<Record> readMSeed(const QString& path, int* error)
{
    QList<Record> records;
    const QByteArray name = QFile::encodeName(path);
    MSFileParam* state = nullptr;
    MSRecord* msr = nullptr;
    int result = MS_NOERROR;
    // Record length 0 lets libmseed detect the length; the two ones skip bytes that are not data
    // and unpack the samples. The loop also ends on a normal end of file, so a complete read
    // reports MS_ENDOFFILE, not MS_NOERROR.
    while ((result = ms_readmsr_r(&state, &msr, name.constData(), 0, nullptr, nullptr, 1, 1, 0)) == MS_NOERROR) {
        Record r;
        r.network = QString::fromLatin1(msr->network);
        r.station = QString::fromLatin1(msr->station);
        r.location = QString::fromLatin1(msr->location);
        r.channel = QString::fromLatin1(msr->channel);
        r.startMicroseconds = msr->starttime;
        r.sampleRate = msr->samprate;
        r.recordLength = msr->reclen;
        r.encoding = msr->encoding;
        for (int64_t i = 0; i < msr->numsamples; ++i) {
            // Samples of each type are widened to double, so tests compare one type whatever the
            // encoding. The default branch takes text bytes, an 'A' becoming 65.
            switch (msr->sampletype) {
            case 'd':
                r.samples.append(static_cast<double*>(msr->datasamples)[i]);
                break;
            case 'f':
                r.samples.append(static_cast<float*>(msr->datasamples)[i]);
                break;
            case 'i':
                r.samples.append(static_cast<int32_t*>(msr->datasamples)[i]);
                break;
            default:
                r.samples.append(static_cast<signed char*>(msr->datasamples)[i]);
                break;
            }
        }
        records.append(r);
    }
    // A null file name makes libmseed close the file and free the state and the record. Its return
    // value is dropped so that `result` still tells how the loop ended.
    ms_readmsr_r(&state, &msr, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    if (error)
        *error = result;
    return records;
}

SaveData* writerFor(FormatType format)
{
    // ZELVO_SINGLE_FILE, like a value not listed here, reaches the return below the switch, so the
    // result is never null.
    switch (format) {
    case MSEED_SINGLE_FILE:
        return new SaveMSeedData;
    case MSEED_SDS:
        return new SaveMSeedSDSData;
    case ZELVO_TREE:
        return new SaveZelvoTreeData;
    case ZELVO_SINGLE_FILE:
        break;
    }
    return new SaveZelvoData;
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // QDirIterator promises no order; sorting lets a test compare the list with a fixed one.
    files.sort();
    return files;
}

} // namespace RecordingFixtures
