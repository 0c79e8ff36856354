#include "DiskSituation.h"
#include "FirmwareImageFiles.h"
#include "LogCapture.h"
#include "OwnedWorkEnd.h"
#include "ScriptedVR7Prompter.h"
#include "TestSetup.h"
#include "VR7ThreadedSource.h"

#include "InternalWidgets/VR7InternalConfigurationWidget.h"
#include "Utils/VR7InteractivePrompter.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "utils/qt/ShownQuestions.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace Halvoren::Core::Log;

// The device configuration page against the simulated VR7: what it shows, what it sends,
// the LED switch, and the INI file of the edited values.

namespace {

// The editors of the page, by what they edit.
struct Editors
{
    explicit Editors(QWidget& page)
    {
        const auto line = [&page](const char* name) { return page.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        network = line("networkMidLineEdit");
        station = line("stationMidLineEdit");
        location = line("locMidLineEdit");
        serialNumber = line("serialNumberLineEdit");
        led = page.findChild<QPushButton*>(QStringLiteral("ledPushButton"));
        rs232 = page.findChild<QComboBox*>(QStringLiteral("rs232ComboBox"));
        apply = page.findChild<QPushButton*>(QStringLiteral("applyPushButton"));
        restore = page.findChild<QPushButton*>(QStringLiteral("restorePushButton"));
        save = page.findChild<QPushButton*>(QStringLiteral("saveConfigPushButton"));
        load = page.findChild<QPushButton*>(QStringLiteral("loadConfigPushButton"));
        auto* table = page.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        type = qobject_cast<QComboBox*>(table->cellWidget(0, 0));
        bdf = qobject_cast<QLineEdit*>(table->cellWidget(1, 0));
        ldo = qobject_cast<QLineEdit*>(table->cellWidget(1, 1));
        lko = qobject_cast<QLineEdit*>(table->cellWidget(1, 2));
        rate = qobject_cast<QComboBox*>(table->cellWidget(2, 0));
        gain = qobject_cast<QComboBox*>(table->cellWidget(3, 0));
        unit = qobject_cast<QLabel*>(table->cellWidget(5, 0));
        sensitivities = qobject_cast<QStackedWidget*>(table->cellWidget(6, 0));
        atmospheric = qobject_cast<QDoubleSpinBox*>(table->cellWidget(6, 1));
        temperature = qobject_cast<QDoubleSpinBox*>(table->cellWidget(6, 2));
        nominalGain = qobject_cast<QDoubleSpinBox*>(table->cellWidget(7, 0));
    }

    // Everything shown, as "name=value" texts.
    QStringList shown() const
    {
        const auto spin = [](const QWidget* widget) {
            return QString::number(qobject_cast<const QDoubleSpinBox*>(widget)->value());
        };
        return {"network=" + network->text(),
                "station=" + station->text(),
                "location=" + location->text(),
                "type=" + type->currentText(),
                "channels=" + bdf->text() + "," + ldo->text() + "," + lko->text(),
                "rate=" + rate->currentText(),
                "gain=" + gain->currentText(),
                "pressure=" + spin(sensitivities->widget(0)),
                "derivative=" + spin(sensitivities->widget(1)),
                "atmospheric=" + spin(atmospheric),
                "temperature=" + spin(temperature),
                "nominal=" + spin(nominalGain),
                "led=" + QString::number(led->isChecked()),
                "rs232=" + rs232->currentText(),
                "serial=" + serialNumber->text()};
    }

    QLineEdit *network, *station, *location, *serialNumber, *bdf, *ldo, *lko;
    QPushButton *led, *apply, *restore, *save, *load;
    QComboBox *rs232, *type, *rate, *gain;
    QLabel* unit;
    QStackedWidget* sensitivities;
    QDoubleSpinBox *atmospheric, *temperature, *nominalGain;
};

const QStringList RecordDefaults = {"network=NX",        "station=SX",        "location=LX",
                                    "type=Dérivée de pression", "channels=BDF,LDO,LKO", "rate=100",
                                    "gain=4",            "pressure=20",       "derivative=2",
                                    "atmospheric=0.01",  "temperature=0.01",  "nominal=2.356",
                                    "led=1",             "rs232=9600",        "serial=0123456789AB"};

} // namespace

class TestVR7ConfigurationPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheDeviceConfiguration();
    void applySendsTheEditedConfiguration();
    void serialNumberIsWrittenOnlyOverThePlaceholder_data();
    void serialNumberIsWrittenOnlyOverThePlaceholder();
    void refusedConfigurationIsReported();
    void configurationRefusedDuringAnotherDialogueIsReported();
    void readShowsTheDeviceConfigurationAgain();
    void ledSwitchesAtOnce();
    void refusedLedChangeIsReported();
    void lateAnswerIsTold_data();
    void lateAnswerIsTold();
    void nextConnectionShowsTheStreamedChannels();
    void preparedConfigurationOutlivesTheLogRecords_data();
    void preparedConfigurationOutlivesTheLogRecords();
    void immediateCommandLeavesThePageFollowingTheDevice_data();
    void immediateCommandLeavesThePageFollowingTheDevice();
    void pendingChangeEndsWithItsPage_data();
    void pendingChangeEndsWithItsPage();
    void iniFileRoundTrip();
    void savingOverAFileKeepsItsOtherEntries_data();
    void savingOverAFileKeepsItsOtherEntries();
    void iniValuesAreCheckedLikeTheEditors_data();
    void iniValuesAreCheckedLikeTheEditors();
    void iniFileFailuresAreReported_data();
    void iniFileFailuresAreReported();
    void savingOnEveryDisk_data();
    void savingOnEveryDisk();
    void savingOverALinkNamesWhereItLeads_data();
    void savingOverALinkNamesWhereItLeads();
    void chooserLeavesTheExistingFileQuestionToThePage();
    void questionsLeaveTheHarmfulAnswerToAClick_data();
    void questionsLeaveTheHarmfulAnswerToAClick();
    void refusedValuesAreShownAsTheFileWroteThem_data();
    void refusedValuesAreShownAsTheFileWroteThem();

private:
    bool bind(VR7InternalConfigurationWidget& page);
    // Streams every channel with a log record every 50 ms, each repeating the device's
    // configuration (the two minutes of an operator's typing in a few seconds); the packets'
    // times are appended to `received` for as long as `collector` lives.
    QMetaObject::Connection streamWithLogRecords(QObject* collector, QList<double>* received);
    QString iniFile(const QString& name, const QString& content);

    QScopedPointer<VR7ThreadedSource> m_device;
    QScopedPointer<ScriptedVR7Prompter> m_prompter;
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestVR7ConfigurationPage::init()
{
    m_folder.reset(new QTemporaryDir);
    m_prompter.reset(new ScriptedVR7Prompter);
    m_device.reset(new VR7ThreadedSource);
}

void TestVR7ConfigurationPage::cleanup()
{
    m_device.reset();
    m_prompter.reset();
    m_folder.reset();
}

bool TestVR7ConfigurationPage::bind(VR7InternalConfigurationWidget& page)
{
    if (!m_device->createTcpSource())
        return false;
    page.setDataSource(m_device->source);
    // The operator hears of the page's failures while it is on the screen.
    page.show();
    if (!m_device->connectSource())
        return false;
    Editors editors(page);
    return QTest::qWaitFor([&] { return editors.apply->isEnabled() && editors.serialNumber->text() == "VR7SIM000042"; },
                           5000);
}

QMetaObject::Connection TestVR7ConfigurationPage::streamWithLogRecords(QObject* collector, QList<double>* received)
{
    Vr7SimulatorState& state = m_device->simulator->state();
    state.speed = 20.0;
    state.logPeriodMs = 1000;
    AcquisitionNodes acquired;
    const QList<DataSourceNode> devices = m_device->source->getAvailableNodes();
    if (devices.size() != 1)
        return {};
    for (const DataSourceNode& channel : devices.first()->getNodes().first()->getNodes().first()->getNodes())
        acquired.insert(NodeIdentifier(acquired.size() + 1), channel);
    const QMetaObject::Connection hearing =
        connect(m_device->source, &VR7DataSource::dataAvailable, collector,
                [received](const DataPacket& packet) { received->append(packet.timestamp); });
    ParamAcquisitionData realTime;
    realTime.mode = REAL_TIME_ACQ_MODE;
    QMetaObject::invokeMethod(m_device->source, "startAcquisition", Qt::QueuedConnection,
                              Q_ARG(ParamAcquisitionData, realTime), Q_ARG(AcquisitionNodes, acquired));
    return hearing;
}

QString TestVR7ConfigurationPage::iniFile(const QString& name, const QString& content)
{
    const QString path = m_folder->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content.toUtf8());
    return path;
}

void TestVR7ConfigurationPage::showsTheDeviceConfiguration()
{
    Vr7SimulatorState& state = m_device->simulator->state();
    state.network = "FR";
    state.station = "ABCD";
    state.location = "00";
    state.sampleRate = "200";
    state.adcGain = "8";
    state.adcEntry = "1";
    state.ledEnabled = false;
    state.baudRate = "19200";
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(!editors.apply->isEnabled());
    QVERIFY(!editors.restore->isEnabled());
    QCOMPARE(editors.led->text(), QStringLiteral("-"));
    QVERIFY(bind(page));
    QTRY_COMPARE_WITH_TIMEOUT(editors.station->text(), QStringLiteral("ABCD"), 5000);
    QCOMPARE(editors.network->text(), QStringLiteral("FR"));
    QCOMPARE(editors.location->text(), QStringLiteral("00"));
    QCOMPARE(editors.rate->currentText(), QStringLiteral("200"));
    QCOMPARE(editors.gain->currentText(), QStringLiteral("8"));
    QCOMPARE(editors.type->currentText(), QStringLiteral("Pression"));
    QCOMPARE(editors.unit->text(), QStringLiteral("Pa"));
    QCOMPARE(editors.sensitivities->currentIndex(), 0);
    QVERIFY(!editors.led->isChecked());
    QCOMPARE(editors.led->text(), QStringLiteral("Désactivée"));
    QCOMPARE(editors.rs232->currentText(), QStringLiteral("19200"));
    QVERIFY(editors.serialNumber->isReadOnly());
    QVERIFY(editors.restore->isEnabled());

    // The device's own speed list.
    QStringList speeds;
    for (int index = 0; index < editors.rs232->count(); ++index)
        speeds << editors.rs232->itemText(index);
    QCOMPARE(speeds, QStringList({"4800", "9600", "19200", "38400", "57600", "115200"}));

    // The derivative input shows its own unit and sensitivity.
    editors.type->setCurrentIndex(1);
    QCOMPARE(editors.unit->text(), QStringLiteral("Pa/s"));
    QCOMPARE(editors.sensitivities->currentIndex(), 1);

    // An acquisition makes the device unavailable.
    QVERIFY(m_device->startRealTimeAcquisition());
    QTRY_VERIFY_WITH_TIMEOUT(!editors.apply->isEnabled(), 5000);
    QVERIFY(!editors.restore->isEnabled());
}

void TestVR7ConfigurationPage::applySendsTheEditedConfiguration()
{
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    editors.station->setText(QStringLiteral("SY"));
    editors.rate->setCurrentText(QStringLiteral("500"));
    editors.rs232->setCurrentText(QStringLiteral("19200"));
    editors.type->setCurrentIndex(0);
    const int first = m_device->sentenceCount();
    QTest::mouseClick(editors.apply, Qt::LeftButton);
    QVERIFY(!editors.apply->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getConnectionState(), DISCONNECTED, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_device->sentencesSince(first),
                              QList<QByteArray>({"PVR7SCONF,500,4,1,19200,NX,LX,SY,1,BDF,0", "PVR7WCONF", "PVR7BOOT"}),
                              5000);
    QCOMPARE(m_device->simulator->state().baudRate, QByteArray("19200"));
    QTRY_VERIFY_WITH_TIMEOUT(!editors.apply->isEnabled() && !editors.restore->isEnabled(), 5000);
    QVERIFY(m_prompter->asked.isEmpty());
}

void TestVR7ConfigurationPage::serialNumberIsWrittenOnlyOverThePlaceholder_data()
{
    QTest::addColumn<QByteArray>("deviceSerial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("written");

    QTest::newRow("placeholder replaced") << QByteArray("0123456789AB") << "VR7NEW000001" << true;
    QTest::newRow("placeholder kept") << QByteArray("0123456789AB") << QString() << false;
    QTest::newRow("real serial") << QByteArray("VR7SIM000042") << QString() << false;
}

void TestVR7ConfigurationPage::serialNumberIsWrittenOnlyOverThePlaceholder()
{
    QFETCH(QByteArray, deviceSerial);
    QFETCH(QString, typed);
    QFETCH(bool, written);

    m_device->simulator->state().serialNumber = deviceSerial;
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(m_device->createTcpSource());
    page.setDataSource(m_device->source);
    QVERIFY(m_device->connectSource());
    QTRY_COMPARE_WITH_TIMEOUT(editors.serialNumber->text(), QString::fromLatin1(deviceSerial), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(editors.apply->isEnabled(), 5000);
    QCOMPARE(editors.serialNumber->isReadOnly(), deviceSerial != "0123456789AB");
    if (!typed.isEmpty()) {
        editors.serialNumber->clear();
        // The sentence delimiters cannot be typed.
        QTest::keyClicks(editors.serialNumber, QStringLiteral("VR7,NEW*$000001"));
        QCOMPARE(editors.serialNumber->text(), typed);
    }
    const int first = m_device->sentenceCount();
    QTest::mouseClick(editors.apply, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getConnectionState(), DISCONNECTED, 5000);
    const QList<QByteArray> sentences = m_device->sentencesSince(first);
    QCOMPARE(sentences.contains("PVR7WSERIAL,VR7NEW000001"), written);
    QCOMPARE(m_device->simulator->state().serialNumber, written ? QByteArray("VR7NEW000001") : deviceSerial);
}

void TestVR7ConfigurationPage::refusedConfigurationIsReported()
{
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    m_device->simulator->state().answerOverrides.insert("PVR7WCONF", Vr7Simulator::controlSentence("PVR7ERROR,WCONF"));
    QTest::mouseClick(editors.apply, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_prompter->texts("warning"),
                              QStringList({"La configuration n'a pas été appliquée au VR7."}), 5000);
    QVERIFY(editors.apply->isEnabled());
    QVERIFY(editors.restore->isEnabled());
    QCOMPARE(m_device->source->getConnectionState(), CONNECTED);
}

void TestVR7ConfigurationPage::configurationRefusedDuringAnotherDialogueIsReported()
{
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    // A firmware update holds the link for a while.
    const QString image = m_folder->filePath(QStringLiteral("fw.bin"));
    QFile imageFile(image);
    QVERIFY(imageFile.open(QIODevice::WriteOnly));
    imageFile.write(FirmwareImageFiles::image(300));
    imageFile.close();
    QObject updateCallbacks;
    QMetaObject::invokeMethod(m_device->source, "uploadFirmware", Qt::QueuedConnection, Q_ARG(QString, image),
                              Q_ARG(QObject*, &updateCallbacks));
    QTRY_VERIFY_WITH_TIMEOUT(m_device->source->isUploadingFirmware(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!editors.apply->isEnabled(), 5000);

    // Asked all the same: the data source cannot start it, and says so.
    QSharedPointer<VR7InternalConfiguration> configuration(new VR7InternalConfiguration);
    page.ihmToConfig(configuration);
    QMetaObject::invokeMethod(m_device->source, "applyNewConfiguration", Qt::QueuedConnection,
                              Q_ARG(QSharedPointer<VR7InternalConfiguration>, configuration), Q_ARG(bool, false));
    QTRY_COMPARE_WITH_TIMEOUT(m_prompter->texts("warning"),
                              QStringList({"La configuration n'a pas été appliquée au VR7."}), 5000);
    QVERIFY(!m_device->simulator->receivedSentences().contains("PVR7WCONF"));
    QVERIFY(m_device->source->isUploadingFirmware());
}

void TestVR7ConfigurationPage::readShowsTheDeviceConfigurationAgain()
{
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    const QStringList device = editors.shown();
    editors.station->setText(QStringLiteral("EDIT"));
    editors.gain->setCurrentText(QStringLiteral("16"));
    editors.led->setChecked(false);
    QTest::mouseClick(editors.restore, Qt::LeftButton);
    QCOMPARE(editors.shown(), device);
}

void TestVR7ConfigurationPage::ledSwitchesAtOnce()
{
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    QTRY_VERIFY_WITH_TIMEOUT(editors.led->isChecked(), 5000);
    QCOMPARE(editors.led->text(), QStringLiteral("Activée"));
    // An unapplied edit stays while the LED changes.
    editors.station->setText(QStringLiteral("EDIT"));
    const int first = m_device->sentenceCount();
    QTest::mouseClick(editors.led, Qt::LeftButton);
    QCOMPARE(editors.led->text(), QStringLiteral("Désactivée"));
    QTRY_COMPARE_WITH_TIMEOUT(m_device->sentencesSince(first), QList<QByteArray>({"PVR7SCONF,,,0,,,,,,,"}), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_device->source->getInternalConfiguration()->isLEDEnable(), 5000);
    QVERIFY(!m_device->simulator->state().ledEnabled);
    QTest::qWait(100);
    QCOMPARE(editors.station->text(), QStringLiteral("EDIT"));
    QVERIFY(!editors.led->isChecked());
    QVERIFY(m_prompter->asked.isEmpty());
}

void TestVR7ConfigurationPage::refusedLedChangeIsReported()
{
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    QTRY_VERIFY_WITH_TIMEOUT(editors.led->isChecked(), 5000);
    m_device->simulator->state().answerBodyOverrides.insert("PVR7SCONF", "PVR7ERROR,SCONF");
    QTest::mouseClick(editors.led, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_prompter->texts("warning"),
                              QStringList({"Le changement d'état de la LED n'a pas été pris en compte par le VR7."}), 5000);
    // The button shows the device's state again.
    QVERIFY(editors.led->isChecked());
    QCOMPARE(editors.led->text(), QStringLiteral("Activée"));

    // Disconnected, the page shows no device and offers no switch. Pressed before that news
    // came, the request is refused by the data source and reported the same way.
    QVERIFY(m_device->disconnectSource());
    QTRY_VERIFY_WITH_TIMEOUT(!editors.led->isEnabled(), 5000);
    QMetaObject::invokeMethod(editors.led, "clicked");
    QTRY_COMPARE_WITH_TIMEOUT(m_prompter->texts("warning").size(), 2, 5000);
    QCOMPARE(editors.led->text(), QStringLiteral("-"));
}

void TestVR7ConfigurationPage::lateAnswerIsTold_data()
{
    QTest::addColumn<bool>("led");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("told");
    // Sent, and left unanswered in time: the device may have taken it.
    QTest::newRow("configuration")
        << false
        << "Le VR7 n'a pas répondu dans le délai d'attente : il a peut-être pris la configuration, mais ne l'a pas "
           "mise en service (il n'a pas redémarré). Appliquez-la de nouveau pour l'enregistrer et la mettre en service."
        << "Commande SCONF envoyée, aucune réponse du VR7 en 2000 ms"
        << "la configuration demandée a finalement été prise";
    QTest::newRow("LED") << true << "Le changement d'état de la LED n'a pas été pris en compte par le VR7."
                         << "Echec de l'envoi de la commande pour changer l'état de la LED."
                         << "le changement d'état de la LED a finalement été pris en compte";
}

// A device that takes a change after its answer's time-out: the operator, told it failed,
// is told it was taken after all. The page shows the configuration the device now holds;
// the channel tree shows what it streams, under its codes until it restarts.
void TestVR7ConfigurationPage::lateAnswerIsTold()
{
    QFETCH(bool, led);
    QFETCH(QString, failure);
    QFETCH(QString, logged);
    QFETCH(QString, told);
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    QTRY_VERIFY_WITH_TIMEOUT(editors.led->isChecked(), 5000);
    // Past the source's 2 s time-out.
    m_device->simulator->state().answerDelaysMs.insert("PVR7SCONF", 3000);
    LogCapture log;
    const int first = m_device->sentenceCount();
    if (led) {
        QTest::mouseClick(editors.led, Qt::LeftButton);
    } else {
        editors.station->setText(QStringLiteral("LATE"));
        QTest::mouseClick(editors.apply, Qt::LeftButton);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_prompter->texts("warning"), QStringList({failure}), 5000);
    QCOMPARE(log.count(LogLevels::WarnToast), 0);
    // The cause in the log, in the words of what happened; nothing more went to the device.
    QCOMPARE(log.count(LogLevels::Error, logged), 1);
    QVERIFY(!log.contains(LogLevels::Error, QStringLiteral("Echec de l'envoi de la commande SCONF")));
    QList<QByteArray> sent = m_device->sentencesSince(first);
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().startsWith("PVR7SCONF,"));

    QTRY_COMPARE_WITH_TIMEOUT(log.count(LogLevels::WarnToast, told), 1, 5000);
    QCOMPARE(log.count(LogLevels::WarnToast), 1);
    QCOMPARE(m_device->source->getConnectionState(), CONNECTED);
    QTRY_COMPARE_WITH_TIMEOUT(editors.led->isChecked(), !led, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(editors.station->text(), led ? QStringLiteral("SX") : QStringLiteral("LATE"), 5000);
    // One device, one network, one station: the one streamed, with its channels.
    const auto stationNodes = [this] {
        const QList<DataSourceNode> devices = m_device->source->getAvailableNodes();
        if (devices.size() != 1 || devices.first()->getNodes().size() != 1)
            return QList<DataSourceNode>();
        return devices.first()->getNodes().first()->getNodes();
    };
    const auto stationNames = [&stationNodes] {
        QStringList names;
        for (const DataSourceNode& station : stationNodes())
            names << station->getName();
        return names;
    };
    QCOMPARE(stationNames(), QStringList({"SX_LX"}));
    QCOMPARE(m_prompter->asked.size(), 1);

    // The source and its records send from the data-source thread: what they send is
    // collected here, queued, never read while that thread appends it.
    int answered = 0;
    int refreshed = 0;
    QList<DataPacket> data;
    QObject collector;
    connect(m_device->source->getInternalConfiguration().data(), &VR7InternalConfiguration::configChanged, &collector,
            [&answered] { ++answered; });
    // The schedule is the refresh's last query.
    connect(m_device->source->getVR7PeriodicCalibrationParameters(), &VR7PeriodicCalibrationParameters::changed,
            &collector, [&refreshed] { ++refreshed; });
    connect(m_device->source, &VR7DataSource::dataAvailable, &collector,
            [&data](const DataPacket& packet) { data.append(packet); });

    // Told once: the device's next answers (the schedule comes last) say nothing new, and
    // the configuration record, given the configuration it holds, tells no change.
    QMetaObject::invokeMethod(m_device->source, "updateHealthStates", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(refreshed > 0, 5000);
    QCOMPARE(answered, 0);
    QCOMPARE(log.count(LogLevels::WarnToast), 1);
    QCOMPARE(stationNames(), QStringList({"SX_LX"}));

    // An acquisition of the tree's channels: each gets its records, and the device's log
    // records, which hold the configuration it now has, add no station.
    Vr7SimulatorState& state = m_device->simulator->state();
    state.speed = 20.0;
    state.logPeriodMs = 1000;
    AcquisitionNodes acquired;
    for (const DataSourceNode& channel : stationNodes().first()->getNodes())
        acquired.insert(NodeIdentifier(acquired.size() + 1), channel);
    QCOMPARE(acquired.size(), 3);
    ParamAcquisitionData realTime;
    realTime.mode = REAL_TIME_ACQ_MODE;
    QMetaObject::invokeMethod(m_device->source, "startAcquisition", Qt::QueuedConnection,
                              Q_ARG(ParamAcquisitionData, realTime), Q_ARG(AcquisitionNodes, acquired));
    // Data after two log records: those records were decoded before it.
    const auto dataAfterTwoLogRecords = [&] {
        QList<double> logTimes;
        for (const Vr7SimulatorRecord& record : m_device->simulator->sentRecords())
            if (record.channel == "LOG")
                logTimes << record.startTimeMs;
        QSet<NodeIdentifier> nodes;
        for (const DataPacket& packet : qAsConst(data)) {
            if (logTimes.size() >= 2 && packet.timestamp > logTimes.at(1))
                nodes.insert(packet.nodeId);
        }
        return nodes.size() == acquired.size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(dataAfterTwoLogRecords(), 20000);
    QCOMPARE(stationNames(), QStringList({"SX_LX"}));
    QCOMPARE(log.count(LogLevels::WarnToast), 1);
}

void TestVR7ConfigurationPage::preparedConfigurationOutlivesTheLogRecords_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("deviceChanges");
    QTest::newRow("typed") << false << false;
    QTest::newRow("loaded") << true << false;
    QTest::newRow("typed, the device's LED switched meanwhile") << false << true;
}

// While the device streams, each periodic log record repeats its configuration: what the
// operator typed or loaded stays on the page until he applies it or reads the device's
// again; a change of the device's own is told beside it, and "Lire" shows it.
void TestVR7ConfigurationPage::preparedConfigurationOutlivesTheLogRecords()
{
    QFETCH(bool, loaded);
    QFETCH(bool, deviceChanges);
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));

    Vr7SimulatorState& state = m_device->simulator->state();
    QList<double> received;
    QObject collector;
    const QMetaObject::Connection hearing = streamWithLogRecords(&collector, &received);
    QVERIFY(hearing);
    QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), 20000);

    if (loaded) {
        const QString path = m_folder->filePath(QStringLiteral("prepared.ini"));
        m_prompter->fileNames << path;
        QTest::mouseClick(editors.save, Qt::LeftButton);
        QVERIFY(OwnedWorkEnd::wait(&page));
        {
            QSettings file(path, QSettings::IniFormat);
            file.setValue(QStringLiteral("Station"), QStringLiteral("ABC12"));
            file.setValue(QStringLiteral("SampleRate"), QStringLiteral("200"));
        }
        m_prompter->fileNames << path;
        QTest::mouseClick(editors.load, Qt::LeftButton);
        QVERIFY(OwnedWorkEnd::wait(&page));
    } else {
        editors.station->setFocus();
        editors.station->selectAll();
        QTest::keyClicks(editors.station, QStringLiteral("TYPED"));
    }
    const QStringList prepared = editors.shown();
    QCOMPARE(prepared.contains(QStringLiteral("station=SX")), false);
    if (deviceChanges)
        state.ledEnabled = false;

    // Data after twenty more log records: those records were decoded before it.
    const auto logRecordsSent = [this] {
        QList<double> times;
        for (const Vr7SimulatorRecord& record : m_device->simulator->sentRecords())
            if (record.channel == "LOG")
                times << record.startTimeMs;
        return times;
    };
    const int before = logRecordsSent().size();
    const auto twentyRecordsDecoded = [&] {
        const QList<double> times = logRecordsSent();
        return times.size() >= before + 20 && !received.isEmpty() && received.last() > times.at(before + 19);
    };
    QTRY_VERIFY_WITH_TIMEOUT(twentyRecordsDecoded(), 30000);
    QCOMPARE(editors.shown(), prepared);
    auto* deviceChanged = page.findChild<QLabel*>(QStringLiteral("deviceChangedLabel"));
    QVERIFY(deviceChanged);
    QCOMPARE(deviceChanged->isVisibleTo(&page), deviceChanges);

    // The stream stopped, the page shows the device's own values when it reads them again.
    disconnect(hearing);
    QMetaObject::invokeMethod(m_device->source, "stopAcquisition", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(editors.restore->isEnabled(), 10000);
    QCOMPARE(editors.shown(), prepared);
    QTest::mouseClick(editors.restore, Qt::LeftButton);
    QVERIFY(editors.shown().contains(QStringLiteral("station=SX")));
    QVERIFY(editors.shown().contains(deviceChanges ? QStringLiteral("led=0") : QStringLiteral("led=1")));
    QVERIFY(!deviceChanged->isVisibleTo(&page));
    // The packets still queued are taken here, not dropped with the collector.
    QCoreApplication::sendPostedEvents(&collector);
}

void TestVR7ConfigurationPage::immediateCommandLeavesThePageFollowingTheDevice_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("LED switched") << false;
    QTest::newRow("LED switch refused") << true;
}

// The LED goes to the device at once: switched with nothing typed, the page holds nothing
// of the operator's and goes on showing the device's configuration as it changes.
void TestVR7ConfigurationPage::immediateCommandLeavesThePageFollowingTheDevice()
{
    QFETCH(bool, refused);
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    QTRY_VERIFY_WITH_TIMEOUT(editors.led->isChecked(), 5000);
    Vr7SimulatorState& state = m_device->simulator->state();
    QList<double> received;
    QObject collector;
    const QMetaObject::Connection hearing = streamWithLogRecords(&collector, &received);
    QVERIFY(hearing);
    QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), 20000);

    if (refused)
        state.answerBodyOverrides.insert("PVR7SCONF", "PVR7ERROR,SCONF");
    QSignalSpy finished(m_device->source, &VR7DataSource::changeLEDStateFinished);
    QTest::mouseClick(editors.led, Qt::LeftButton);
    QVERIFY(finished.wait(10000));
    QTRY_COMPARE_WITH_TIMEOUT(editors.led->isChecked(), refused, 10000);
    QCOMPARE(m_prompter->texts("warning").size(), refused ? 1 : 0);

    state.station = "ZZ";
    QTRY_COMPARE_WITH_TIMEOUT(editors.station->text(), QStringLiteral("ZZ"), 30000);
    QCOMPARE(editors.led->isChecked(), refused);
    auto* deviceChanged = page.findChild<QLabel*>(QStringLiteral("deviceChangedLabel"));
    QVERIFY(deviceChanged);
    QVERIFY(!deviceChanged->isVisibleTo(&page));

    disconnect(hearing);
    QMetaObject::invokeMethod(m_device->source, "stopAcquisition", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(editors.restore->isEnabled(), 10000);
    QCoreApplication::sendPostedEvents(&collector);
}

// A change the device took late waits for its restart: the next connection's tree holds the
// channels the device streams, which an acquisition fills, and the operator hears that a
// configuration waits; the page shows the configuration set.
void TestVR7ConfigurationPage::nextConnectionShowsTheStreamedChannels()
{
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    QTRY_VERIFY_WITH_TIMEOUT(editors.apply->isEnabled(), 5000);
    m_device->simulator->state().answerDelaysMs.insert("PVR7SCONF", 3000);
    LogCapture log;
    editors.station->setText(QStringLiteral("SZ"));
    QTest::mouseClick(editors.apply, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(LogLevels::WarnToast, QStringLiteral("a finalement été prise")), 1, 10000);
    QCOMPARE(m_device->simulator->state().station, QByteArray("SZ"));

    QVERIFY(m_device->disconnectSource());
    log.clear();
    QVERIFY(m_device->connectSource());
    QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("Une configuration attend le redémarrage du VR7")), 1);
    QTRY_COMPARE_WITH_TIMEOUT(editors.station->text(), QStringLiteral("SZ"), 5000);
    const QList<DataSourceNode> devices = m_device->source->getAvailableNodes();
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.first()->getNodes().size(), 1);
    const QList<DataSourceNode> stations = devices.first()->getNodes().first()->getNodes();
    QCOMPARE(stations.size(), 1);
    QCOMPARE(stations.first()->getName(), QStringLiteral("SX_LX"));

    AcquisitionNodes acquired;
    for (const DataSourceNode& channel : stations.first()->getNodes())
        acquired.insert(NodeIdentifier(acquired.size() + 1), channel);
    QCOMPARE(acquired.size(), 3);
    // Heard in this thread.
    QSet<NodeIdentifier> filled;
    QObject receiver;
    const QMetaObject::Connection hearing = connect(m_device->source, &VR7DataSource::dataAvailable, &receiver,
                                                    [&filled](const DataPacket& packet) { filled.insert(packet.nodeId); });
    ParamAcquisitionData realTime;
    realTime.mode = REAL_TIME_ACQ_MODE;
    QMetaObject::invokeMethod(m_device->source, "startAcquisition", Qt::QueuedConnection,
                              Q_ARG(ParamAcquisitionData, realTime), Q_ARG(AcquisitionNodes, acquired));
    QTRY_COMPARE_WITH_TIMEOUT(filled.size(), 3, 20000);
    // The packets still queued are taken here, not dropped with the receiver: a dropped call's
    // arguments would be freed in this thread, which nothing orders after their copy.
    disconnect(hearing);
    QCoreApplication::sendPostedEvents(&receiver);
}

void TestVR7ConfigurationPage::pendingChangeEndsWithItsPage_data()
{
    QTest::addColumn<bool>("led");
    QTest::addColumn<QString>("logged");
    // The operator's own end, not a failure of the device.
    QTest::newRow("configuration") << false
                                   << "Connexion fermée à la demande : la configuration n'a pas été appliquée au VR7";
    QTest::newRow("LED") << true << "Connexion fermée à la demande : l'état de la LED n'a pas été changé";
}

// The program ends while a change waits for a device that does not answer: the source goes
// with the window, at once, and the failure of the page that is gone is logged, not shown.
void TestVR7ConfigurationPage::pendingChangeEndsWithItsPage()
{
    QFETCH(bool, led);
    QFETCH(QString, logged);
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    m_device->simulator->state().silent = true;
    const int first = m_device->sentenceCount();
    QTest::mouseClick(led ? editors.led : editors.apply, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_device->sentencesSince(first).isEmpty(), 5000);

    // As the program ends: its window closes, then its source is disconnected and goes.
    LogCapture log;
    QElapsedTimer ending;
    ending.start();
    page.hide();
    // Heard here, queued as the page hears it: the source sends from its own thread.
    bool ended = false;
    QObject collector;
    if (led)
        connect(m_device->source, &VR7DataSource::changeLEDStateFinished, &collector, [&ended] { ended = true; });
    else
        connect(m_device->source, &VR7DataSource::configureSequenceFailed, &collector, [&ended] { ended = true; });
    QMetaObject::invokeMethod(m_device->source, "disconnectDataSource", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
    // The end reaches the page while its source still exists; nothing is offered without
    // the device.
    QCoreApplication::processEvents();
    QVERIFY(!editors.apply->isEnabled());
    QVERIFY(!editors.restore->isEnabled());
    m_device.reset();
    QCoreApplication::processEvents();
    QVERIFY2(ending.elapsed() < 5000, qPrintable(QString::number(ending.elapsed())));
    QCOMPARE(m_prompter->asked.size(), 0);
    QVERIFY(log.contains(LogLevels::Info, logged));
    QVERIFY(!log.contains(LogLevels::Error));
}

void TestVR7ConfigurationPage::iniFileRoundTrip()
{
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    QVERIFY(bind(page));
    editors.network->setText(QStringLiteral("G"));
    editors.station->setText(QStringLiteral("ST01"));
    editors.location->setText(QStringLiteral("02"));
    editors.type->setCurrentIndex(0);
    editors.bdf->setText(QStringLiteral("HDF"));
    editors.ldo->setText(QStringLiteral("LDI"));
    editors.rate->setCurrentText(QStringLiteral("50"));
    editors.gain->setCurrentText(QStringLiteral("2"));
    editors.led->setChecked(false);
    editors.rs232->setCurrentText(QStringLiteral("115200"));
    const QStringList edited = editors.shown();

    const QString path = m_folder->filePath(QStringLiteral("vr7.ini"));
    m_prompter->fileNames << path;
    QTest::mouseClick(editors.save, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    QCOMPARE(m_prompter->asked.first().title, QStringLiteral("Sauvegarder la configuration du VR7"));
    QSettings file(path, QSettings::IniFormat);
    QStringList keys = file.allKeys();
    keys.sort();
    QCOMPARE(keys, QStringList({"ADCEntry", "ADCGain", "AtmosphPressure", "BaudRate", "BdfChannel", "DerivPressure",
                                "LEDMode", "LdoChannel", "LkoChannel", "Location", "Network", "NumeriseurGain",
                                "Pressure", "SampleRate", "SerialNumber", "Station", "Temperature"}));
    QCOMPARE(file.value("ADCEntry").toString(), QStringLiteral("1"));
    QCOMPARE(file.value("LEDMode").toString(), QStringLiteral("false"));

    // Shown again from the device, then loaded back from the file.
    QTest::mouseClick(editors.restore, Qt::LeftButton);
    QVERIFY(editors.shown() != edited);
    const int first = m_device->sentenceCount();
    m_prompter->fileNames << path;
    QTest::mouseClick(editors.load, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    QCOMPARE(editors.shown(), edited);
    QCOMPARE(m_prompter->texts("warning"), QStringList());
    // Loading sends nothing.
    QTest::qWait(50);
    QVERIFY(m_device->sentencesSince(first).isEmpty());

    // A cancelled chooser changes nothing.
    QTest::mouseClick(editors.load, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    QCOMPARE(editors.shown(), edited);
}

void TestVR7ConfigurationPage::savingOverAFileKeepsItsOtherEntries_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("stays");

    QTest::newRow("plain entry") << QByteArray("Comment=kept\n") << true;
    QTest::newRow("UTF-8 entry") << QByteArray("Operateur=Jos\xc3\xa9 \xc3\x89t\xc3\xa9\n") << true;
    // An entry without a key is neither read nor written by the settings store: it goes.
    for (const char* line : {"=x\n", " =x\n", "=\n"})
        QTest::addRow("entry without a key %s", line) << QByteArray(line) << false;
}

void TestVR7ConfigurationPage::savingOverAFileKeepsItsOtherEntries()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, stays);

    const QString path = m_folder->filePath(QStringLiteral("shared.ini"));
    QFile former(path);
    QVERIFY(former.open(QIODevice::WriteOnly));
    const QByteArray site = "[Site]\nName=North\n";
    former.write("[General]\nComment=kept\n" + line + "Station=OLD\n" + site);
    former.close();
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    editors.station->setText(QStringLiteral("NEW"));
    m_prompter->fileNames << path;
    m_prompter->confirmations = {true};
    QTest::mouseClick(editors.save, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    QCOMPARE(m_prompter->texts("confirm"),
             QStringList{QStringLiteral("Le fichier %1 existe déjà. Voulez-vous le remplacer ?")
                             .arg(QDir::toNativeSeparators(path))});
    QCOMPARE(m_prompter->texts("warning"), QStringList());
    QVERIFY(former.open(QIODevice::ReadOnly));
    const QByteArray content = former.readAll();
    // The other entries as they were, byte for byte.
    QVERIFY2(content.contains("\nStation=NEW\n") && content.contains("\nComment=kept\n") && content.endsWith(site)
                 && content.contains("\n" + line) == stays,
             content.constData());
    QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.value("Station").toString(), QStringLiteral("NEW"));
    QVERIFY(!file.contains("Autoname"));
}

void TestVR7ConfigurationPage::savingOnEveryDisk_data()
{
    // The file is read first: a FIFO or a device is refused before anything waits on it.
    DiskSituation::addRows(DiskSituation::AlsoNodesRefused);
}

void TestVR7ConfigurationPage::savingOnEveryDisk()
{
    const DiskSituation disk(m_folder->path(), QStringLiteral("vr7.ini"), QByteArray("[General]\nComment=kept\n"));
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    if (!disk.noWorkingFolder().isEmpty())
        QSKIP(qPrintable(disk.noWorkingFolder()));
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    editors.station->setText(QStringLiteral("NEW"));
    m_prompter->fileNames << disk.path();
    // Replacing what stands there is agreed to.
    m_prompter->confirmations = {true};
    // The write goes on after the click: it ends on the situation's disk.
    bool ended = false;
    disk.run([&] {
        QTest::mouseClick(editors.save, Qt::LeftButton);
        ended = OwnedWorkEnd::wait(&page);
    });
    QVERIFY(ended);
    const QStringList told = m_prompter->texts("warning");
    // The file's other entries, an empty list among them, stay.
    const bool emptyList = disk.former().contains("recents=@Invalid()");
    disk.verify(told.isEmpty(), told, [emptyList](const QByteArray& content) {
        return content.contains("Station=NEW") && content.contains("Comment=kept")
            && content.contains("recents=@Invalid()") == emptyList;
    });
}

void TestVR7ConfigurationPage::iniValuesAreCheckedLikeTheEditors_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("shown");

    QStringList defaults = RecordDefaults;
    const auto with = [](QStringList values, const QString& name, const QString& value) {
        for (QString& entry : values) {
            if (entry.startsWith(name + "="))
                entry = name + "=" + value;
        }
        return values;
    };
    QTest::newRow("no key") << QString("Other=1\n") << QStringList() << defaults;
    QTest::newRow("good values") << QString("Station=AB12\nSampleRate=20\nBaudRate=38400\nADCEntry=1\nLEDMode=false\n"
                                            "AtmosphPressure=0.0125\n")
                                 << QStringList()
                                 << with(with(with(with(with(with(defaults, "station", "AB12"), "rate", "20"), "rs232",
                                                             "38400"),
                                                        "type", "Pression"),
                                                   "led", "0"),
                                         "atmospheric", "0.01");
    QTest::newRow("unknown rate") << QString("SampleRate=123\n") << QStringList({"SampleRate = 123"}) << defaults;
    QTest::newRow("old speed") << QString("BaudRate=19600\n") << QStringList({"BaudRate = 19600"}) << defaults;
    QTest::newRow("station too long") << QString("Station=STATION7\n") << QStringList({"Station = STATION7"}) << defaults;
    QTest::newRow("lower case network") << QString("Network=fr\n") << QStringList({"Network = fr"}) << defaults;
    QTest::newRow("sentence delimiter in a channel") << QString("BdfChannel=\"B,F\"\nLkoChannel=L*\n")
                                                     << QStringList({"BdfChannel = B,F", "LkoChannel = L*"}) << defaults;
    QTest::newRow("input that is no choice") << QString("ADCEntry=2\n") << QStringList({"ADCEntry = 2"}) << defaults;
    QTest::newRow("LED neither on nor off") << QString("LEDMode=maybe\n") << QStringList({"LEDMode = maybe"}) << defaults;
    QTest::newRow("sensitivity that is no number") << QString("Pressure=abc\nTemperature=inf\n")
                                                   << QStringList({"Pressure = abc", "Temperature = inf"}) << defaults;
    QTest::newRow("serial number breaking the sentence") << QString("SerialNumber=\"VR7,0001\"\n")
                                                         << QStringList({"SerialNumber = VR7,0001"}) << defaults;
    QTest::newRow("good and bad together") << QString("Station=OK\nGain=9\nADCGain=3\n") << QStringList({"ADCGain = 3"})
                                           << with(defaults, "station", "OK");
}

void TestVR7ConfigurationPage::iniValuesAreCheckedLikeTheEditors()
{
    QFETCH(QString, entries);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, shown);

    VR7InternalConfigurationWidget page;
    Editors editors(page);
    editors.station->setText(QStringLiteral("BEFOR"));
    m_prompter->fileNames << iniFile(QStringLiteral("loaded.ini"), QStringLiteral("[General]\n") + entries);
    QTest::mouseClick(editors.load, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    QCOMPARE(editors.shown(), shown);
    const QStringList warnings = m_prompter->texts("warning");
    if (refused.isEmpty()) {
        QCOMPARE(warnings, QStringList());
    } else {
        QCOMPARE(warnings.size(), 1);
        for (const QString& entry : refused)
            QVERIFY2(warnings.first().contains(entry), qPrintable(warnings.first()));
    }
    // The placeholder serial number may be typed over.
    QVERIFY(!editors.serialNumber->isReadOnly());
}

void TestVR7ConfigurationPage::iniFileFailuresAreReported_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("load of a missing file") << false << "missing.ini" << "Impossible de lire le fichier";
    QTest::newRow("load of a folder") << false << "folder" << "Impossible de lire le fichier";
    QTest::newRow("save under a plain file") << true << "plain/vr7.ini" << "Impossible d'écrire le fichier";
    QTest::newRow("save over a folder") << true << "folder" << "Impossible d'écrire le fichier";
}

void TestVR7ConfigurationPage::iniFileFailuresAreReported()
{
    QFETCH(bool, saving);
    QFETCH(QString, name);
    QFETCH(QString, reason);

    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder")));
    iniFile(QStringLiteral("plain"), QStringLiteral("not a folder"));
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    editors.station->setText(QStringLiteral("KEEP"));
    const QStringList before = editors.shown();
    m_prompter->fileNames << m_folder->filePath(name);
    // Replacing the folder is agreed to: the write refuses it.
    m_prompter->confirmations = {true};
    QTest::mouseClick(saving ? editors.save : editors.load, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    const QStringList warnings = m_prompter->texts("warning");
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(reason), qPrintable(warnings.first()));
    QCOMPARE(editors.shown(), before);
}

void TestVR7ConfigurationPage::savingOverALinkNamesWhereItLeads_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

// The name chosen is a link to another file: the program's own question says where it leads,
// as for every file the program writes, and only a Yes to that writes the other file.
void TestVR7ConfigurationPage::savingOverALinkNamesWhereItLeads()
{
    QFETCH(bool, replaced);
    const QString other = iniFile(QStringLiteral("autre.ini"), QStringLiteral("[General]\nComment=other\n"));
    const QString path = m_folder->filePath(QStringLiteral("vr7.ini"));
    QVERIFY(QFile::link(other, path));
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    editors.station->setText(QStringLiteral("NEW"));
    m_prompter->fileNames << path;
    m_prompter->confirmations = {replaced};
    QTest::mouseClick(editors.save, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    const QString leadsTo = QDir::toNativeSeparators(other);
    QCOMPARE(m_prompter->texts("confirm"),
             QStringList{QStringLiteral("Le fichier %1 existe déjà : c'est un lien symbolique vers %2, le remplacer "
                                        "écrirait dans %2. Voulez-vous remplacer %2 ?")
                             .arg(QDir::toNativeSeparators(path), leadsTo)});
    QCOMPARE(m_prompter->asked.last().title, QStringLiteral("Sauvegarder la configuration du VR7"));
    QCOMPARE(m_prompter->texts("warning"), QStringList());
    QVERIFY(QFileInfo(path).isSymLink());
    const QSettings file(other, QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Comment")).toString(), QStringLiteral("other"));
    QCOMPARE(file.value(QStringLiteral("Station")).toString(), replaced ? QStringLiteral("NEW") : QString());
}

// The page's chooser returns a name already there without Qt's own question: the page asks
// the program's, which names a link and compares again before the write.
void TestVR7ConfigurationPage::chooserLeavesTheExistingFileQuestionToThePage()
{
    const QString path = iniFile(QStringLiteral("vr7.ini"), QStringLiteral("[General]\n"));
    VR7InteractivePrompter interactive;
    bool answered = false;
    QString chosen;
    interactive.saveFileName(nullptr, QStringLiteral("Sauvegarder la configuration du VR7"), m_folder->path(),
                             QStringLiteral("Fichier ini (*.ini)"), [&](const QString& picked) {
                                 answered = true;
                                 chosen = picked;
                             });
    auto* chooser = qobject_cast<QFileDialog*>(ShownQuestions::instance().current());
    QVERIFY(chooser);
    // Typed in its name field: selectFile leaves a field that has the focus as it is.
    auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    // A box of Qt's own about the file already there would run a loop of its own: answered
    // here, and told.
    QStringList boxes;
    QTimer operatorHand;
    operatorHand.setInterval(20);
    connect(&operatorHand, &QTimer::timeout, this, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box && box->isVisible()) {
                boxes << box->text();
                box->reject();
                return;
            }
        }
    });
    operatorHand.start();
    // QFileDialog's own accept, where Qt asks about a file already there.
    QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
    QTRY_VERIFY(answered);
    operatorHand.stop();
    QCOMPARE(boxes, QStringList());
    QCOMPARE(QFileInfo(chosen).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
}

void TestVR7ConfigurationPage::questionsLeaveTheHarmfulAnswerToAClick_data()
{
    QTest::addColumn<int>("key");

    // The keys an operator presses to get past a box without reading it.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestVR7ConfigurationPage::questionsLeaveTheHarmfulAnswerToAClick()
{
    QFETCH(int, key);

    // The plug-in's real questions (erase the memory, reboot, replace a file): a key alone
    // must answer No.
    VR7InteractivePrompter interactive;
    int answers = 0;
    bool agreed = true;
    interactive.confirm(nullptr, QStringLiteral("Effacement des données"),
                        QStringLiteral("Voulez-vous effacer les données enregistrées dans la mémoire du VR7 ?"),
                        [&](bool yes) {
                            ++answers;
                            agreed = yes;
                        });
    auto* box = qobject_cast<QMessageBox*>(ShownQuestions::instance().current());
    QVERIFY(box);
    QTest::keyClick(box, Qt::Key(key));
    // A box still open after the key is closed by its No, so that the test goes on.
    if (box->isVisible())
        box->button(QMessageBox::No)->click();
    QTRY_COMPARE(answers, 1);
    QVERIFY(!agreed);
}

void TestVR7ConfigurationPage::refusedValuesAreShownAsTheFileWroteThem_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("UTF-8") << QByteArray("[General]\nNetwork=\xc3\x89" "1\nStation=\xc3\xa9t\xc3\xa9\n");
    QTest::newRow("Latin-1") << QByteArray("[General]\nNetwork=\xc9" "1\nStation=\xe9t\xe9\n");
}

void TestVR7ConfigurationPage::refusedValuesAreShownAsTheFileWroteThem()
{
    QFETCH(QByteArray, content);

    const QString path = m_folder->filePath(QStringLiteral("accents.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    m_prompter->fileNames << path;
    QTest::mouseClick(editors.load, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    const QStringList warnings = m_prompter->texts("warning");
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().endsWith(QStringLiteral("\nNetwork = \u00c91\nStation = \u00e9t\u00e9")),
             qPrintable(warnings.first()));
}

HALVOREN_TEST_MAIN(TestVR7ConfigurationPage)
#include "tst_vr7configurationpage.moc"
