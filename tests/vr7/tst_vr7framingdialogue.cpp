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
    void streamLeftRunningIsLeftWhateverCarriesTheAnswers_data();
    void streamLeftRunningIsLeftWhateverCarriesTheAnswers();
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

void TestVR7FramingDialogue::streamLeftRunningIsLeftWhateverCarriesTheAnswers_data()
{
    QTest::addColumn<bool>("serial");
    QTest::newRow("TCP") << false;
    QTest::newRow("serial") << true;
}

// A device a crashed program left streaming, which missed the first BYE: no data record fills
// during the handshake, and every answer comes inside a log record. The stream runs all the
// same: the handshake tells it and leaves it, and the acquisition that follows starts.
void TestVR7FramingDialogue::streamLeftRunningIsLeftWhateverCarriesTheAnswers()
{
    QFETCH(bool, serial);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    state.speed = 1.0;
    state.sampleRate = "1";
    state.environmentSampleRate = 0.0;
    state.logPeriodMs = 0;
    QVERIFY(fixture.createSourceOver(serial, 5000));
    Vr7Simulator* simulator = fixture.simulator.data();
    if (serial)
        simulator->streamLeftByACrash();
    else
        connect(simulator, &Vr7Simulator::peerConnected, simulator, &Vr7Simulator::streamLeftByACrash);
    LogCapture capture;
    QVERIFY(fixture.connectSource());
    QVERIFY(capture.contains(LogLevels::Warn,
                             QStringLiteral("La transaction SEEDLink semble toujours en cours..., réenvoi de la "
                                            "commande pour quitter la transaction SEEDLink courante")));
    QVERIFY(simulator->receivedSentences().contains("BYE"));
    QTRY_VERIFY_WITH_TIMEOUT(!simulator->isInSeedLink() && !simulator->isStreaming(), 5000);
    QCOMPARE(fixture.source->getConnectionState(), CONNECTED);

    state.samplesPerRecord = 1;
    state.speed = 20.0;
    QVERIFY(fixture.startRealTimeAcquisition());
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (!entry.message.startsWith(QStringLiteral("La transaction SEEDLink semble toujours en cours")))
            QVERIFY2(entry.level < LogLevels::Error, qPrintable(entry.message));
    }
}

HALVOREN_TEST_MAIN(TestVR7FramingDialogue)
#include "tst_vr7framingdialogue.moc"
