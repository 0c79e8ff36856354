// SeedLink packets per second through the VR7 frame manager (packet search, record check,
// decoding with the miniSEED library, node lookup, unit and sensitivity) beside a raw
// msr_parse loop over the same 512-byte records, in the same run. The frame manager is
// fed blocks of 16 packets, about what one 20 ms poll reads from a fast link.

#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/SilentLogger.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libmseed.h>

#include <cmath>
#include <cstring>

namespace {

const int PacketCount = 2048;
const int PacketsPerBlock = 16;
const int RecordLength = 512;

void keepRecord(char* record, int length, void* records)
{
    static_cast<QList<QByteArray>*>(records)->append(QByteArray(record, length));
}

// The check byte the VR7 puts at byte 56: the XOR of the record with that byte as 0.
void setCheckByte(QByteArray& record)
{
    record[56] = 0;
    unsigned char check = 0;
    for (const char byte : record)
        check ^= static_cast<unsigned char>(byte);
    record[56] = static_cast<char>(check);
}

// Full Steim-2 records of a pressure-like signal, as the device streams them.
QList<QByteArray> makeRecords()
{
    QVector<qint32> samples(PacketCount * 1000);
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<qint32>(std::lround(4000.0 * std::sin(2.0 * M_PI * i / 250.0))) + i % 7;
    MSRecord* msr = msr_init(nullptr);
    qstrncpy(msr->network, "NX", sizeof(msr->network));
    qstrncpy(msr->station, "SX", sizeof(msr->station));
    qstrncpy(msr->location, "LX", sizeof(msr->location));
    qstrncpy(msr->channel, "BDF", sizeof(msr->channel));
    msr->dataquality = 'D';
    msr->reclen = RecordLength;
    msr->encoding = DE_STEIM2;
    msr->byteorder = 1;
    msr->starttime = 1401616800000000LL;
    msr->samprate = 100.0;
    msr->datasamples = samples.data();
    msr->numsamples = samples.size();
    msr->sampletype = 'i';
    QList<QByteArray> records;
    int64_t packed = 0;
    msr_pack(msr, &keepRecord, &records, &packed, 1, 0);
    msr->datasamples = nullptr;
    msr_free(&msr);
    records = records.mid(0, PacketCount);
    for (QByteArray& record : records)
        setCheckByte(record);
    return records;
}

QByteArray seedLinkStream(const QList<QByteArray>& records)
{
    QByteArray stream;
    for (int i = 0; i < records.size(); ++i)
        stream += "SL" + QByteArray::number(i + 1, 16).toUpper().rightJustified(6, '0') + records.at(i);
    return stream;
}

void BM_SeedLinkPacketsBesideMsrParse(benchmark::State& state)
{
    const QList<QByteArray> records = makeRecords();
    if (records.size() != PacketCount) {
        state.SkipWithError("the records could not be packed");
        return;
    }
    const QByteArray stream = seedLinkStream(records);
    const int blockSize = PacketsPerBlock * (RecordLength + 8);

    QSharedPointer<VR7InternalConfiguration> configuration(new VR7InternalConfiguration);
    VR7InternalState internalState;
    VR7PeriodicCalibrationParameters schedule;
    VR7FrameManager frameManager;
    frameManager.setLogger(SilentLogger::instance());
    frameManager.initialize(configuration, &internalState, &schedule);
    frameManager.updateListINode(QStringLiteral("NX"), QStringLiteral("SX_LX"), QStringLiteral("BDF"));
    frameManager.setAcquiredNodesMap({{1, frameManager.getChannelNodeByName("NX", "SX_LX", "BDF")}});
    frameManager.setBufferType(SEEDLINK);

    MSRecord* msr = nullptr;
    double frameManagerSeconds = 0.0;
    double msrParseSeconds = 0.0;
    qint64 decoded = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int offset = 0; offset < stream.size(); offset += blockSize) {
            frameManager.push(stream.mid(offset, blockSize));
            for (;;) {
                DataPacket packet;
                packet.nodeId = UnknownNodeIdentifier;
                if (frameManager.processSeedLinkPacket(true, packet, false, QStringList(), nullptr) == UNKNOWN_FRAME)
                    break;
                if (packet.nodeId == 1 && !packet.values.isEmpty())
                    ++decoded;
                benchmark::DoNotOptimize(packet.values.constData());
            }
        }
        const double seconds = timer.nsecsElapsed() * 1e-9;
        frameManagerSeconds += seconds;
        state.SetIterationTime(seconds);

        timer.restart();
        for (const QByteArray& record : records) {
            msr_parse(const_cast<char*>(record.constData()), RecordLength, &msr, RecordLength, 1, 0);
            benchmark::DoNotOptimize(msr->datasamples);
        }
        msrParseSeconds += timer.nsecsElapsed() * 1e-9;
    }
    msr_free(&msr);
    if (decoded != qint64(state.iterations()) * PacketCount)
        state.SkipWithError("not every packet was decoded");
    state.SetItemsProcessed(state.iterations() * PacketCount);
    const double packets = double(state.iterations()) * PacketCount;
    state.counters["packets_per_s"] = packets / frameManagerSeconds;
    state.counters["msr_parse_packets_per_s"] = packets / msrParseSeconds;
    state.counters["ratio"] = msrParseSeconds / frameManagerSeconds;
}
BENCHMARK(BM_SeedLinkPacketsBesideMsrParse)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
