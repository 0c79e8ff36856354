/*
 * Runs the reboot page against a simulated device and checks both what it displays and what its
 * buttons send. Each test binds a page to a data source, connects it, then reads the page's child
 * widgets by object name. Page and source are updated through the event loop, so most expectations
 * wait with a time-out. The restart test is driven by a table giving the button, its question, the
 * sentence expected and whether the link drops.
 */
#include "VR7MaintenancePageFixture.h"

// The reboot page: the boot date shown and the restarts confirmed.
class TestVR7RebootPage : public QObject, protected VR7MaintenancePageFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this and cleanup() around each data row too, not just around each test
    // function.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void rebootPageShowsTheBootDate();
    void rebootPageIsEmptyBeforeAnyStatus();
    void rebootsAreConfirmed_data();
    void rebootsAreConfirmed();
};

void TestVR7RebootPage::rebootPageShowsTheBootDate()
{
    m_device->simulator->state().uptime = 90061; // 1 day, 1 hour, 1 min, 1 s
    VR7RebootWidget page;
    QVERIFY(connectThrough(page));
    auto* bootDate = child<QLineEdit>(page, "bootDateTimeLineEdit");
    auto* uptime = child<QLineEdit>(page, "uptimeLineEdit");
    QTRY_VERIFY_WITH_TIMEOUT(!bootDate->text().isEmpty(), 5000);
    const VR7InternalState* state = m_device->source->getVR7InternalState();
    // The boot date is the time of the last status answer less the uptime: an answer at 12:00:00
    // on 3 June gives 10:58:59 on 2 June.
    const QDateTime expected =
        QDateTime::fromMSecsSinceEpoch(state->getLastStatPacketTimestamp(), Qt::UTC).addSecs(-90061);
    QCOMPARE(bootDate->text(), expected.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    // The seconds are left out of the prefix because the counter may already have moved past 1.
    QVERIFY2(uptime->text().startsWith(QStringLiteral("1 jour, 1 heure, 1 min, ")), qPrintable(uptime->text()));
    // It keeps counting between status answers.
    const QString shown = uptime->text();
    QTRY_VERIFY_WITH_TIMEOUT(uptime->text() != shown, 3000);
    QVERIFY(child<QPushButton>(page, "rebootVR7PushButton")->isEnabled());

    QVERIFY(m_device->disconnectSource());
    QTRY_VERIFY_WITH_TIMEOUT(bootDate->text().isEmpty(), 5000);
    QVERIFY(uptime->text().isEmpty());
    QVERIFY(!child<QPushButton>(page, "rebootVR7PushButton")->isEnabled());
}

void TestVR7RebootPage::rebootPageIsEmptyBeforeAnyStatus()
{
    // The boot monitor never answers a status query: the page has no boot date to show.
    VR7SourceFixture device;
    device.simulator->state().bootMonitor = true;
    // Declared after the device, so it is destroyed first, while the fixture it was bound to still
    // exists.
    VR7RebootWidget page;
    QVERIFY(device.createUsbSource(true));
    page.setDataSource(device.source.data());
    QVERIFY(device.connectSource());
    auto* bootDate = child<QLineEdit>(page, "bootDateTimeLineEdit");
    auto* uptime = child<QLineEdit>(page, "uptimeLineEdit");
    QCOMPARE(bootDate->text(), QString());
    QCOMPARE(uptime->text(), QString());
    QVERIFY(!child<QPushButton>(page, "rebootVR7PushButton")->isEnabled());
}

void TestVR7RebootPage::rebootsAreConfirmed_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("sentence");
    QTest::addColumn<bool>("disconnects");

    QTest::newRow("device") << "rebootVR7PushButton" << "Êtes-vous sûr de vouloir réinitialiser le VR7 ?"
                            << QByteArray("PVR7BOOT") << true;
    QTest::newRow("time board") << "rebootPPSCardPushButton" << "Êtes-vous sûr de vouloir réinitialiser la carte PPS ?"
                                << QByteArray("PVR7BOOT,PPS") << true;
    // The one row where the link must stay up and the button stay enabled.
    QTest::newRow("calibration board") << "rebootK4RCardPushButton"
                                       << "Êtes-vous sûr de vouloir réinitialiser la carte K4R ?"
                                       << QByteArray("PVR7BOOT,CAL") << false;
}

void TestVR7RebootPage::rebootsAreConfirmed()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(QByteArray, sentence);
    QFETCH(bool, disconnects);

    VR7RebootWidget page;
    QVERIFY(connectThrough(page));
    auto* reboot = child<QPushButton>(page, button.toLatin1().constData());
    QTRY_VERIFY_WITH_TIMEOUT(reboot->isEnabled(), 5000);

    const int first = m_device->sentenceCount();
    // The answer is queued before the click, because mouseClick delivers its events before
    // returning and the question is checked right after.
    m_prompter->confirmations << false;
    QTest::mouseClick(reboot, Qt::LeftButton);
    QCOMPARE(m_prompter->texts("confirm"), QStringList({question}));
    // This also gives the later wait its meaning: with no such sentence since `first`, the one
    // found there can only come from the confirmed click.
    QVERIFY(!m_device->sentencesBeforeMarker(first).contains(sentence));

    m_prompter->confirmations << true;
    QTest::mouseClick(reboot, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains(sentence), 5000);
    if (disconnects) {
        QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getConnectionState(), DISCONNECTED, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!reboot->isEnabled(), 5000);
    } else {
        QCOMPARE(m_device->source->getConnectionState(), CONNECTED);
        QVERIFY(reboot->isEnabled());
    }
}

HALVOREN_TEST_MAIN(TestVR7RebootPage)
#include "tst_vr7rebootpage.moc"
