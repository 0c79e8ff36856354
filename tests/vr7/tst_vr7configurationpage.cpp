#include "FirmwareImageFiles.h"
#include "LogCapture.h"
#include "OwnedWorkEnd.h"
#include "QueuedSignalSpy.h"
#include "TestSetup.h"
#include "VR7ConfigurationPageFixture.h"

#include "records/VR7InternalConfiguration.h"
#include "records/VR7PeriodicCalibrationParameters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSettings>

using namespace Halvoren::Core::Log;

// The device configuration page against the simulated VR7: what it shows, what it sends, the
// LED switch, the answers that come late and a change left pending when the page goes.

class TestVR7ConfigurationPage : public QObject, private VR7ConfigurationPageFixture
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

private:
    // Streams every channel with a log record every 50 ms, each repeating the device's
    // configuration (the two minutes of an operator's typing in a few seconds); the packets'
    // times are appended to `received` for as long as `collector` lives.
    QMetaObject::Connection streamWithLogRecords(QObject* collector, QList<double>* received);
};

void TestVR7ConfigurationPage::init()
{
    startTest();
}

void TestVR7ConfigurationPage::cleanup()
{
    endTest();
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
    QVERIFY(!m_device->sentencesBeforeMarker(0).contains("PVR7WCONF"));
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
    // Queued to this thread after the page's own handlers, which were connected first: once it
    // counts the change's end, the page has taken the end and the new configuration before it.
    const QueuedSignalSpy changed(m_device->source, &VR7DataSource::changeLEDStateFinished);
    QTest::mouseClick(editors.led, Qt::LeftButton);
    QCOMPARE(editors.led->text(), QStringLiteral("Désactivée"));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 5000);
    QCOMPARE(m_device->sentencesBeforeMarker(first), QList<QByteArray>({"PVR7SCONF,,,0,,,,,,,"}));
    QVERIFY(!m_device->source->getInternalConfiguration()->isLEDEnable());
    QVERIFY(!m_device->simulator->state().ledEnabled);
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
                         << "Échec de l'envoi de la commande pour changer l'état de la LED."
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
    QVERIFY(!log.contains(LogLevels::Error, QStringLiteral("Échec de l'envoi de la commande SCONF")));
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
    // The device takes the switch and answers this long after: the log records streamed
    // meanwhile still tell the LED's former state, and answer nothing.
    QTest::addColumn<int>("answerDelayMs");
    QTest::newRow("LED switched") << false << 0;
    QTest::newRow("LED switched behind log records") << false << 600;
    QTest::newRow("LED switch refused") << true << 0;
    QTest::newRow("LED switch refused behind log records") << true << 600;
}

// The LED goes to the device at once: switched with nothing typed, the page holds nothing
// of the operator's and goes on showing the device's configuration as it changes.
void TestVR7ConfigurationPage::immediateCommandLeavesThePageFollowingTheDevice()
{
    QFETCH(bool, refused);
    QFETCH(int, answerDelayMs);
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
    if (answerDelayMs > 0)
        state.answerDelaysMs.insert("PVR7SCONF", answerDelayMs);
    QueuedSignalSpy finished(m_device->source, &VR7DataSource::changeLEDStateFinished);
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

HALVOREN_TEST_MAIN(TestVR7ConfigurationPage)
#include "tst_vr7configurationpage.moc"
