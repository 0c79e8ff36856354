#include "FileContents.h"
#include "LogCapture.h"
#include "SimulatedVr7Memory.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Halvoren::Core::Log;
using SimulatedVr7Memory::utcMs;

// A memory download whose window the device's memory holds only in part, into a file that
// already exists: the former file is replaced by a whole window only.

namespace {

const int PacketHeaderLength = 8;

// The raw pressure records the simulator sent.
QByteArray sentPressureRecords(const Vr7Simulator& simulator)
{
    QByteArray records;
    for (const Vr7SimulatorRecord& record : simulator.sentRecords()) {
        if (record.channel == "BDF")
            records += record.packet.mid(PacketHeaderLength);
    }
    return records;
}

} // namespace

class TestVR7IncompleteDownload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formerFileIsReplacedByAWholeWindowOnly_data();
    void formerFileIsReplacedByAWholeWindowOnly();
};

void TestVR7IncompleteDownload::formerFileIsReplacedByAWholeWindowOnly_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<qint64>("memoryBeginMs");
    QTest::addColumn<qint64>("memoryEndMs");
    QTest::addColumn<double>("durationMs");
    QTest::addColumn<qint64>("deviceTimeMs");
    QTest::addColumn<QString>("missing");

    // The windows start at 00:01:00; the device's clock stands at 00:05:00 unless told
    // otherwise. The window lacking its end runs past the clock, or the memory lacks it
    // although the clock passed it by more than a record (2 s); the whole one ends where the
    // memory does, or within a record of the clock, whose last record may still be filling.
    for (const bool serial : {false, true}) {
        const char* link = serial ? "pty" : "tcp";
        QTest::newRow(qPrintable(QStringLiteral("%1, memory lacking the start").arg(link)))
            << serial << utcMs(1, 20) << utcMs(10, 0) << 2 * 60 * 1000.0 << utcMs(5, 0)
            << "la mémoire du VR7 ne tient pas le début de la fenêtre de temps : aucune donnée du 01/06/2014 "
               "00:01:00.000 au 01/06/2014 00:01:20.000 UTC";
        QTest::newRow(qPrintable(QStringLiteral("%1, window ending after the clock").arg(link)))
            << serial << utcMs(0, 0) << utcMs(1, 20) << 20 * 60 * 1000.0 << utcMs(5, 0)
            << "le VR7 a clos la fenêtre de temps sans ses données du 01/06/2014 00:01:20.000 au 01/06/2014 "
               "00:21:00.000 UTC";
        QTest::newRow(qPrintable(QStringLiteral("%1, memory lacking the end the clock passed").arg(link)))
            << serial << utcMs(0, 0) << utcMs(1, 20) << 2 * 60 * 1000.0 << utcMs(5, 0)
            << "la mémoire du VR7 ne tient pas la fin de la fenêtre de temps : aucune donnée du 01/06/2014 "
               "00:01:20.000 au 01/06/2014 00:03:00.000 UTC";
        QTest::newRow(qPrintable(QStringLiteral("%1, whole window").arg(link)))
            << serial << utcMs(0, 0) << utcMs(1, 20) << 20 * 1000.0 << utcMs(5, 0) << QString();
        QTest::newRow(qPrintable(QStringLiteral("%1, window ending within a record of the clock").arg(link)))
            << serial << utcMs(0, 0) << utcMs(1, 20) << (3 * 60 + 59) * 1000.0 << utcMs(4, 59, 200) << QString();
    }
}

void TestVR7IncompleteDownload::formerFileIsReplacedByAWholeWindowOnly()
{
    QFETCH(bool, serial);
    QFETCH(qint64, memoryBeginMs);
    QFETCH(qint64, memoryEndMs);
    QFETCH(double, durationMs);
    QFETCH(qint64, deviceTimeMs);
    QFETCH(QString, missing);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    SimulatedVr7Memory::fill(state, memoryBeginMs, memoryEndMs, SimulatedVr7Memory::PressureOnly);
    QVERIFY(fixture.createSourceOver(serial, 2000));
    QVERIFY(fixture.connectSource());
    // Set as the download is asked: the device is asked its time before the window is judged.
    state.clockOffsetMs = deviceTimeMs - QDateTime::currentMSecsSinceEpoch();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("former.mseed"));
    const QString partial = folder.filePath(QStringLiteral("former (partiel).mseed"));
    {
        QFile former(path);
        QVERIFY(former.open(QIODevice::WriteOnly));
        former.write("the hour the device no longer has");
    }
    const bool whole = missing.isEmpty();
    LogCapture capture;
    fixture.source->downloadData({"BDF"}, QDateTime::fromMSecsSinceEpoch(utcMs(1, 0), Qt::UTC), durationMs, path);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              20000);

    const QByteArray records = sentPressureRecords(*fixture.simulator);
    QVERIFY(!records.isEmpty());
    if (whole) {
        QCOMPARE(contentsOf(path), records);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("former.mseed")}));
        QCOMPARE(capture.count(LogLevels::InfoToast,
                               QStringLiteral("Téléchargement terminé : 10 enregistrements écrits dans %1").arg(path)),
                 1);
        return;
    }
    QCOMPARE(contentsOf(path), QByteArray("the hour the device no longer has"));
    QCOMPARE(contentsOf(partial), records);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             QStringList({QStringLiteral("former (partiel).mseed"), QStringLiteral("former.mseed")}));
    const int written = records.size() / 512;
    const QString head = QStringLiteral("Téléchargement incomplet : %1 enregistrements écrits dans le fichier partiel %2 (BDF : ")
                             .arg(written)
                             .arg(partial);
    QCOMPARE(capture.count(LogLevels::WarnToast, head), 1);
    QCOMPARE(capture.count(LogLevels::WarnToast, QStringLiteral(" ; %1 n'a pas été remplacé ; ").arg(path)), 1);
    QCOMPARE(capture.count(LogLevels::WarnToast, missing), 1);
    QVERIFY(!capture.contains(-1, QStringLiteral("Téléchargement terminé")));
}

HALVOREN_TEST_MAIN(TestVR7IncompleteDownload)
#include "tst_vr7incompletedownload.moc"
