/*
 * Exercises VR7CalibrationWidget against a simulated device from both ends: a schedule placed in
 * the simulator's state must appear in the page's fields, and a schedule entered on the page must
 * reach that state. In between, m_device->source exchanges sentences with the simulator, and its
 * VR7PeriodicCalibrationParameters object hands the answers to the page. One test drives that
 * object's setters directly and another uses the page with no source at all. Answers arrive
 * through the event loop, so most checks poll with a time-out, and sentence counts, log captures
 * and spies are taken before the action they observe.
 */
#include "VR7MaintenancePageFixture.h"

#include "QueuedSignalSpy.h"

// The calibration schedule page: the device's schedule shown, sent, answered late, and its editor.
class TestVR7SchedulePage : public QObject, protected VR7MaintenancePageFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row as well as each test function.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // Qt Test pairs a _data slot with the test of the same name; each QFETCH must match one of its
    // columns in both name and type.
    void schedulePageShowsTheDeviceSchedule_data();
    void schedulePageShowsTheDeviceSchedule();
    void scheduleIsSentToTheDevice();
    void lateScheduleAnswerIsTold();
    void scheduleDisplayRules_data();
    void scheduleDisplayRules();
    void changingTheTypeGivesAFreshEditor();
    void typedScheduleStaysThroughDeviceAnswers_data();
    void typedScheduleStaysThroughDeviceAnswers();
};

void TestVR7SchedulePage::schedulePageShowsTheDeviceSchedule_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<qint64>("firstRun");
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<QList<QByteArray>>("parameters");
    QTest::addColumn<QString>("periodicity");
    QTest::addColumn<int>("customMinutes");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariantMap>("editor");

    const qint64 june = 1401580800; // 2014-06-01 00:00:00 UTC
    // The type column holds the device's own code, 1 for MLS and 0 for sine, which differs from
    // the identifiers used in scheduleDisplayRules_data. The custom field is expected in minutes:
    // 604800 s / 60 = 10080, filled even though a listed periodicity is shown.
    QTest::newRow("weekly MLS") << 604800 << june << 1 << QList<QByteArray>({"12", "5000", "2"}) << "Hebdomadaire"
                                << 10080 << "MLS" << QVariantMap({{"Order", 12}, {"Amplitude", 5000.0}, {"Repeat", 2}});
    // 3600 s is shown as a custom periodicity of 3600 / 60 = 60 minutes.
    QTest::newRow("hourly sine") << 3600 << june << 0 << QList<QByteArray>({"40", "5000", "3"})
                                 << "Valeur personnalisée" << 60 << "Sinus"
                                 << QVariantMap({{"Frequency", 40.0}, {"Amplitude", 5000.0}, {"Repeat", 3}});
    // A period of 0 has two meanings, told apart by the first run: 0 here gives "Jamais", while a
    // real date in the next row gives "Unique". A customMinutes of 0 means that the field's value
    // is not checked.
    QTest::newRow("never") << 0 << qint64(0) << 1 << QList<QByteArray>({"13", "10000", "4"}) << "Jamais" << 0 << "MLS"
                           << QVariantMap({{"Order", 13}});
    QTest::newRow("once") << 0 << june << 1 << QList<QByteArray>({"13", "10000", "4"}) << "Unique" << 0 << "MLS"
                          << QVariantMap({{"Order", 13}});
}

void TestVR7SchedulePage::schedulePageShowsTheDeviceSchedule()
{
    QFETCH(int, period);
    QFETCH(qint64, firstRun);
    QFETCH(int, typeCode);
    QFETCH(QList<QByteArray>, parameters);
    QFETCH(QString, periodicity);
    QFETCH(int, customMinutes);
    QFETCH(QString, type);
    QFETCH(QVariantMap, editor);

    // The simulator gets its schedule before the source connects and the page is shown, so the
    // first answer already carries the row's values.
    Vr7SimulatorState& state = m_device->simulator->state();
    state.calibrationPeriod = period;
    state.calibrationFirstRun = firstRun;
    state.calibrationTypeCode = typeCode;
    state.calibrationParameters = parameters;
    VR7CalibrationWidget page;
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    // Counted before the page is shown, so that only sentences sent from then on can satisfy the
    // wait below.
    const int first = m_device->sentenceCount();
    // Showing the page asks the device.
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains("PVR7QPERCAL"), 5000);
    auto* periodicities = child<QComboBox>(page, "periodicityComboBox");
    QTRY_COMPARE_WITH_TIMEOUT(periodicities->currentText(), periodicity, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(child<QComboBox>(page, "calibTypeComboBox")->currentText(), type, 5000);
    if (customMinutes > 0)
        QCOMPARE(child<QSpinBox>(page, "customPeriodicitySpinBox")->value(), customMinutes);
    // isVisible() is true only when the parent window is shown too, so this check depends on the
    // page.show() above.
    QCOMPARE(child<QSpinBox>(page, "customPeriodicitySpinBox")->isVisible(), periodicity == "Valeur personnalisée");
    if (firstRun > 0)
        QCOMPARE(child<QDateTimeEdit>(page, "firstExecutionDateTimeEdit")->dateTime().toUTC(),
                 QDateTime::fromSecsSinceEpoch(firstRun, Qt::UTC));
    VR7CalibrationConfigurationWidget* shownEditor = parameterEditor(page);
    QVERIFY(shownEditor);
    const CalibrationConfiguration shown = shownEditor->getConfiguration();
    // Only the parameters listed in the row are compared. A parameter the editor lacks reads as 0
    // and fails, since the expected values are all non-zero.
    for (auto entry = editor.constBegin(); entry != editor.constEnd(); ++entry)
        QVERIFY2(qAbs(shown.value(entry.key()).toDouble() - entry.value().toDouble()) < 1e-6, qPrintable(entry.key()));
}

void TestVR7SchedulePage::scheduleIsSentToTheDevice()
{
    VR7CalibrationWidget page;
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    page.show();
    auto* apply = child<QPushButton>(page, "applyPushButton");
    // Nothing to apply before the device's schedule is shown; showing the page asks for it.
    QVERIFY(!apply->isEnabled());
    // An enabled button is not enough: the wait also requires Frequency at 1000 in the editor, so
    // the edits below start from a page that already shows a sine schedule.
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled() && parameterEditor(page)
                                 && parameterEditor(page)->getConfiguration().value(QStringLiteral("Frequency")) == 1000,
                             5000);

    // Index 4 is the custom periodicity, which takes its length from the minutes field: 90 minutes
    // must reach the device as 90 * 60 = 5400 s.
    child<QComboBox>(page, "periodicityComboBox")->setCurrentIndex(4);
    child<QSpinBox>(page, "customPeriodicitySpinBox")->setValue(90);
    child<QDateTimeEdit>(page, "firstExecutionDateTimeEdit")
        ->setDateTime(QDateTime(QDate(2015, 3, 2), QTime(4, 5, 6), Qt::UTC));
    child<QComboBox>(page, "calibTypeComboBox")->setCurrentIndex(1);
    // Fetched after the type is chosen, because a change of type replaces the editor and a pointer
    // taken earlier would not be the one shown.
    VR7CalibrationConfigurationWidget* sine = parameterEditor(page);
    QVERIFY(sine);
    QVERIFY(sine->getConfiguration().contains(QStringLiteral("Frequency")));
    sine->setConfiguration({{"Frequency", 250}, {"Amplitude", 2500}, {"Repeat", 6}});

    const int first = m_device->sentenceCount();
    QTest::mouseClick(apply, Qt::LeftButton);
    Vr7SimulatorState& state = m_device->simulator->state();
    // Only the period is polled; the first run, type and parameters are compared straight after
    // it, which relies on the simulator having stored the whole schedule by then.
    QTRY_COMPARE_WITH_TIMEOUT(state.calibrationPeriod, 5400, 5000);
    QCOMPARE(state.calibrationFirstRun, QDateTime(QDate(2015, 3, 2), QTime(4, 5, 6), Qt::UTC).toSecsSinceEpoch());
    // The device's code for sine is 0 although its index in the combo box is 1, so the index
    // cannot be sent as it is.
    QCOMPARE(state.calibrationTypeCode, 0);
    QCOMPARE(state.calibrationParameters, QList<QByteArray>({"250", "2500", "6"}));
    QVERIFY(!startingWith(m_device->sentencesSince(first), "PVR7WPERCAL").isEmpty());
    // The device's answer comes back to the page.
    QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getVR7PeriodicCalibrationParameters()->periodicity(), 5400, 5000);
    // The way back divides again: 5400 s / 60 = 90 minutes.
    QTRY_COMPARE_WITH_TIMEOUT(child<QSpinBox>(page, "customPeriodicitySpinBox")->value(), 90, 5000);

    // A listed periodicity is sent as it is, whatever the custom value.
    child<QComboBox>(page, "periodicityComboBox")->setCurrentIndex(2);
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(state.calibrationPeriod, 604800, 5000);
}

// The device takes a schedule after its answer's time-out: the operator, told it failed, is
// told it was taken after all, once, and the page shows it.
void TestVR7SchedulePage::lateScheduleAnswerIsTold()
{
    VR7CalibrationWidget page;
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    page.show();
    auto* apply = child<QPushButton>(page, "applyPushButton");
    auto* periodicity = child<QComboBox>(page, "periodicityComboBox");
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled() && parameterEditor(page), 5000);

    // Past the source's 2 s time-out.
    m_device->simulator->state().answerDelaysMs.insert("PVR7WPERCAL", 3000);
    // Index 2 is the weekly periodicity, 604800 s.
    periodicity->setCurrentIndex(2);
    // Capturing starts before the click so that the failure message cannot be missed.
    LogCapture log;
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::Error, QStringLiteral("Échec de la mise à jour de la calibration "
                                                                           "périodique.")),
                             5000);
    // The failure comes at about 2 s and the late answer at about 3 s, so this check has roughly
    // one second in which no toast may have appeared yet.
    QCOMPARE(log.count(LogLevels::WarnToast), 0);
    const QString told = QStringLiteral("la calibration périodique demandée a finalement été prise en compte");
    QTRY_COMPARE_WITH_TIMEOUT(log.count(LogLevels::WarnToast, told), 1, 5000);
    QCOMPARE(m_device->simulator->state().calibrationPeriod, 604800);
    QTRY_COMPARE_WITH_TIMEOUT(periodicity->currentIndex(), 2, 5000);

    // Told once: the device's next answers say nothing new.
    QueuedSignalSpy answered(m_device->source->getVR7PeriodicCalibrationParameters(), &VR7PeriodicCalibrationParameters::changed);
    // Only the answer to PVR7WPERCAL is delayed, so this query is not held up by the 3 s set
    // above. The queued call runs in the event loop of the source's thread.
    QMetaObject::invokeMethod(m_device->source, "refreshPeriodicCalibrationParameters", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 5000);
    // Counts toasts of any text, unlike the filtered count above, so a differently worded second
    // message would fail too.
    QCOMPARE(log.count(LogLevels::WarnToast), 1);
}

void TestVR7SchedulePage::scheduleDisplayRules_data()
{
    QTest::addColumn<int>("periodicity");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<QByteArray>>("values");
    QTest::addColumn<QString>("shownPeriodicity");
    QTest::addColumn<int>("customMinutes");
    QTest::addColumn<QString>("shownType");
    QTest::addColumn<QVariantMap>("editor");

    // The types here are CalibrationOperationIdentifier values, 3 for MLS and 2 for sine, not
    // device codes. Minutes are whole and rounded down: 90 / 60 = 1.5 is shown as 1.
    QTest::newRow("90 s") << 90 << 3 << QList<QByteArray>({"10", "2500", "2"}) << "Valeur personnalisée" << 1 << "MLS"
                          << QVariantMap({{"Order", 10}, {"Amplitude", 2500.0}, {"Repeat", 2}});
    // 77 is what the test puts in the custom field beforehand; a negative period must not
    // overwrite it. With no values sent, the MLS editor keeps its defaults, Order 13 and Repeat 4.
    QTest::newRow("negative keeps the custom value") << -5 << 3 << QList<QByteArray>() << "Valeur personnalisée" << 77
                                                     << "MLS" << QVariantMap({{"Order", 13}, {"Repeat", 4}});
    // 2629800 s / 60 = 43830 minutes, again written to the custom field although "Mensuel" is a
    // listed choice.
    QTest::newRow("monthly") << 2629800 << 2 << QList<QByteArray>({"500", "5000", "8"}) << "Mensuel" << 43830 << "Sinus"
                             << QVariantMap({{"Frequency", 500.0}, {"Amplitude", 5000.0}, {"Repeat", 8}});
    // Values are matched by position, so the single "250" sets Frequency, while Amplitude and
    // Repeat stay at the sine defaults of 10000 and 10.
    QTest::newRow("fewer values keep the defaults") << 604800 << 2 << QList<QByteArray>({"250"}) << "Hebdomadaire"
                                                    << 10080 << "Sinus"
                                                    << QVariantMap({{"Frequency", 250.0}, {"Amplitude", 10000.0}, {"Repeat", 10}});
    // Type 0 matches no choice, so the MLS editor set up first stays and the values "1", "2", "3"
    // are not put into it: Order is still 13, not 1.
    QTest::newRow("unknown type keeps the choice") << 604800 << 0 << QList<QByteArray>({"1", "2", "3"}) << "Hebdomadaire"
                                                   << 10080 << "MLS" << QVariantMap({{"Order", 13}, {"Repeat", 4}});
}

void TestVR7SchedulePage::scheduleDisplayRules()
{
    QFETCH(int, periodicity);
    QFETCH(int, type);
    QFETCH(QList<QByteArray>, values);
    QFETCH(QString, shownPeriodicity);
    QFETCH(int, customMinutes);
    QFETCH(QString, shownType);
    QFETCH(QVariantMap, editor);

    VR7CalibrationWidget page;
    QVERIFY(m_device->createTcpSource());
    page.setDataSource(m_device->source);
    // As the device's answers fill the source's own schedule: a first MLS one shown.
    VR7PeriodicCalibrationParameters* schedule = m_device->source->getVR7PeriodicCalibrationParameters();
    schedule->setFirstExecutionDateTime(QDateTime(QDate(2014, 1, 1), QTime(0, 0), Qt::UTC));
    // Gives the unknown type row a definite choice to keep.
    schedule->setCalibrationType(MLSCalibrationIdentifier);
    child<QSpinBox>(page, "customPeriodicitySpinBox")->setValue(77);
    schedule->setPeriodicity(periodicity);
    schedule->setFirstExecutionDateTime(QDateTime(QDate(2014, 6, 1), QTime(0, 0), Qt::UTC));
    // The type is set before the values because their meaning depends on it: the first value is
    // Frequency for sine but Order for MLS.
    schedule->setCalibrationType(static_cast<CalibrationOperationIdentifier>(type));
    schedule->setAdditionalsParameters(values);
    // Compared without polling: the page must have followed the setters during the calls
    // themselves.
    QCOMPARE(child<QComboBox>(page, "periodicityComboBox")->currentText(), shownPeriodicity);
    QCOMPARE(child<QSpinBox>(page, "customPeriodicitySpinBox")->value(), customMinutes);
    QCOMPARE(child<QComboBox>(page, "calibTypeComboBox")->currentText(), shownType);
    VR7CalibrationConfigurationWidget* shownEditor = parameterEditor(page);
    QVERIFY(shownEditor);
    const CalibrationConfiguration shown = shownEditor->getConfiguration();
    for (auto entry = editor.constBegin(); entry != editor.constEnd(); ++entry)
        QVERIFY2(qAbs(shown.value(entry.key()).toDouble() - entry.value().toDouble()) < 1e-6, qPrintable(entry.key()));
}

// Order is changed from its default to 7, then the type goes to sine and back. Reading 13 again
// shows that the edited values are dropped with the old editor. The editor is looked up anew after
// each change for the same reason.
void TestVR7SchedulePage::changingTheTypeGivesAFreshEditor()
{
    VR7CalibrationWidget page;
    auto* types = child<QComboBox>(page, "calibTypeComboBox");
    parameterEditor(page)->setConfiguration({{"Order", 7}});
    types->setCurrentIndex(1);
    QVERIFY(parameterEditor(page)->getConfiguration().contains(QStringLiteral("Frequency")));
    types->setCurrentIndex(0);
    QCOMPARE(parameterEditor(page)->getConfiguration().value(QStringLiteral("Order")).toInt(), 13);
}

void TestVR7SchedulePage::typedScheduleStaysThroughDeviceAnswers_data()
{
    QTest::addColumn<bool>("deviceChanges");
    QTest::newRow("the same schedule again") << false;
    QTest::newRow("a schedule of the device's own") << true;
}

// The operator types a schedule by keys; the device's answers that come meanwhile (the page
// asks at each of the source's events) leave it on the page, a change of the device's own is
// told beside the button, and Appliquer sends what he typed.
void TestVR7SchedulePage::typedScheduleStaysThroughDeviceAnswers()
{
    QFETCH(bool, deviceChanges);
    VR7CalibrationWidget page;
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    page.show();
    // Keyboard focus exists only in the active window; without it the hasFocus() check on the cell
    // editor would fail.
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto* apply = child<QPushButton>(page, "applyPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled() && parameterEditor(page), 5000);
    // Repeat exists for both MLS and sine, so the test can edit it whichever type the device's
    // schedule has.
    QVERIFY(parameterEditor(page)->getConfiguration().contains(QStringLiteral("Repeat")));

    auto* periodicity = child<QComboBox>(page, "periodicityComboBox");
    periodicity->setFocus();
    // End selects the last entry, the custom one. A key press makes QComboBox emit activated(),
    // which setCurrentIndex does not, so this takes the same path as an operator's choice.
    QTest::keyClick(periodicity, Qt::Key_End);
    QCOMPARE(periodicity->currentText(), QStringLiteral("Valeur personnalisée"));
    auto* minutes = child<QSpinBox>(page, "customPeriodicitySpinBox");
    minutes->setFocus();
    // Selecting first makes the typed digits replace the old value instead of being inserted into
    // it; Tab then leaves the field, which ends the edit.
    minutes->selectAll();
    QTest::keyClicks(minutes, QStringLiteral("90"));
    QTest::keyClick(minutes, Qt::Key_Tab);
    auto* firstRun = child<QDateTimeEdit>(page, "firstExecutionDateTimeEdit");
    const QDateTime typedRun(QDate(2031, 3, 2), QTime(4, 5), Qt::UTC);
    firstRun->setFocus();
    firstRun->selectAll();
    // The text is built with the field's own locale and display format, so the keys match what its
    // sections accept.
    QTest::keyClicks(firstRun, firstRun->locale().toString(typedRun, firstRun->displayFormat()));
    QTest::keyClick(firstRun, Qt::Key_Tab);
    QCOMPARE(firstRun->dateTime(), typedRun);
    auto* cells = parameterEditor(page)->findChild<QTableWidget*>();
    QVERIFY(cells);
    cells->setFocus();
    // Row 2, column 1 holds the value of the third parameter, Repeat. F2 opens the cell's editor
    // and Ctrl+A selects its content, so that 7 replaces it.
    cells->setCurrentCell(2, 1);
    QTest::keyClick(cells, Qt::Key_F2);
    QWidget* cellEditor = cells->indexWidget(cells->model()->index(2, 1));
    QVERIFY(cellEditor && cellEditor->hasFocus());
    QTest::keyClick(cellEditor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cellEditor, QStringLiteral("7"));
    QTest::keyClick(cellEditor, Qt::Key_Return);
    // The view commits the cell once back in its event loop.
    QTRY_COMPARE(parameterEditor(page)->getConfiguration().value(QStringLiteral("Repeat")).toInt(), 7);

    Vr7SimulatorState& state = m_device->simulator->state();
    // The device's new values differ from the typed ones, 60 minutes against 90 and Repeat 3
    // against 7, so an overwritten field would show up in the checks below.
    if (deviceChanges) {
        state.calibrationPeriod = 3600;
        state.calibrationParameters = {"40", "5000", "3"};
    }
    VR7PeriodicCalibrationParameters* schedule = m_device->source->getVR7PeriodicCalibrationParameters();
    // Two rounds, because in the changed case the first answer brings the new schedule and the
    // second merely repeats it: neither may overwrite the fields, and the notice must still be
    // there after the repeat.
    for (int answer = 0; answer < 2; ++answer) {
        // A new spy for each round starts the count of four again from zero.
        QueuedSignalSpy answered(schedule, &VR7PeriodicCalibrationParameters::changed);
        QMetaObject::invokeMethod(m_device->source, "refreshPeriodicCalibrationParameters", Qt::QueuedConnection);
        // One signal per value of the answer, each handed to the page.
        QTRY_VERIFY_WITH_TIMEOUT(answered.count() >= 4, 5000);
        // Lets deliveries still queued reach the page. The checks below expect nothing to have
        // moved, so they would pass without proving anything if they ran before the page had the
        // answer.
        QCoreApplication::processEvents();
        QCOMPARE(periodicity->currentText(), QStringLiteral("Valeur personnalisée"));
        QCOMPARE(minutes->value(), 90);
        QCOMPARE(firstRun->dateTime(), typedRun);
        QCOMPARE(parameterEditor(page)->getConfiguration().value(QStringLiteral("Repeat")).toInt(), 7);
    }
    QCOMPARE(child<QLabel>(page, "deviceChangedLabel")->isVisible(), deviceChanges);

    apply->setFocus();
    QTest::keyClick(apply, Qt::Key_Space);
    // 5400 is the typed 90 minutes; the device's own change would have left 3600.
    QTRY_COMPARE_WITH_TIMEOUT(state.calibrationPeriod, 5400, 5000);
    QCOMPARE(state.calibrationFirstRun, typedRun.toSecsSinceEpoch());
    // value(2) yields an empty array when the list is too short, so a missing parameter fails the
    // comparison instead of reading out of bounds.
    QCOMPARE(state.calibrationParameters.value(2), QByteArray("7"));
    // What the device then answers is what the page holds: shown, nothing told.
    QTRY_COMPARE_WITH_TIMEOUT(schedule->periodicity(), 5400, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!child<QLabel>(page, "deviceChangedLabel")->isVisible(), 5000);
}

// The Q_OBJECT class is defined in this source file rather than a header, so its moc output has to
// be included after the class definition.
HALVOREN_TEST_MAIN(TestVR7SchedulePage)
#include "tst_vr7schedulepage.moc"
