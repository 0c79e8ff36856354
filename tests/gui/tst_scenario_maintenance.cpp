#include "FirmwareImageFiles.h"
#include "HalvorenGuiTest.h"
#include "MessageBoxAnswerer.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtEndian>

#include <algorithm>
#include <cmath>

// Maintenance of the simulated VR7 through its pages in the window: internal configuration,
// LED, reboot and firmware update.
class TestScenarioMaintenance : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void maintenanceOfTheDevice();
    void firmwareUpdateOfTheDevice();
    void lateConfigurationAnswerKeepsTheStreamedStation();
};

void TestScenarioMaintenance::maintenanceOfTheDevice()
{
    connectOverTcp();

    // The internal configuration changed: the device takes it and restarts; read back at
    // the next connection.
    QWidget* configuration = page("VR7InternalConfigurationWidget");
    QVERIFY(configuration);
    auto* station = child<QLineEdit>(configuration, "stationMidLineEdit");
    QTRY_COMPARE_WITH_TIMEOUT(station->text(), QStringLiteral("SX"), 20000);
    // Edit only once the connection's read-out is over (Apply enabled): until then each
    // configuration sentence refreshes the page and would put back the device's station.
    auto* apply = child<QPushButton>(configuration, "applyPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled(), 20000);
    station->setText(QStringLiteral("SY"));
    m_simulator->clearHistory();
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().contains("PVR7BOOT"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 20000);
    QCOMPARE(m_simulator->state().station, QByteArray("SY"));
    QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isEnabled() && !commands()->connectAction()->isChecked(),
                             5000);
    commands()->connectAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 20000);
    configuration = page("VR7InternalConfigurationWidget");
    QTRY_COMPARE_WITH_TIMEOUT(child<QLineEdit>(configuration, "stationMidLineEdit")->text(), QStringLiteral("SY"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem({QStringLiteral("VR7"), QStringLiteral("NX"), QStringLiteral("SY_LX")}), 20000);

    // The LED switched off at once.
    auto* led = child<QPushButton>(configuration, "ledPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(led->isChecked() && led->isEnabled(), 20000);
    QTest::mouseClick(led, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->state().ledEnabled, 20000);
    QCOMPARE(led->text(), QStringLiteral("Désactivée"));

    // A reboot, confirmed: the device restarts and the link goes.
    QWidget* reboot = page("VR7RebootWidget");
    QVERIFY(reboot);
    auto* restart = child<QPushButton>(reboot, "rebootVR7PushButton");
    QTRY_VERIFY_WITH_TIMEOUT(restart->isEnabled(), 20000);
    m_simulator->clearHistory();
    {
        MessageBoxAnswerer yes(QMessageBox::Yes);
        QTest::mouseClick(restart, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(yes.answered(), 10000);
        QCOMPARE(yes.text(), QStringLiteral("Êtes-vous sûr de vouloir réinitialiser le VR7 ?"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().contains("PVR7BOOT"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 20000);
    QVERIFY(m_program->window()->isVisible());
}

void TestScenarioMaintenance::firmwareUpdateOfTheDevice()
{
    connectOverTcp();

    // A firmware update with a test image, its progress seen to the end.
    QWidget* firmware = page("VR7FirmwareWidget");
    QVERIFY(firmware);
    const QByteArray image = FirmwareImageFiles::image(3000);
    const QString imagePath = m_folder->filePath(QStringLiteral("firmware.bin"));
    {
        QFile file(imagePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(image);
    }
    child<QLineEdit>(firmware, "firmwarePathLineEdit")->setText(imagePath);
    auto* install = child<QPushButton>(firmware, "uploadFirmwarePushButton");
    auto* bar = child<QProgressBar>(firmware, "uploadFirmwareProgressBar");
    QTRY_VERIFY_WITH_TIMEOUT(install->isEnabled(), 20000);
    QList<int> progress;
    connect(bar, &QProgressBar::valueChanged, this, [&progress](int value) { progress << value; });
    {
        MessageBoxAnswerer yes(QMessageBox::Yes);
        QTest::mouseClick(install, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(yes.answered(), 10000);
        QCOMPARE(FirmwareImageFiles::readableQuestion(yes.text()), QStringLiteral("Êtes-vous sûr de vouloir mettre à jour le logiciel interne du VR7 avec ce "
                                            "fichier (3000 octets) ?\n%1")
                                 .arg(QDir::toNativeSeparators(imagePath)));
    }
    // The image travels page by page, the bar moving on to its end (a minute under the
    // sanitizers: every page is a command and its answer).
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 100, 90000);
    QVERIFY(progress.size() > 2);
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
    QVERIFY(!bar->styleSheet().contains(QStringLiteral("#f00000")));
    // The device restarts on its new firmware: the link goes, the window stays.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 20000);
    QVERIFY(m_simulator->receivedSentences().contains("PVR7CFW"));
    QVERIFY(m_program->window()->isVisible());
    // It holds the image whole, its size word written in at byte 20.
    const QByteArray installed = m_simulator->firmwareImage();
    QCOMPARE(installed.left(20), image.left(20));
    QCOMPARE(installed.mid(24, image.size() - 24), image.mid(24));
    QCOMPARE(qFromLittleEndian<quint32>(installed.constData() + 20), quint32(image.size()));
}

// The device takes a new station after the configuration's time-out and says so: it goes on
// streaming under its former codes until it is restarted, and the trees show those.
void TestScenarioMaintenance::lateConfigurationAnswerKeepsTheStreamedStation()
{
    connectOverTcp();
    selectForAcquisition({QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO")});
    QWidget* configuration = page("VR7InternalConfigurationWidget");
    QVERIFY(configuration);
    auto* apply = child<QPushButton>(configuration, "applyPushButton");
    auto* station = child<QLineEdit>(configuration, "stationMidLineEdit");
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled(), 20000);
    // Past the connection's 5 s time-out.
    m_simulator->state().answerDelaysMs.insert("PVR7SCONF", 6000);
    station->setText(QStringLiteral("STBC"));
    {
        // A failure box, should the page show one.
        MessageBoxAnswerer ok(QMessageBox::Ok);
        QTest::mouseClick(apply, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_simulator->state().station, QByteArray("STBC"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(station->text(), QStringLiteral("STBC"), 20000);
    }

    // The first acquisition after it: data past the device's second log record (which holds
    // its new configuration) have come through.
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
    commands()->startAcquisitionAction()->trigger();
    waitForRecords(QStringLiteral("LOG"), 2);
    double logTime = 0.0;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords())
        if (record.channel == "LOG")
            logTime = record.startTimeMs;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const Samples samples = samplesOf(dataManager()->getData(deviceNode(QStringLiteral("BDF"))));
            return !samples.values.isEmpty() && samples.values.lastKey() * 1000.0 / samples.rate > logTime;
        }(),
        20000);

    // One station, in the source's tree and in the selection dock.
    const QList<DataSourceNode> devices = controller()->getDataSourceNodes();
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.first()->getNodes().size(), 1);
    QStringList stations;
    for (const DataSourceNode& node : devices.first()->getNodes().first()->getNodes())
        stations << node->getName();
    QCOMPARE(stations, QStringList({QStringLiteral("SX_LX")}));
    const SelectionTreeWidgetItem* network = deviceItem({QStringLiteral("VR7"), QStringLiteral("NX")});
    QVERIFY(network);
    QCOMPARE(network->childCount(), 1);
    QCOMPARE(network->child(0)->text(0), QStringLiteral("SX_LX"));
    QVERIFY(!deviceItem({QStringLiteral("VR7"), QStringLiteral("NX"), QStringLiteral("STBC_LX")}));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioMaintenance)
#include "tst_scenario_maintenance.moc"
