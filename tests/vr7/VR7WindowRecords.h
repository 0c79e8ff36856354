#ifndef HALVOREN_VR7WINDOWRECORDS_H
#define HALVOREN_VR7WINDOWRECORDS_H

#include "IDataSourceNode.h"
#include "Vr7Simulator.h"

#include "frames/VR7MiniSeedRecord.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QMap>
#include <QTest>
#include <QVector>

// The simulated VR7's records as the time-window and clock-step tests set, await and read
// them: short records that follow the device's clock closely, and the blocks a downloaded file
// holds.
namespace WindowRecords {

// What the program tells of a silent device.
const QString SilenceWarning = QStringLiteral("Aucune donnée reçue du VR7");

// One block of a channel's samples as it reached the program.
struct Block
{
    double startMs = 0.0;
    double rate = 0.0;
    QVector<double> values;
};

typedef QMap<QString, QList<Block>> BlocksByChannel;

// The channels of a downloaded file, record by record.
inline BlocksByChannel decodeFile(const QString& path)
{
    BlocksByChannel blocks;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return blocks;
    const QByteArray bytes = file.readAll();
    VR7MiniSeedRecord record;
    for (int offset = 0; offset + 512 <= bytes.size(); offset += 512) {
        if (record.parse(bytes.constData() + offset, 512, 512) != 0)
            return BlocksByChannel();
        blocks[record.channel()].append({record.startTimeUs() / 1000.0, record.sampleRate(), record.values()});
    }
    return blocks;
}

// Records of 0.2 s of pressure and of 4 s of the environment channels, sent as the device
// records them, without log records.
inline void streamShortRecords(Vr7SimulatorState& state)
{
    state.sampleRate = "20";
    state.samplesPerRecord = 4;
    state.environmentSampleRate = 1.0;
    state.logPeriodMs = 0;
    state.streamTickMs = 5;
    state.speed = 1.0;
}

// The same records of the pressure alone.
inline void streamShortPressureRecords(Vr7SimulatorState& state)
{
    streamShortRecords(state);
    state.environmentSampleRate = 0.0;
}

// Waits until the device sent `count` more records.
inline bool waitForMoreRecords(const Vr7Simulator& simulator, int count)
{
    const int records = simulator.sentRecords().size();
    return QTest::qWaitFor([&] { return simulator.sentRecords().size() >= records + count; }, 10000);
}

// Waits until the records of a device on the computer's time reach the present: those it
// sends as it records them.
inline bool waitForRecordsOfNow(const Vr7Simulator& simulator)
{
    return QTest::qWaitFor(
        [&simulator] {
            const QList<Vr7SimulatorRecord> records = simulator.sentRecords();
            return !records.isEmpty()
                   && records.last().startTimeMs > double(QDateTime::currentMSecsSinceEpoch()) - 1500.0;
        },
        10000);
}

// A time as the program writes a record's.
inline QString utcText(double ms)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
}

// The node of that name among the nodes, or none.
inline DataSourceNode childNamed(const QList<DataSourceNode>& nodes, const QString& name)
{
    for (const DataSourceNode& node : nodes) {
        if (node->getName() == name)
            return node;
    }
    return DataSourceNode();
}

} // namespace WindowRecords

#endif // HALVOREN_VR7WINDOWRECORDS_H
