#include "VR7MaintenancePageFixture.h"

#include "QueuedSignalSpy.h"

// The page container binds its pages to one data source; what every device page shows and offers
// of a device, a failed connection and a boot monitor; a failure of a page left.
class TestVR7PageContainer : public QObject, protected VR7MaintenancePageFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void containerBindsItsPages();
    void deviceActionsWaitForTheDeviceFirmware();
    void pagesShowNothingOfAFailedConnection();
    void pagesForgetTheDeviceBeforeItsBootMonitor();
    void bootMonitorAfterADeviceGetsNothingOfIt();
    void failureOfAPageLeftIsOnlyLogged_data();
    void failureOfAPageLeftIsOnlyLogged();
    void operatorEndOfAPageRequestIsOnlyLogged_data();
    void operatorEndOfAPageRequestIsOnlyLogged();
};

void TestVR7PageContainer::containerBindsItsPages()
{
    VR7InternalWidget container;
    QCOMPARE(container.windowTitle(), QStringLiteral("Gestion VR7D"));
    QVERIFY(!container.setDataSource(nullptr));
    QVERIFY(!container.getDataSource());
    QVERIFY(!container.findChild<VR7MemoryWidget*>()->getDataSource());

    auto* list = child<QListWidget>(container, "listWidget");
    auto* stack = child<QStackedWidget>(container, "stackedWidget");
    QCOMPARE(list->count(), 6);
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("ConfigPage"));
    const QStringList pages = {"ConfigPage", "EtalonPage", "FirmwarePage", "RebootPage", "AimantPage", "MemoryPage"};
    for (int row = pages.size() - 1; row >= 0; --row) {
        list->setCurrentRow(row);
        QCOMPARE(stack->currentWidget()->objectName(), pages.at(row));
        QVERIFY2(!list->item(row)->icon().isNull(), qPrintable(pages.at(row)));
    }

    QVERIFY(m_device->createTcpSource());
    QVERIFY(container.setDataSource(m_device->source));
    QCOMPARE(container.getDataSource(), m_device->source);
    QCOMPARE(container.findChild<VR7MemoryWidget*>()->getDataSource(), m_device->source);
    QCOMPARE(container.findChild<VR7FirmwareWidget*>()->getDataSource(), m_device->source);
    QCOMPARE(container.findChild<VR7RebootWidget*>()->getDataSource(), m_device->source);
    QCOMPARE(container.findChild<VR7CalibrationWidget*>()->getDataSource(), m_device->source);
}

void TestVR7PageContainer::deviceActionsWaitForTheDeviceFirmware()
{
    VR7SourceFixture device;
    device.simulator->state().bootMonitor = true;
    VR7InternalWidget container;
    child<QLineEdit>(container, "lineEditOutput")->setText(m_folder->filePath(QStringLiteral("memory.mseed")));
    const DeviceActions actions = deviceActions(container);
    QVERIFY(device.createUsbSource(true));
    QVERIFY(container.setDataSource(device.source.data()));
    QVERIFY(device.connectSource());

    const VR7InternalState* state = device.source->getVR7InternalState();
    QCOMPARE(state->mode(), VR7InternalState::MANUFACTORY_MODE);
    // Nothing to acquire from it, nor health states: the program's commands say so too.
    QCOMPARE(device.source->getProperty(IDataSource::AcquisitionAvailableProperty), QVariant(false));
    // The boot monitor has no memory of its own to erase.
    QVERIFY(!actions.erase->isEnabled());
    QCOMPARE(actions.enabled(), QStringList());

    // Programmed and replugged, it shows the device's identity and answers its status.
    QMetaObject::invokeMethod(device.source.data(), "disconnectDataSource");
    QTRY_COMPARE_WITH_TIMEOUT(device.source->getConnectionState(), DISCONNECTED, 5000);
    device.simulator->state().bootMonitor = false;
    device.source->setSerialPortLister(device.usbPortLister(false));
    QVERIFY(device.connectSource());
    QCOMPARE(state->mode(), VR7InternalState::NORMAL_MODE);
    QCOMPARE(device.source->getProperty(IDataSource::AcquisitionAvailableProperty), QVariant(true));
    // Its schedule read, as the health-state refresh or the page shown reads it.
    device.source->refreshPeriodicCalibrationParameters();
    QTRY_COMPARE_WITH_TIMEOUT(actions.enabled().size(), actions.lengthy.size(), 5000);
    QVERIFY(actions.erase->isEnabled());
}

void TestVR7PageContainer::pagesShowNothingOfAFailedConnection()
{
    // A device that does not answer, as the first one of the session or after a restart.
    Vr7SimulatorState& state = m_device->simulator->state();
    state.silent = true;
    VR7InternalWidget container;
    // Time enough to look at the pages while it waits, on a loaded machine too.
    QVERIFY(m_device->createTcpSource(3000));
    QVERIFY(container.setDataSource(m_device->source));
    QCOMPARE(deviceReadings(container), QStringList());
    QCOMPARE(enabledDeviceActions(container), QStringList());

    const auto connectionFails = [this, &container] {
        // What the pages show while it waits for the answers, once they took the news of the
        // connection begun: connected after them, this receiver gets each news after them.
        QObject receiver;
        bool waited = false;
        QStringList shownWhileWaiting;
        QStringList enabledWhileWaiting;
        connect(m_device->source, &VR7DataSource::dataSourceEvent, &receiver, [&](DataSourceEventType type) {
            if (waited || type != ConnectionStateChanged
                || m_device->source->getConnectionState() != INITIALISING_CONNECTION)
                return;
            waited = true;
            shownWhileWaiting = deviceReadings(container);
            enabledWhileWaiting = enabledDeviceActions(container);
        });
        QMetaObject::invokeMethod(m_device->source, "connectDataSource", Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(waited, 5000);
        QCOMPARE(shownWhileWaiting, QStringList());
        QCOMPARE(enabledWhileWaiting, QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getConnectionState(), DISCONNECTED, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(deviceReadings(container), QStringList(), 5000);
        QCOMPARE(enabledDeviceActions(container), QStringList());
    };
    connectionFails();

    // The device answers: its pages fill.
    state.silent = false;
    QVERIFY(m_device->connectSource());
    QMetaObject::invokeMethod(m_device->source, "refreshPeriodicCalibrationParameters", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(showsTheDevice(container), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(enabledDeviceActions(container).size(), 9, 5000);

    // Gone silent, reached again through the same source.
    QVERIFY(m_device->disconnectSource());
    QTRY_COMPARE_WITH_TIMEOUT(deviceReadings(container), QStringList(), 5000);
    QCOMPARE(enabledDeviceActions(container), QStringList());
    state.silent = true;
    connectionFails();
}

void TestVR7PageContainer::pagesForgetTheDeviceBeforeItsBootMonitor()
{
    VR7SourceFixture device;
    VR7InternalWidget container;
    QVERIFY(device.createUsbSource(false));
    QVERIFY(container.setDataSource(device.source.data()));
    QVERIFY(device.connectSource());
    device.source->refreshPeriodicCalibrationParameters();
    QTRY_VERIFY_WITH_TIMEOUT(showsTheDevice(container), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(enabledDeviceActions(container).size(), 9, 5000);

    // Replugged in its boot monitor, which answers nothing, and reached through the same source.
    device.source->disconnectDataSource();
    QCOMPARE(device.source->getConnectionState(), DISCONNECTED);
    device.simulator->state().bootMonitor = true;
    device.source->setSerialPortLister(device.usbPortLister(true));
    QVERIFY(device.connectSource());
    QCOMPARE(device.source->getVR7InternalState()->mode(), VR7InternalState::MANUFACTORY_MODE);
    QTRY_COMPARE_WITH_TIMEOUT(deviceReadings(container), QStringList(), 5000);
    QCOMPARE(enabledDeviceActions(container), QStringList());
}

void TestVR7PageContainer::bootMonitorAfterADeviceGetsNothingOfIt()
{
    VR7SourceFixture device;
    VR7InternalWidget container;
    container.resize(800, 600);
    container.show();
    auto* list = child<QListWidget>(container, "listWidget");
    auto* tree = child<QTreeWidget>(container, "treeWidget");
    auto* eraseData = child<QPushButton>(container, "eraseDataPushButton");
    auto* eraseAll = child<QPushButton>(container, "eraseAllPushButton");
    const auto* notice = container.findChild<QLabel*>(QStringLiteral("bootMonitorNoticeLabel"));
    const auto showEveryPage = [&] {
        for (int row = 0; row < list->count(); ++row)
            list->setCurrentRow(row);
        // What the pages asked of the source on their way is done before this call.
        bool asked = false;
        QMetaObject::invokeMethod(device.source.data(), [&asked] { asked = true; }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(asked, 5000);
    };
    QVERIFY(device.createUsbSource(false));
    QVERIFY(container.setDataSource(device.source.data()));
    QVERIFY(device.connectSource());
    showEveryPage();
    QTRY_VERIFY_WITH_TIMEOUT(treeLines(tree).contains(QStringLiteral("      BDF [ ]")), 5000);
    QVERIFY(eraseData->isEnabled());
    QVERIFY(eraseAll->isEnabled());
    QVERIFY(!notice || notice->isHidden());

    // Disconnected: the page keeps nothing of the device.
    device.source->disconnectDataSource();
    QCOMPARE(treeLines(tree), QStringList());
    QVERIFY(!eraseData->isEnabled());
    QVERIFY(!eraseAll->isEnabled());

    // The same port now shows a board in its boot monitor.
    device.simulator->state().bootMonitor = true;
    device.source->setSerialPortLister(device.usbPortLister(true));
    LogCapture log;
    // What the board received before a byte the operator types now: the terminal keeps the
    // order, so whatever the source wrote before is in once the byte came.
    const auto bytesBeforeMarker = [&device] {
        const int before = device.simulator->bootMonitorBytes().size();
        QMetaObject::invokeMethod(
            device.source.data(), [&device] { device.source->sendManualCommand("~"); }, Qt::QueuedConnection);
        const auto received = [&] { return device.simulator->bootMonitorBytes().indexOf('~', before); };
        if (!QTest::qWaitFor([&] { return received() >= 0; }, 10000))
            return device.simulator->bootMonitorBytes() + "<marker lost>";
        return device.simulator->bootMonitorBytes().left(received());
    };
    QVERIFY(device.connectSource());
    showEveryPage();
    showEveryPage();
    QCOMPARE(bytesBeforeMarker(), QByteArray());
    // Not even tried: the pages know the board answers none of the device's sentences.
    QCOMPARE(log.count(LogLevels::Warn, QStringLiteral("non envoyée")), 0);
    QCOMPARE(treeLines(tree), QStringList());
    QVERIFY(!eraseData->isEnabled());
    QVERIFY(!eraseAll->isEnabled());
    QCOMPARE(deviceReadings(container), QStringList());
    // The pages say why they stay empty.
    QVERIFY(notice && !notice->isHidden());
    QVERIFY(notice->text().contains(QStringLiteral("Aucun logiciel interne")));

    // Whatever still asks the source is refused before a byte is written, and the refusal
    // says why.
    device.source->refreshPeriodicCalibrationParameters();
    device.source->updateBQTLCardState();
    device.source->changeLEDState(true);
    device.source->updateHealthStates();
    // The marker above alone.
    QCOMPARE(bytesBeforeMarker(), QByteArray("~"));
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("le VR7 n'a pas de logiciel interne")));
}

void TestVR7PageContainer::failureOfAPageLeftIsOnlyLogged_data()
{
    QTest::addColumn<bool>("led");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("told");
    QTest::newRow("LED") << true << "Échec de l'envoi de la commande pour changer l'état de la LED."
                         << "le changement d'état de la LED a finalement été pris en compte";
    QTest::newRow("configuration") << false << "Commande SCONF envoyée, aucune réponse du VR7 en 2000 ms"
                                   << "la configuration demandée a finalement été prise";
}

// A request of the configuration page to a device that answers after the time-out, and
// another page chosen meanwhile: the failure is in the log, no box opens over the page
// shown, and the late answer is told.
void TestVR7PageContainer::failureOfAPageLeftIsOnlyLogged()
{
    QFETCH(bool, led);
    QFETCH(QString, logged);
    QFETCH(QString, told);
    VR7InternalWidget container;
    container.resize(800, 600);
    container.show();
    auto* list = child<QListWidget>(container, "listWidget");
    auto* stack = child<QStackedWidget>(container, "stackedWidget");
    auto* page = container.findChild<VR7InternalConfigurationWidget*>();
    QVERIFY(m_device->createTcpSource());
    QVERIFY(container.setDataSource(m_device->source));
    QVERIFY(m_device->connectSource());
    auto* apply = child<QPushButton>(*page, "applyPushButton");
    auto* ledButton = child<QPushButton>(*page, "ledPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled() && ledButton->isEnabled(), 5000);

    // Past the source's 2 s time-out.
    m_device->simulator->state().answerDelaysMs.insert("PVR7SCONF", 3000);
    LogCapture log;
    QueuedSignalSpy failed(m_device->source,
                           led ? &VR7DataSource::changeLEDStateFinished : &VR7DataSource::configureSequenceFailed);
    const int first = m_device->sentenceCount();
    if (led) {
        QTest::mouseClick(ledButton, Qt::LeftButton);
    } else {
        child<QLineEdit>(*page, "stationMidLineEdit")->setText(QStringLiteral("LATE"));
        QTest::mouseClick(apply, Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!startingWith(m_device->sentencesSince(first), "PVR7SCONF").isEmpty(), 5000);
    list->setCurrentRow(3);
    QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(container.findChild<VR7RebootWidget*>()));

    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 10000);
    // The page took the news, queued before the spy's.
    QCoreApplication::processEvents();
    QVERIFY(log.contains(LogLevels::Error, logged));
    QTRY_COMPARE_WITH_TIMEOUT(log.count(LogLevels::WarnToast, told), 1, 5000);
    QCOMPARE(m_prompter->asked.size(), 0);
}

void TestVR7PageContainer::operatorEndOfAPageRequestIsOnlyLogged_data()
{
    QTest::addColumn<bool>("led");
    QTest::addColumn<QString>("logged");
    QTest::newRow("LED") << true << "Connexion fermée à la demande : l'état de la LED n'a pas été changé";
    QTest::newRow("configuration") << false
                                   << "Connexion fermée à la demande : la configuration n'a pas été appliquée au VR7";
}

// The operator closes the link while the page waits for a silent device: his own end is told
// once, in the log, and no failure box opens over the page.
void TestVR7PageContainer::operatorEndOfAPageRequestIsOnlyLogged()
{
    QFETCH(bool, led);
    QFETCH(QString, logged);
    VR7InternalWidget container;
    container.resize(800, 600);
    container.show();
    auto* page = container.findChild<VR7InternalConfigurationWidget*>();
    QVERIFY(m_device->createTcpSource());
    QVERIFY(container.setDataSource(m_device->source));
    QVERIFY(m_device->connectSource());
    auto* apply = child<QPushButton>(*page, "applyPushButton");
    auto* ledButton = child<QPushButton>(*page, "ledPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled() && ledButton->isEnabled(), 5000);

    m_device->simulator->state().answerDelaysMs.insert("PVR7SCONF", 60000);
    LogCapture log;
    // Heard in this thread, after the page (connected first) took the news.
    int ended = 0;
    QObject receiver;
    if (led)
        connect(m_device->source, &VR7DataSource::changeLEDStateFinished, &receiver, [&ended] { ++ended; });
    else
        connect(m_device->source, &VR7DataSource::configureSequenceFailed, &receiver, [&ended] { ++ended; });
    const int first = m_device->sentenceCount();
    if (led) {
        QTest::mouseClick(ledButton, Qt::LeftButton);
    } else {
        child<QLineEdit>(*page, "stationMidLineEdit")->setText(QStringLiteral("GONE"));
        QTest::mouseClick(apply, Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!startingWith(m_device->sentencesSince(first), "PVR7SCONF").isEmpty(), 5000);
    QVERIFY(m_device->disconnectSource());

    QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 10000);
    QCOMPARE(log.count(LogLevels::Info, logged), 1);
    QVERIFY(!log.contains(LogLevels::Error));
    QCOMPARE(m_prompter->asked.size(), 0);
}

HALVOREN_TEST_MAIN(TestVR7PageContainer)
#include "tst_vr7pagecontainer.moc"
