#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include <QElapsedTimer>

// A live stream over a serial line that carries fewer bytes than the simulated VR7 records:
// its records come ever later, and the operator hears why once; a line that carries the
// stream says nothing.

using namespace Halvoren::Core::Log;

namespace {

const QString SlowLineWarning = QStringLiteral("La liaison avec le VR7 est trop lente pour la fréquence "
                                               "d'échantillonnage de %1 Hz : ses enregistrements arrivent de plus en "
                                               "plus tard (voie BDF, ");

} // namespace

class TestVR7SlowLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void streamTheLineCannotCarryIsTold_data();
    void streamTheLineCannotCarryIsTold();
};

void TestVR7SlowLine::streamTheLineCannotCarryIsTold_data()
{
    QTest::addColumn<QByteArray>("rate");
    QTest::addColumn<int>("samplesPerRecord");
    QTest::addColumn<bool>("told");
    // 9600 baud carries 960 bytes a second: ten 520-byte packets a second are five times more.
    QTest::newRow("250 Hz at 9600 baud") << QByteArray("250") << 25 << true;
    // One packet a second, and a few log records, fit.
    QTest::newRow("100 Hz at 9600 baud") << QByteArray("100") << 100 << false;
}

void TestVR7SlowLine::streamTheLineCannotCarryIsTold()
{
    QFETCH(QByteArray, rate);
    QFETCH(int, samplesPerRecord);
    QFETCH(bool, told);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    state.sampleRate = rate;
    state.samplesPerRecord = samplesPerRecord;
    state.environmentSampleRate = 0.0;
    state.speed = 1.0;
    state.lineBytesPerSecond = 960;
    QVERIFY(fixture.createUsbSource(false, 5000));
    QVERIFY(fixture.connectSource());
    LogCapture capture;
    QVERIFY(fixture.startRealTimeAcquisition());
    const QString warning = SlowLineWarning.arg(QString::fromLatin1(rate));
    QElapsedTimer streaming;
    streaming.start();
    // Two measures of ten seconds in a row show the lag growing: told after twenty seconds and
    // more, never later than a minute on a loaded machine.
    const bool warned = QTest::qWaitFor([&] { return capture.contains(LogLevels::WarnToast, warning); }, told ? 60000 : 30000);
    QCOMPARE(warned, told);
    if (told) {
        QVERIFY2(streaming.elapsed() >= 15000, qPrintable(QString::number(streaming.elapsed())));
        // Once, however much later the next records come.
        QVERIFY(!QTest::qWaitFor([&] { return capture.count(LogLevels::WarnToast, warning) > 1; }, 12000));
    }
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_OFF, 10000);
}

HALVOREN_TEST_MAIN(TestVR7SlowLine)
#include "tst_vr7slowline.moc"
