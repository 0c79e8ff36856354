#include "LogCapture.h"
#include "ValidationManagerFixture.h"

using namespace Halvoren::Core::Log;

// When the last run cannot be recorded, and why the operator is told: its data gone or not
// all come, its link closed, another source, another run replacing it unsaved.
class TestValidationRefusals : public QObject, public ValidationManagerFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { loadDriver(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void channelWithoutDataIsRefused();
    void runNoLongerHeldIsRefused_data();
    void runNoLongerHeldIsRefused();
    void everySampleOfTheSpanIsHeld_data();
    void everySampleOfTheSpanIsHeld();
    void lastSamplesComeNoMoreOnceTheirLinkClosed_data();
    void lastSamplesComeNoMoreOnceTheirLinkClosed();
    void unsavedRunReplacedIsTold_data();
    void unsavedRunReplacedIsTold();
};

void TestValidationRefusals::channelWithoutDataIsRefused()
{
    const NodeIdentifier id = runOnOneChannel(0, 1900, 0);
    LogCapture log;
    QVERIFY(m_manager->createValidations(panelConfiguration()).isEmpty());
    QVERIFY(log.contains(LogLevels::Warn, "ne sont plus toutes disponibles"));

    // A record whose data went between its making and its save.
    feed(id, 1);
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).value(0);
    QVERIFY(record);
    m_dataManager->getData(id)->clear();
    QVERIFY(!save(record));
    QVERIFY(log.contains(LogLevels::WarnToast, "qui ne contient pas de donnée"));
    QVERIFY(QDir(m_saves).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(!save(QSharedPointer<Validation>()));
}

void TestValidationRefusals::runNoLongerHeldIsRefused_data()
{
    QTest::addColumn<QString>("afterTheRun");
    QTest::addColumn<QString>("reason");

    QTest::newRow("held") << QString() << QString();
    QTest::newRow("another source") << "source" << "La source de données a changé depuis l'étalonnage";
    QTest::newRow("a new acquisition") << "acquisition" << "ne sont plus toutes disponibles";
    // A later run that fails leaves the completed one to record, but the acquisition it
    // started released its samples.
    QTest::newRow("run failed") << "failed" << "ne sont plus toutes disponibles";
}

void TestValidationRefusals::runNoLongerHeldIsRefused()
{
    QFETCH(QString, afterTheRun);
    QFETCH(QString, reason);
    const NodeIdentifier id = runOnOneChannel(0, 3900, 2);

    if (afterTheRun == "source") {
        // Another device's source, whose channel would get the same codes; it is made once the
        // former one has let its device go.
        QSignalSpy unloaded(m_controller.data(), &DataSourceController::dataSourceUnloaded);
        m_controller->createDataSource(QStringLiteral("FakeDriver"), false, Configuration());
        QVERIFY(unloaded.count() == 1 || unloaded.wait(30000));
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->isDataSourceActive() && m_driver->liveDataSources() == 1, 5000);
    } else if (afterTheRun == "acquisition") {
        m_controller->startAcquisition(ParamAcquisitionData());
        m_fake->sendPacket(block(id, 60));
        QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(id)->pointsCount(), 20, 5000);
    } else if (afterTheRun == "failed") {
        // Ended once the source has answered the command, as in completeRun().
        QSignalSpy answered(m_controller.data(), &DataSourceController::dataSourceCalibrationStateChanged);
        QVERIFY(m_calibrations->executeCalibration(QStringLiteral("MLS"), {}));
        QTRY_VERIFY_WITH_TIMEOUT(m_calibrations->isCalibrationRunning() && !answered.isEmpty(), 5000);
        m_fake->changeCalibrationState(CALIBRATION_OFF, qQNaN());
        QTRY_VERIFY_WITH_TIMEOUT(!m_calibrations->isCalibrationRunning(), 5000);
    }

    LogCapture log;
    const QList<QSharedPointer<Validation> > records = m_manager->createValidations(panelConfiguration());
    QCOMPARE(m_manager->saveRefusal().isEmpty(), reason.isEmpty());
    QVERIFY2(m_manager->saveRefusal().contains(reason), qPrintable(m_manager->saveRefusal()));
    QCOMPARE(records.size(), reason.isEmpty() ? 1 : 0);
    if (!reason.isEmpty())
        QVERIFY(log.contains(LogLevels::Warn, reason));
}

void TestValidationRefusals::everySampleOfTheSpanIsHeld_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<QList<int> >("blocks");
    QTest::addColumn<QString>("hole");

    // Blocks of two seconds at 10 Hz from t0 (07:04:00).
    QTest::newRow("whole") << 0.0 << 3900.0 << QList<int>{0, 1} << QString();
    QTest::newRow("span ends between samples") << 50.0 << 3950.0 << QList<int>{0, 1} << QString();
    QTest::newRow("block lost in the middle")
        << 0.0 << 5900.0 << QList<int>{0, 2} << "du 05/03/2024 07:04:02.000 au 05/03/2024 07:04:03.900";
    // Within the containers' continuity tolerance of the last sample held, not held.
    QTest::newRow("last sample still coming")
        << 0.0 << 4000.0 << QList<int>{0, 1} << "du 05/03/2024 07:04:04.000 au 05/03/2024 07:04:04.000";
    QTest::newRow("first sample missing")
        << -100.0 << 3900.0 << QList<int>{0, 1} << "du 05/03/2024 07:03:59.900 au 05/03/2024 07:03:59.900";
    // Every hole counted, the first named.
    QTest::newRow("two blocks lost")
        << 0.0 << 9900.0 << QList<int>{0, 2, 4}
        << "Il manque des échantillons en 2 endroits, le premier du 05/03/2024 07:04:02.000 au 05/03/2024 07:04:03.900";
    QTest::newRow("nothing held yet")
        << 0.0 << 3900.0 << QList<int>{} << "du 05/03/2024 07:04:00.000 au 05/03/2024 07:04:03.900";
}

// A record holds every sample of its run's span, or is refused counting its holes and
// naming the first.
void TestValidationRefusals::everySampleOfTheSpanIsHeld()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QList<int>, blocks);
    QFETCH(QString, hole);
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    completeRun(start, end);
    for (int index : blocks)
        m_fake->sendPacket(block(id, index));
    QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(id)->pointsCount(), 20 * blocks.size(), 5000);

    const QString refusal = m_manager->saveRefusal();
    QCOMPARE(refusal.isEmpty(), hole.isEmpty());
    QVERIFY2(refusal.contains(hole), qPrintable(refusal));
    if (!hole.isEmpty()) {
        QVERIFY2(refusal.contains("ne sont plus toutes disponibles, ou pas encore toutes reçues"), qPrintable(refusal));
        QVERIFY(m_manager->createValidations(panelConfiguration()).isEmpty());
        return;
    }
    const QList<QSharedPointer<Validation> > records = m_manager->createValidations(panelConfiguration());
    QCOMPARE(records.size(), 1);
    QVERIFY(save(records.first()));
}

void TestValidationRefusals::lastSamplesComeNoMoreOnceTheirLinkClosed_data()
{
    QTest::addColumn<double>("end");
    QTest::addColumn<QList<int> >("blocks");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("cause");

    const QString coming = QStringLiteral("ne sont plus toutes disponibles, ou pas encore toutes reçues");
    const QString closed = QStringLiteral("ne sont pas toutes arrivées avant la fermeture de la liaison qui les apportait");
    // Blocks of two seconds at 10 Hz from t0 (07:04:00).
    QTest::newRow("last block still coming") << 3900.0 << QList<int>{0} << "open" << coming;
    QTest::newRow("last block, link closed") << 3900.0 << QList<int>{0} << "closed" << closed;
    QTest::newRow("last block, link opened again") << 3900.0 << QList<int>{0} << "reopened" << closed;
    // Nothing came of the channel since the run, and nothing released its samples: they
    // will not come either.
    QTest::newRow("nothing yet, link closed") << 3900.0 << QList<int>{} << "closed" << closed;
    QTest::newRow("nothing yet, link opened again") << 3900.0 << QList<int>{} << "reopened" << closed;
    // A new acquisition emptied the container: the samples came, and went.
    QTest::newRow("emptied by a new acquisition, link closed")
        << 3900.0 << QList<int>{0, 1} << "acquisition, closed" << coming;
    // A block lost on the way is no more to come on an open link than on a closed one.
    QTest::newRow("block lost, link closed") << 5900.0 << QList<int>{0, 2} << "closed" << coming;
}

// The samples of a run that its link had not brought when it closed will not come: the
// refusal says so, instead of having the operator wait for them.
void TestValidationRefusals::lastSamplesComeNoMoreOnceTheirLinkClosed()
{
    QFETCH(double, end);
    QFETCH(QList<int>, blocks);
    QFETCH(QString, link);
    QFETCH(QString, cause);
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    completeRun(0, end);
    for (int index : blocks)
        m_fake->sendPacket(block(id, index));
    QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(id)->pointsCount(), 20 * blocks.size(), 5000);
    if (link.startsWith(QLatin1String("acquisition"))) {
        m_controller->startAcquisition(ParamAcquisitionData());
        QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(id)->pointsCount(), 0, 5000);
    }
    if (link != QLatin1String("open"))
        closeTheLink(link == QLatin1String("reopened"));

    const QString refusal = m_manager->saveRefusal();
    QVERIFY2(refusal.contains(cause), qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral("Il manque les échantillons du ")), qPrintable(refusal));
    LogCapture log;
    QVERIFY(m_manager->createValidations(panelConfiguration()).isEmpty());
    QVERIFY(log.contains(LogLevels::Warn, cause));
}

void TestValidationRefusals::unsavedRunReplacedIsTold_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << true;
    QTest::newRow("left unsaved") << false;
}

// Only the last completed run can be recorded: the operator hears of one he did not save
// when the next takes its place.
void TestValidationRefusals::unsavedRunReplacedIsTold()
{
    QFETCH(bool, saved);
    LogCapture log;
    runOnOneChannel(0, 3900, 2);
    if (saved) {
        const QList<QSharedPointer<Validation> > records = m_manager->createValidations(panelConfiguration());
        QCOMPARE(records.size(), 1);
        QVERIFY(save(records.first()));
    }
    QCOMPARE(log.count(LogLevels::InfoToast), 0);
    completeRun(4000, 7900);
    QCOMPARE(log.count(LogLevels::InfoToast, "L'étalonnage précédent (05/03/2024 07:04:00.000 - 05/03/2024 "
                                             "07:04:03.900 UTC) n'a pas été enregistré"),
             saved ? 0 : 1);
}

HALVOREN_TEST_MAIN(TestValidationRefusals)
#include "tst_validationrefusals.moc"
