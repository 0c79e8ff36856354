#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include "Vr7Simulator.h"

#include <QElapsedTimer>

using namespace Halvoren::Core::Log;

// The framing in the dialogue with the simulated device, over TCP and the serial link:
// answers that lost their line ends cost the dialogue nothing.
class TestVR7FramingDialogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void damagedLineEndsCostTheDialogueNothing_data();
    void damagedLineEndsCostTheDialogueNothing();
};

void TestVR7FramingDialogue::damagedLineEndsCostTheDialogueNothing_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<int>("loss");
    // Every fourth line from the connection on, or the SeedLink greeting and answers.
    QTest::addColumn<bool>("everyFourth");
    using Loss = Vr7SimulatorState::LineEndLoss;
    const QList<QPair<const char*, Loss>> losses = {{"CR", Loss::Cr}, {"LF", Loss::Lf}, {"CR and LF", Loss::Both}};
    for (const bool serial : {false, true}) {
        for (const auto& loss : losses) {
            for (const bool everyFourth : {true, false}) {
                QTest::addRow("%s, %s lost, %s", serial ? "serial" : "TCP", loss.first,
                              everyFourth ? "every fourth line" : "greeting and SeedLink answers")
                    << serial << int(loss.second) << everyFourth;
            }
        }
    }
}

void TestVR7FramingDialogue::damagedLineEndsCostTheDialogueNothing()
{
    QFETCH(bool, serial);
    QFETCH(int, loss);
    QFETCH(bool, everyFourth);
    // The device sends nothing more before the next command: an answer whose line end was
    // lost is taken as it came, long before the command's time-out.
    const int timeoutMs = 20000;
    VR7SourceFixture fixture;
    QVERIFY(serial ? fixture.createUsbSource(false, timeoutMs) : fixture.createTcpSource(timeoutMs));
    Vr7SimulatorState& state = fixture.simulator->state();
    const auto loseLineEnds = [&state, loss](int period) {
        state.lineEndLoss = static_cast<Vr7SimulatorState::LineEndLoss>(loss);
        state.lineEndLossPeriod = period;
    };
    if (everyFourth)
        loseLineEnds(4);
    LogCapture capture;
    QElapsedTimer elapsed;
    elapsed.start();
    fixture.source->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getConnectionState(), CONNECTED, timeoutMs / 2);
    if (!everyFourth)
        loseLineEnds(1);
    ParamAcquisitionData realTime;
    realTime.mode = REAL_TIME_ACQ_MODE;
    fixture.source->startAcquisition(realTime, AcquisitionNodes());
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_ON, timeoutMs / 2);
    QVERIFY2(elapsed.elapsed() < timeoutMs, qPrintable(QString::number(elapsed.elapsed())));
    for (const LogCapture::Entry& entry : capture.entries())
        QVERIFY2(entry.level < LogLevels::Warn, qPrintable(entry.message));
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_OFF, 5000);
}

HALVOREN_TEST_MAIN(TestVR7FramingDialogue)
#include "tst_vr7framingdialogue.moc"
