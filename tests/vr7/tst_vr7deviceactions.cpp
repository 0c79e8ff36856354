/*
 * Runs the VR7 data source against a simulated VR7 and checks the sentences the device receives,
 * the state the source ends in and the messages it logs. Before each test a new fixture is built,
 * which gives access to both the simulator and the source. A test then creates the source over TCP
 * or USB, connects it where the case needs a link, and calls one action. Refusals are staged
 * either by not connecting or by giving the simulator an error answer for one sentence.
 */
#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"

#include <QSignalSpy>

using namespace Halvoren::Core::Log;

// The device actions of the VR7 data source that the plug-in's own pages call, against the
// simulated VR7.

namespace {

// The final full stop matters: the USB notice goes on with " :" at that place, so this text is not
// a part of the USB one and the two can be counted apart.
const QString TcpResetNotice = QStringLiteral("Réinitialisation du VR7.");
const QString UsbResetNotice =
    QStringLiteral("Réinitialisation du VR7 : débrancher et rebrancher la prise USB avant de reconnecter le pilote.");

} // namespace

// Qt Test calls the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row, with init() and cleanup() around each run.
class TestVR7DeviceActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sentencesWithoutAnswer_data();
    void sentencesWithoutAnswer();
    void eraseDuringAnAcquisitionLeavesTheStreamFirst();
    void resetNoticeOverUsbAsksToReplugTheCable();
    void actionsWhileDisconnectedOnlyWarn_data();
    void actionsWhileDisconnectedOnlyWarn();
    void ledStateChangeIsAcknowledged();
    void ledStateChangeRefusedOrDisconnectedStillFinishes();
    void magnetPositionIsReadFromTheStatus();
    void periodicCalibrationIsReadAndWritten();
    void periodicCalibrationWriteRefused();
    void availabilityFollowsTheStates();

private:
    // Owned here, and replaced before each row, so simulator overrides and recorded sentences do
    // not leak from one test into the next.
    QScopedPointer<VR7SourceFixture> m_fixture;
};

void TestVR7DeviceActions::init()
{
    m_fixture.reset(new VR7SourceFixture);
}

void TestVR7DeviceActions::cleanup()
{
    m_fixture.reset();
}

// "action" is the name of a source method, "sentence" the exact text the device must receive, and
// "resets" tells whether the source must drop the link and announce a reset.
void TestVR7DeviceActions::sentencesWithoutAnswer_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("sentence");
    QTest::addColumn<bool>("resets");

    QTest::newRow("reboot") << "rebootDevice" << QByteArray("PVR7BOOT") << true;
    QTest::newRow("reboot time board") << "rebootPPSCard" << QByteArray("PVR7BOOT,PPS") << true;
    // Unlike the time board's reboot, this one leaves the source connected and logs no reset
    // notice.
    QTest::newRow("reboot calibration board") << "rebootK4RCard" << QByteArray("PVR7BOOT,CAL") << false;
    QTest::newRow("erase data") << "eraseVR7DataMemory" << QByteArray("PVR7WIPE,DATA") << true;
    QTest::newRow("erase all") << "eraseVR7AllMemory" << QByteArray("PVR7WIPE,ALL") << true;
    QTest::newRow("schedule query") << "refreshPeriodicCalibrationParameters" << QByteArray("PVR7QPERCAL") << false;
}

void TestVR7DeviceActions::sentencesWithoutAnswer()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, sentence);
    QFETCH(bool, resets);

    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    // Taken after connecting, so the sentences of the connection itself are skipped and index 0 of
    // sentencesSince(first) is the action's own.
    const int first = m_fixture->simulator->receivedSentences().size();
    LogCapture capture;
    // The call goes by name, so invokeMethod returns false, and the row fails, when the table
    // names a method the source does not expose.
    QVERIFY(QMetaObject::invokeMethod(m_fixture->source.data(), action.toLatin1().constData()));
    // value(0) yields an empty array while nothing has arrived, so the polling can start before
    // the sentence is there.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->sentencesSince(first).value(0), sentence, 5000);
    QCOMPARE(m_fixture->source->getConnectionState(), resets ? DISCONNECTED : CONNECTED);
    QCOMPARE(capture.count(LogLevels::Info, TcpResetNotice), resets ? 1 : 0);
    QCOMPARE(capture.count(LogLevels::Error), 0);
    // Exactly one sentence: no repeat, and no BYE, since no stream was running.
    QCOMPARE(m_fixture->sentencesSince(first).size(), 1);
}

void TestVR7DeviceActions::eraseDuringAnAcquisitionLeavesTheStreamFirst()
{
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    QVERIFY(m_fixture->startRealTimeAcquisition());
    const int first = m_fixture->simulator->receivedSentences().size();
    m_fixture->source->eraseVR7DataMemory();
    // Checked without waiting: by the time the erase call returns, the source must have left both
    // the acquisition and the connection. Only the arrival of the sentences at the simulator is
    // polled below.
    QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF);
    QCOMPARE(m_fixture->source->getConnectionState(), DISCONNECTED);
    // The whole list is compared, so BYE must come before the erase sentence and nothing may come
    // between or after them.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->sentencesSince(first), QList<QByteArray>({"BYE", "PVR7WIPE,DATA"}), 5000);
}

void TestVR7DeviceActions::resetNoticeOverUsbAsksToReplugTheCable()
{
    QVERIFY(m_fixture->createUsbSource(false));
    QVERIFY(m_fixture->connectSource());
    LogCapture capture;
    m_fixture->source->eraseVR7AllMemory();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->simulator->receivedSentences().last(), QByteArray("PVR7WIPE,ALL"), 5000);
    // Over USB the notice is a toast; over TCP it is a plain Info line with another text.
    QCOMPARE(capture.count(LogLevels::InfoToast, UsbResetNotice), 1);
    QCOMPARE(capture.count(LogLevels::Info, TcpResetNotice), 0);
    QCOMPARE(m_fixture->source->getConnectionState(), DISCONNECTED);
}

// The same six actions as in the table of sentences without answer. Both erase actions share one
// warning.
void TestVR7DeviceActions::actionsWhileDisconnectedOnlyWarn_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("warning");

    QTest::newRow("reboot") << "rebootDevice" << "Impossible de redémarrer le VR7, le VR7 n'est pas connecté";
    QTest::newRow("reboot time board") << "rebootPPSCard" << "Impossible de redémarrer la carte PPS, le VR7 n'est pas connecté";
    QTest::newRow("reboot calibration board")
        << "rebootK4RCard" << "Impossible de redémarrer la carte K4R, le VR7 n'est pas connecté";
    QTest::newRow("erase data") << "eraseVR7DataMemory" << "Impossible d'effacer la mémoire du VR7, le VR7 n'est pas connecté";
    QTest::newRow("erase all") << "eraseVR7AllMemory" << "Impossible d'effacer la mémoire du VR7, le VR7 n'est pas connecté";
    QTest::newRow("schedule query") << "refreshPeriodicCalibrationParameters"
                                    << "Impossible de récupérer les paramètres de calibration périodique, le VR7 n'est pas connecté";
}

void TestVR7DeviceActions::actionsWhileDisconnectedOnlyWarn()
{
    QFETCH(QString, action);
    QFETCH(QString, warning);

    QVERIFY(m_fixture->createTcpSource());
    LogCapture capture;
    QVERIFY(QMetaObject::invokeMethod(m_fixture->source.data(), action.toLatin1().constData()));
    QCOMPARE(capture.count(LogLevels::Warn, warning), 1);
    QCOMPARE(capture.count(LogLevels::Error), 0);
    // A refused action must leave no event behind, which the final state alone would not show.
    QVERIFY(m_fixture->events.isEmpty());
    QCOMPARE(m_fixture->source->getConnectionState(), DISCONNECTED);
}

void TestVR7DeviceActions::ledStateChangeIsAcknowledged()
{
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    // The LED has to start lit, otherwise switching it off below would prove nothing.
    QVERIFY(m_fixture->simulator->state().ledEnabled);
    QSignalSpy finished(m_fixture->source.data(), &VR7DataSource::changeLEDStateFinished);
    LogCapture capture;
    m_fixture->source->changeLEDState(false);
    // No event loop is run between the call and this check, so the finished signal must be emitted
    // before changeLEDState returns.
    QCOMPARE(finished.count(), 1);
    // The LED value is the third field, 0 for off; the other fields are sent empty.
    QCOMPARE(m_fixture->simulator->receivedSentences().last(), QByteArray("PVR7SCONF,,,0,,,,,,,"));
    QVERIFY(!m_fixture->simulator->state().ledEnabled);
    QVERIFY(!m_fixture->source->getInternalConfiguration()->isLEDEnable());
    QVERIFY(capture.contains(LogLevels::Debug, QStringLiteral("Changement de l'état de la LED pris en compte")));

    // The same during a data stream, where the answer travels as a log record.
    QVERIFY(m_fixture->startRealTimeAcquisition());
    m_fixture->source->changeLEDState(true);
    // The spy keeps counting across both changes: one signal for the first and one for this one.
    QCOMPARE(finished.count(), 2);
    QVERIFY(m_fixture->simulator->state().ledEnabled);
    QVERIFY(m_fixture->source->getInternalConfiguration()->isLEDEnable());
    QCOMPARE(capture.count(LogLevels::Error), 0);
}

// The finished signal must come once per request even when it fails, so whoever waits for it is
// released both without a link and after an error answer.
void TestVR7DeviceActions::ledStateChangeRefusedOrDisconnectedStillFinishes()
{
    QVERIFY(m_fixture->createTcpSource());
    QSignalSpy finished(m_fixture->source.data(), &VR7DataSource::changeLEDStateFinished);
    LogCapture capture;
    m_fixture->source->changeLEDState(true);
    QCOMPARE(finished.count(), 1);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Source de données déconnectée : impossible de changer l'état de la LED")));

    QVERIFY(m_fixture->connectSource());
    // From here the simulator answers this sentence with an error body instead of an
    // acknowledgement.
    m_fixture->simulator->state().answerBodyOverrides.insert("PVR7SCONF", "PVR7ERROR,SCONF");
    m_fixture->source->changeLEDState(false);
    QCOMPARE(finished.count(), 2);
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Échec de l'envoi de la commande pour changer l'état de la LED.")));
    // A refused setting is no reason to drop the link.
    QCOMPARE(m_fixture->source->getConnectionState(), CONNECTED);
}

void TestVR7DeviceActions::magnetPositionIsReadFromTheStatus()
{
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    // Set after connecting, so the "L" expected below must come from the new status query and not
    // from a state read at connection.
    m_fixture->simulator->state().magnetContact = "L";
    LogCapture capture;
    m_fixture->source->updateBQTLCardState();
    QCOMPARE(m_fixture->simulator->receivedSentences().last(), QByteArray("PVR7QSTAT"));
    QCOMPARE(m_fixture->source->getVR7InternalState()->magnetState(), QStringLiteral("L"));
    // Has to stay ahead of the refusal below, since the same capture then receives a warning.
    QCOMPARE(capture.count(LogLevels::Warn), 0);

    m_fixture->simulator->state().answerBodyOverrides.insert("PVR7QSTAT", "PVR7ERROR,CMD");
    m_fixture->source->updateBQTLCardState();
    QVERIFY(capture.contains(LogLevels::Warn,
                             QStringLiteral("Échec de l'envoi de la commande de mise à jour de la position de l'aimant.")));
}

void TestVR7DeviceActions::periodicCalibrationIsReadAndWritten()
{
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    // A reference to the simulator's live state: it sets what the device answers now, and shows
    // further down what the write changed.
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.calibrationPeriod = 86400;
    state.calibrationFirstRun = 1401580800; // 2014-06-01 00:00:00 UTC
    state.calibrationTypeCode = 1;
    state.calibrationParameters = {"12", "300", "2"};
    // Fetched once and read after both the refresh and the write, so the test relies on the source
    // updating this same object in place.
    VR7PeriodicCalibrationParameters* schedule = m_fixture->source->getVR7PeriodicCalibrationParameters();
    m_fixture->source->refreshPeriodicCalibrationParameters();
    // The refresh does not wait for its answer, hence the polling. The 86400 s are one day.
    QTRY_COMPARE_WITH_TIMEOUT(schedule->periodicity(), 86400, 5000);
    QCOMPARE(schedule->firstExecutionDateTime(), QDateTime(QDate(2014, 6, 1), QTime(0, 0), Qt::UTC));
    // Type code 1 set in the simulator reads back as MLS; the write below shows that sinus goes
    // out as code 0.
    QCOMPARE(schedule->calibrationType(), MLSCalibrationIdentifier);

    QSharedPointer<VR7PeriodicCalibrationParameters> wanted(new VR7PeriodicCalibrationParameters);
    wanted->setPeriodicity(3600);
    wanted->setFirstExecutionDateTime(QDateTime(QDate(2014, 7, 1), QTime(12, 0), Qt::UTC));
    wanted->setCalibrationType(SinusCalibrationIdentifier);
    wanted->setAdditionalsParameters({"1000", "200", "5"});
    LogCapture capture;
    m_fixture->source->applyPeriodicCalibrationParameters(wanted);
    // The first 15 characters are the 11 of the name, a comma and "360", so the last digit of 3600
    // is cut off. The next check on the simulator's state settles the full value.
    QCOMPARE(m_fixture->simulator->receivedSentences().last().left(15), QByteArray("PVR7WPERCAL,360"));
    QCOMPARE(state.calibrationPeriod, 3600);
    QCOMPARE(state.calibrationTypeCode, 0);
    // The source's own schedule follows the accepted write without another refresh.
    QCOMPARE(schedule->periodicity(), 3600);
    QVERIFY(capture.contains(LogLevels::Debug, QStringLiteral("Paramètres de calibration périodique pris en compte")));
}

void TestVR7DeviceActions::periodicCalibrationWriteRefused()
{
    QVERIFY(m_fixture->createTcpSource());
    QSharedPointer<VR7PeriodicCalibrationParameters> wanted(new VR7PeriodicCalibrationParameters);
    wanted->setCalibrationType(MLSCalibrationIdentifier);
    wanted->setAdditionalsParameters({"12", "300", "2"});
    LogCapture capture;
    m_fixture->source->applyPeriodicCalibrationParameters(wanted);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Impossible de mettre à jour les paramètres de calibration "
                                                             "périodique, le VR7 n'est pas connecté")));
    // The same request is sent again, now with a link, so that the refusal comes from the device
    // and is logged as an error rather than a warning.
    QVERIFY(m_fixture->connectSource());
    m_fixture->simulator->state().answerBodyOverrides.insert("PVR7WPERCAL", "PVR7ERROR,PERCAL");
    m_fixture->source->applyPeriodicCalibrationParameters(wanted);
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Échec de la mise à jour de la calibration périodique.")));
    QCOMPARE(m_fixture->source->getConnectionState(), CONNECTED);
}

// Available means connected and idle: false before connecting, true once connected, false while
// acquiring, and true again after the stop.
void TestVR7DeviceActions::availabilityFollowsTheStates()
{
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(!m_fixture->source->isAvailable());
    QVERIFY(m_fixture->connectSource());
    QVERIFY(m_fixture->source->isAvailable());
    QVERIFY(m_fixture->startRealTimeAcquisition());
    QVERIFY(!m_fixture->source->isAvailable());
    m_fixture->source->stopAcquisition();
    // Polled, because the source may become available only some time after stopAcquisition
    // returns.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->source->isAvailable(), 5000);
    QVERIFY(!m_fixture->source->isUploadingFirmware());
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
HALVOREN_TEST_MAIN(TestVR7DeviceActions)
#include "tst_vr7deviceactions.moc"
