#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"

#include "LogCapture.h"
#include "Recording/RecordingController.h"

#include <QAction>
#include <QMenu>

using namespace Halvoren::Core::Log;

// The operator ends the acquisition and the recording himself, by a disconnection, a change
// of source or the program's end: told as his action, never as a lost link.
class TestScenarioOperatorEnd : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ScenarioFixture::initTestCase(); }
    void init() { ScenarioFixture::init(); }
    void cleanup() { ScenarioFixture::cleanup(); }
    void cleanupTestCase() { ScenarioFixture::cleanupTestCase(); }

    void operatorEndIsToldAsHis_data();
    void operatorEndIsToldAsHis();
};

void TestScenarioOperatorEnd::operatorEndIsToldAsHis_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("recording");
    for (const char* end : {"disconnection", "source switch", "quit"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, acquiring").arg(QLatin1String(end)))) << end << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, recording").arg(QLatin1String(end)))) << end << true;
    }
}

void TestScenarioOperatorEnd::operatorEndIsToldAsHis()
{
    QFETCH(QString, end);
    QFETCH(bool, recording);
    QVERIFY(m_simulator->listenTcp());
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    waitForRecords(QStringLiteral("BDF"), 3);
    RecordingController* recorder = m_program->application()->getRecordingController();
    if (recording) {
        configureRecording(MSEED_SINGLE_FILE, folder(QStringLiteral("records")));
        commands()->activateRecordingAction()->trigger();
        QVERIFY(recorder->isRecording());
        waitForRecords(QStringLiteral("BDF"), 5);
    }

    LogCapture log;
    const auto told = [&log](const QString& text) {
        int count = 0;
        for (const LogCapture::Entry& entry : log.entries())
            count += entry.message == text ? 1 : 0;
        return count;
    };
    if (end == QLatin1String("disconnection")) {
        disconnectWithTheCommand();
    } else if (end == QLatin1String("source switch")) {
        recentMenu()->actions().first()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(told(QStringLiteral("Connecté")) > 0, 10000);
    } else {
        // The program's end: its window closes, then the source is unloaded.
        m_program->window()->close();
        controller()->destroyActiveDataSource();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!recorder->isRecording(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(told(QStringLiteral("Déconnecté")) > 0, 10000);
    // What the link, the driver and the recording still had to say has been said.
    QTRY_VERIFY_WITH_TIMEOUT(
        log.contains(LogLevels::Info, QStringLiteral("Connexion fermée à la demande : fin de l'acquisition")), 10000);
    QCoreApplication::sendPostedEvents();

    QStringList failures;
    for (const LogCapture::Entry& entry : log.entries()) {
        // The spectral view's note on a curve gone with its data says nothing of the link.
        if (entry.level >= LogLevels::Warn && entry.loggerName != QLatin1String("DSPWidget"))
            failures << entry.loggerName + QStringLiteral(": ") + entry.message;
    }
    QCOMPARE(failures.join(QLatin1Char('\n')), QString());
    QCOMPARE(told(QStringLiteral("Déconnecté")), 1);
    QCOMPARE(told(QStringLiteral("Connecté")), end == QLatin1String("source switch") ? 1 : 0);
    QCOMPARE(log.count(LogLevels::InfoToast,
                       QStringLiteral("Enregistrement arrêté : déconnexion de la source de données demandée")),
             recording ? 1 : 0);
}

HALVOREN_GUI_TEST_MAIN(TestScenarioOperatorEnd)
#include "tst_scenario_operatorend.moc"
