// SeedLink packets per second through the VR7 frame manager (packet search, record check,
// decoding with the miniSEED library, node lookup, unit and sensitivity) beside a raw
// msr_parse loop over the same 512-byte records, in the same run. The frame manager is
// fed blocks of 16 packets, about what one 20 ms poll reads from a fast link.

#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/SilentLogger.h"

#include "SeedLinkRecords.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libmseed.h>

#include <cmath>

namespace {

using SeedLinkRecords::RecordLength;

// 2048 packets in blocks of 16 make 128 pushes per pass, with no short block at the end.
const int PacketCount = 2048;
const int PacketsPerBlock = 16;

// Full Steim-2 records of a pressure-like signal, as the device streams them.
QList<QByteArray> makeRecords()
{
    // One sine cycle spans 250 samples, and i % 7 adds a small step pattern from 0 to 6. Sample
    // 62, for example, is lround(3999.68) + 6 = 4006.
    return SeedLinkRecords::pressureRecords(PacketCount, [](int i) {
        return static_cast<qint32>(std::lround(4000.0 * std::sin(2.0 * M_PI * i / 250.0))) + i % 7;
    });
}

void BM_SeedLinkPacketsBesideMsrParse(benchmark::State& state)
{
    const QList<QByteArray> records = makeRecords();
    // The decoded check and the rates below use PacketCount, not the list's size, so a short list
    // has to end the run here.
    if (records.size() != PacketCount) {
        state.SkipWithError("the records could not be packed");
        return;
    }
    const QByteArray stream = SeedLinkRecords::stream(records);
    const int blockSize = PacketsPerBlock * SeedLinkRecords::PacketLength;

    // These three are declared before the frame manager, so they are destroyed after it; it is
    // handed plain pointers to the last two.
    QSharedPointer<VR7InternalConfiguration> configuration(new VR7InternalConfiguration);
    VR7InternalState internalState;
    VR7PeriodicCalibrationParameters schedule;
    VR7FrameManager frameManager;
    frameManager.setLogger(SilentLogger::instance());
    frameManager.initialize(configuration, &internalState, &schedule);
    frameManager.nodes().updateListINode(QStringLiteral("NX"), QStringLiteral("SX_LX"), QStringLiteral("BDF"));
    // The channel just listed is looked up by the same three names and given id 1, the id the
    // counting below tests for.
    frameManager.nodes().setAcquiredNodesMap({{1, frameManager.nodes().getChannelNodeByName("NX", "SX_LX", "BDF")}});
    frameManager.setBufferType(SEEDLINK);

    // msr_parse allocates the record on its first call and reuses it afterwards, so one msr_free
    // after the loop is enough.
    MSRecord* msr = nullptr;
    double frameManagerSeconds = 0.0;
    double msrParseSeconds = 0.0;
    qint64 decoded = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int offset = 0; offset < stream.size(); offset += blockSize) {
            frameManager.push(stream.mid(offset, blockSize));
            // Each block is drained until UNKNOWN_FRAME before the next is pushed.
            for (;;) {
                DataPacket packet;
                // Reset for each call, so a packet that matched no node cannot be counted under an
                // earlier id.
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
        // Only the frame manager's time is reported to the library; the msr_parse pass that
        // follows is summed separately.
        state.SetIterationTime(seconds);

        timer.restart();
        for (const QByteArray& record : records) {
            // The data flag of 1 makes the library unpack the samples, not just the header.
            msr_parse(const_cast<char*>(record.constData()), RecordLength, &msr, RecordLength, 1, 0);
            benchmark::DoNotOptimize(msr->datasamples);
        }
        msrParseSeconds += timer.nsecsElapsed() * 1e-9;
    }
    msr_free(&msr);
    // Checked over all passes: 10 iterations must give 20480 packets.
    if (decoded != qint64(state.iterations()) * PacketCount)
        state.SkipWithError("not every packet was decoded");
    state.SetItemsProcessed(state.iterations() * PacketCount);
    const double packets = double(state.iterations()) * PacketCount;
    state.counters["packets_per_s"] = packets / frameManagerSeconds;
    state.counters["msr_parse_packets_per_s"] = packets / msrParseSeconds;
    // Both sums cover the same packets, so 0.5 means the frame manager takes twice as long as
    // msr_parse.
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
