/*
 * Drives the selection dock through its own widgets, then reads back from the shared
 * DataSourceController what the acquisition was asked for. QtTest runs init() and cleanup(), hence
 * openDock() and closeDock(), around each data row; the tests that take a locale then replace
 * m_widget with a dock built under that row's settings. The tests that start an acquisition
 * connect the source, check a channel, wait for the start button, click it and compare
 * getCurrentAcquisitionData(). Deferred starts are compared in UTC and durations in milliseconds.
 * A refused text has to leave the start held by the controller and the ACQUISITION_OFF state as
 * they were.
 */
#include "SelectionDockFixture.h"
#include "utils/qt/ProposedStart.h"
#include "utils/qt/TypedTextGuard.h"

using namespace Halvoren::Core::Log;

// The selection dock's acquisition group: a fresh dock in real time with the default deferred
// window, the mode and the window typed reaching the start command, one date notation.
class TestSelectionAcquisition : public QObject, private SelectionDockFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { startProgram(); }
    void cleanupTestCase() { endProgram(); }
    void init() { openDock(); }
    void cleanup() { closeDock(); }

    // The expected starts agree with one calculation: take five minutes off the time, drop to the
    // whole hour, go back one hour. 10:03 gives 09:58, then 09:00, then 08:00, while 10:05 gives
    // 10:00, then 09:00. A window of one hour from such a start has ended at least five minutes
    // before the clock.
    void defaultDeferredWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");

        const auto utc = [](int year, int month, int day, int hour, int minute) {
            return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
        };
        QTest::newRow("10:03") << utc(2024, 5, 10, 10, 3) << utc(2024, 5, 10, 8, 0);
        QTest::newRow("10:05, the margin reached") << utc(2024, 5, 10, 10, 5) << utc(2024, 5, 10, 9, 0);
        QTest::newRow("10:06") << utc(2024, 5, 10, 10, 6) << utc(2024, 5, 10, 9, 0);
        // Five minutes before 00:03 is 23:58 of the day before, which is 29 February as 2024 is a
        // leap year; 23:00 less one hour gives 22:00.
        QTest::newRow("00:03 crosses midnight and the month") << utc(2024, 3, 1, 0, 3) << utc(2024, 2, 29, 22, 0);
        // Hours are counted in UTC whatever zone the clock is read in.
        QTest::newRow("local clock") << QDateTime(QDate(2024, 5, 10), QTime(12, 6), Qt::OffsetFromUTC, 7200)
                                     << utc(2024, 5, 10, 9, 0);
    }

    void defaultDeferredWindow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QCOMPARE(ProposedStart::startFor(now), start);
        // QDateTime's equality compares instants, so a start told in another zone could pass the
        // comparison above. The time spec needs a check of its own, the local clock row being the
        // one that hands in a time at 7200 s from UTC.
        QCOMPARE(ProposedStart::startFor(now).timeSpec(), Qt::UTC);
    }

    void aFreshDockIsInRealTimeWithTheDefaultWindow()
    {
        // The proposed start is computed on both sides of the dock's construction. If the clock
        // passes five minutes past the hour in between, the two differ by an hour and the dock may
        // rightly hold either, so the test does not depend on when it is run.
        const QDateTime before = ProposedStart::startFor(QDateTime::currentDateTimeUtc());
        SelectionWidget widget;
        const QDateTime after = ProposedStart::startFor(QDateTime::currentDateTimeUtc());
        widget.show();
        QVERIFY(widget.findChild<QRadioButton*>("realTimeRadioButton")->isChecked());
        // isVisible() is false for any child of a window not yet shown, so this check says
        // something only after widget.show().
        QVERIFY(!widget.findChild<QWidget*>("widgetDifferedParams")->isVisible());
        auto* start = widget.findChild<QDateTimeEdit*>("startDateTimeEdit");
        auto* duration = widget.findChild<QTimeEdit*>("durationTimeEdit");
        QVERIFY(!start->isEnabled());
        QVERIFY(!duration->isEnabled());
        QCOMPARE(start->timeSpec(), Qt::UTC);
        QVERIFY(start->dateTime() == before || start->dateTime() == after);
        QCOMPARE(duration->time(), QTime(1, 0));
        QCOMPARE(duration->displayFormat(), QStringLiteral("HH:mm:ss"));

        // Only "Fichiers" while nothing is connected and no validation is saved.
        auto* tabWidget = widget.findChild<QTabWidget*>("SelectionTabWidget");
        QCOMPARE(tabWidget->count(), 1);
        QCOMPARE(tabWidget->tabText(0), QStringLiteral("Fichiers"));

        // Every button shows and triggers its shared command.
        const QList<QPair<const char*, QAction*>> bindings{
            {"startAcquisitionToolButton", actions()->startAcquisitionAction()},
            {"stopAcquisitionToolButton", actions()->stopAcquisitionAction()},
            {"configureRecordingToolButton", actions()->configureRecordingAction()},
            {"openRecordingFolderToolButton", actions()->openRecordingFolderAction()},
            {"activateRecordingToolButton", actions()->activateRecordingAction()},
            {"loadValidationRepositoryToolButton", actions()->loadSaveRepositoryAction()},
            {"removeSelectedValidationToolButton", actions()->removeSaveAction()}};
        // The actions are compared by pointer: a button with an action of its own, even one with
        // the same text and icon, fails here.
        for (const auto& binding : bindings)
            QCOMPARE(widget.findChild<QToolButton*>(QLatin1String(binding.first))->defaultAction(), binding.second);
    }

    // Makes two acquisitions in a row from one dock, deferred then real time, so that the second
    // also shows that the mode of the first does not stick.
    void modeAndWindowReachTheStartCommand()
    {
        connectSource();
        SelectionTreeWidgetItem* pressure = channel();
        QVERIFY(pressure);
        pressure->setCheckState(0, Qt::Checked);

        // click() emits clicked() as well as toggled(), as the operator's click does; setChecked()
        // would emit toggled() alone.
        child<QRadioButton>("differedTimeRadioButton")->click();
        QVERIFY(child<QWidget>("widgetDifferedParams")->isVisible());
        QVERIFY(child<QDateTimeEdit>("startDateTimeEdit")->isEnabled());
        QVERIFY(child<QTimeEdit>("durationTimeEdit")->isEnabled());
        const QDateTime start(QDate(2014, 3, 12), QTime(10, 30), Qt::UTC);
        child<QDateTimeEdit>("startDateTimeEdit")->setDateTime(start);
        child<QTimeEdit>("durationTimeEdit")->setTime(QTime(0, 0, 10));

        DataSourceController* controller = DataSourceController::instance();
        // click() does nothing on a disabled button, and the button may be enabled only once the
        // event loop has run, hence the wait before each start.
        QTRY_VERIFY(child<QToolButton>("startAcquisitionToolButton")->isEnabled());
        child<QToolButton>("startAcquisitionToolButton")->click();
        ParamAcquisitionData sent = controller->getCurrentAcquisitionData();
        QCOMPARE(sent.mode, DIFFERED_TIME_ACQ_MODE);
        QCOMPARE(sent.startDateTime, start);
        // The duration is held in milliseconds: the 00:00:10 set above becomes 10 × 1000 = 10000.
        QCOMPARE(sent.durationTime, 10000.0);
        // The first acquisition is stopped, and its end awaited for up to ten seconds, before the
        // mode changes, so that the second start is made from rest.
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceAcquisitionState(), ACQUISITION_OFF, 10000);

        // Back to real time: the window is hidden and locked, the command follows at once.
        child<QRadioButton>("realTimeRadioButton")->click();
        QVERIFY(!child<QWidget>("widgetDifferedParams")->isVisible());
        QVERIFY(!child<QDateTimeEdit>("startDateTimeEdit")->isEnabled());
        QTRY_VERIFY(child<QToolButton>("startAcquisitionToolButton")->isEnabled());
        child<QToolButton>("startAcquisitionToolButton")->click();
        QCOMPARE(controller->getCurrentAcquisitionData().mode, REAL_TIME_ACQ_MODE);
    }

    // Each attempt is crossed with three ways to end the typing, which makes 6 × 3 = 18 rows. The
    // refused dates fail for different reasons: a month left out, the separators of another
    // locale, an hour of 24, the year first. The mended dates all read 12 March 2014 at 10:30 and
    // the mended durations ten seconds, so the test can compare with fixed values. A new attempt
    // has to keep to those values.
    void deferredWindowIsTheOneTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("mended");
        QTest::addColumn<QString>("ending");
        struct Tries
        {
            const char* locale;
            const char* field;
            const char* refused;
            const char* mended;
        };
        // The start is typed in the locale's notation, as every date of the program; the
        // duration as hours, minutes and seconds.
        const Tries tries[] = {
            {"de_DE", "startDateTimeEdit", "12//2014 10:30", "12.03.2014 10:30"},
            {"de_DE", "startDateTimeEdit", "12/03/2014 10:30", "12.3.2014 10:30"},
            {"fr_FR", "startDateTimeEdit", "12/03/2014 24:00", "12/3/2014 10:30"},
            {"C", "startDateTimeEdit", "2014-03-12 10:30", "12 Mar 2014 10:30:00"},
            {"C", "durationTimeEdit", "00:90:00", "00:00:10"},
            {"fr_FR", "durationTimeEdit", "", "0:0:10"},
        };
        for (const Tries& attempt : tries)
            for (const char* ending : {"Tab", "click elsewhere", "the start command"})
                QTest::addRow("%s, %s, \"%s\" then \"%s\", %s", attempt.field, attempt.locale, attempt.refused,
                              attempt.mended, ending)
                    << attempt.locale << attempt.field << attempt.refused << attempt.mended << ending;
    }

    // The deferred window typed with its separators: a text the field refuses starts nothing
    // and stays, marked; typed again, the window the device is asked for is the one typed.
    void deferredWindowIsTheOneTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(QString, refused);
        QFETCH(QString, mended);
        QFETCH(QString, ending);
        // init() has already opened a dock, before this row's locale was set. The settings come
        // first and a new dock then takes the place of the old one, so that its fields are built
        // under the row's locale.
        TypedNumberCases::RowSettings settings(locale, QStringLiteral("fr"));
        m_widget.reset(new SelectionWidget);
        m_widget->show();
        QApplication::setActiveWindow(m_widget.data());
        QVERIFY(QTest::qWaitForWindowActive(m_widget.data()));
        connectSource();
        channel()->setCheckState(0, Qt::Checked);
        child<QRadioButton>("differedTimeRadioButton")->click();
        // Both fields get known values before the typing. The row types in one of them only, and
        // the other has to reach the command as set here: a duration row still expects the 09:00
        // start.
        child<QDateTimeEdit>("startDateTimeEdit")->setDateTime(QDateTime(QDate(2014, 3, 12), QTime(9, 0), Qt::UTC));
        child<QTimeEdit>("durationTimeEdit")->setTime(QTime(0, 0, 10));
        auto* start = child<QToolButton>("startAcquisitionToolButton");
        QTRY_VERIFY(start->isEnabled());
        DataSourceController* controller = DataSourceController::instance();
        // A copy taken before any typing; the refused pass compares with it to show that the click
        // on the start button passed no new start to the controller.
        const ParamAcquisitionData before = controller->getCurrentAcquisitionData();
        // QTimeEdit derives from QDateTimeEdit, so this one lookup serves the start and the
        // duration alike.
        auto* typedIn = child<QDateTimeEdit>(qPrintable(field));

        // The same steps run for both texts, and the pass is told by comparing the text with the
        // refused one, so a row's two texts must differ.
        for (const QString& typed : {refused, mended}) {
            typedIn->setFocus();
            typedIn->selectAll();
            QTest::keyClick(typedIn, Qt::Key_Backspace);
            QTest::keyClicks(typedIn, typed);
            // Two of the endings take the focus out of the field first. For "the start command"
            // nothing is done here, and the click on the start button below is what ends the
            // typing. The focus is handed to the real time button without a click, which would
            // change the mode that is checked at the end.
            if (ending == QLatin1String("Tab"))
                QTest::keyClick(typedIn, Qt::Key_Tab);
            else if (ending == QLatin1String("click elsewhere"))
                child<QRadioButton>("realTimeRadioButton")->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(start, Qt::LeftButton);
            if (typed == refused) {
                // The text has to stay exactly as typed, neither corrected nor put back to the
                // former value, with a tooltip to tell why it is refused.
                QCOMPARE(typedIn->text(), typed);
                QVERIFY(!typedIn->toolTip().isEmpty());
                QCOMPARE(controller->getCurrentAcquisitionData().startDateTime, before.startDateTime);
                QCOMPARE(controller->getDataSourceAcquisitionState(), ACQUISITION_OFF);
            }
        }
        const ParamAcquisitionData sent = controller->getCurrentAcquisitionData();
        QCOMPARE(sent.mode, DIFFERED_TIME_ACQ_MODE);
        if (field == QLatin1String("startDateTimeEdit")) {
            QCOMPARE(sent.startDateTime, QDateTime(QDate(2014, 3, 12), QTime(10, 30), Qt::UTC));
            QCOMPARE(sent.durationTime, 10000.0);
        } else {
            QCOMPARE(sent.startDateTime, QDateTime(QDate(2014, 3, 12), QTime(9, 0), Qt::UTC));
            QCOMPARE(sent.durationTime, 10000.0);
        }
        // The mended pass has started an acquisition, so it is stopped and its end awaited before
        // the dock is closed and the next row begins.
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceAcquisitionState(), ACQUISITION_OFF, 10000);
    }

    void typedStartOutlivesTheDevicesTime_data()
    {
        QTest::addColumn<bool>("refused");
        // A typo, Tab: the field keeps the text, marked.
        QTest::newRow("a refused text") << true;
        // The typing not ended yet: the field has not read the text.
        QTest::newRow("a text still being typed") << false;
    }

    // The operator types the deferred start, then ticks a channel, which asks the device
    // (three days ahead) its time: the start proposed by that time never takes the place of
    // his text, nor of its refusal. ▶ starts nothing while the field refuses his text, else
    // the window typed.
    void typedStartOutlivesTheDevicesTime()
    {
        QFETCH(bool, refused);
        TypedNumberCases::RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("fr"));
        // Three days are 3 × 24 × 3600 × 1000 = 259,200,000 ms. With such a gap, a start proposed
        // from the device's clock cannot be mistaken for one proposed from the computer's.
        const qint64 aheadMs = 3 * 24 * 3600 * 1000LL;
        m_simulator->state().clockOffsetMs = aheadMs;
        m_widget.reset(new SelectionWidget);
        m_widget->show();
        QApplication::setActiveWindow(m_widget.data());
        QVERIFY(QTest::qWaitForWindowActive(m_widget.data()));
        connectSource();
        child<QRadioButton>("differedTimeRadioButton")->click();
        child<QTimeEdit>("durationTimeEdit")->setTime(QTime(0, 0, 10));
        auto* start = child<QDateTimeEdit>("startDateTimeEdit");
        auto* clock = child<QLabel>("startClockLabel");
        // The typed start is two hours before the one the device's time leads to: with the device
        // at 10:06 the proposal is 09:00 and the typed start 07:00. Were the two equal, a proposal
        // written over the text would go unseen.
        const QDateTime typedStart =
            ProposedStart::startFor(QDateTime::currentDateTimeUtc().addMSecs(aheadMs)).addSecs(-7200);
        // The accepted text is written with the field's own locale and display format, so the
        // field can read it back. The start falls on a whole hour, so a format without seconds
        // loses nothing. The refused text has a month of 13.
        const QString typed = refused ? QStringLiteral("21/13/2026 10:00")
                                      : start->locale().toString(typedStart, start->displayFormat());
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        start->selectAll();
        QTest::keyClick(start, Qt::Key_Backspace);
        QTest::keyClicks(start, typed);
        // Only the refused text is ended by Tab. The other is left with the focus still in the
        // field, so the device's time arrives in the middle of the typing.
        if (refused) {
            QTest::keyClick(start, Qt::Key_Tab);
            QVERIFY(!TypedTextGuard::refusalOf(start).isEmpty());
        }

        channel()->setCheckState(0, Qt::Checked);
        // The device tells its time (its answer to a health refresh, here).
        DataSourceController::instance()->updateHealthStates();
        // The label's text is the sign that the device's time has reached the dock. Comparing the
        // field's text any earlier could pass simply because nothing had happened yet.
        QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("Début proposé à l'heure du VR7"), 10000);
        QCOMPARE(start->text(), typed);
        auto* startButton = child<QToolButton>("startAcquisitionToolButton");
        QTRY_VERIFY(startButton->isEnabled());
        DataSourceController* controller = DataSourceController::instance();
        const ParamAcquisitionData before = controller->getCurrentAcquisitionData();
        // For the text still being typed, this click is the first thing to end the typing, so the
        // field has to be read before the command is sent.
        QTest::mouseClick(startButton, Qt::LeftButton);
        if (refused) {
            QVERIFY(!TypedTextGuard::refusalOf(start).isEmpty());
            QCOMPARE(start->findChild<QLineEdit*>()->palette().color(QPalette::Text), QColor(Qt::red));
            QCOMPARE(start->text(), typed);
            QCOMPARE(controller->getCurrentAcquisitionData().startDateTime, before.startDateTime);
            QCOMPARE(controller->getDataSourceAcquisitionState(), ACQUISITION_OFF);
            return;
        }
        const ParamAcquisitionData sent = controller->getCurrentAcquisitionData();
        QCOMPARE(sent.mode, DIFFERED_TIME_ACQ_MODE);
        QCOMPARE(sent.startDateTime, typedStart);
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceAcquisitionState(), ACQUISITION_OFF, 10000);
    }

    void datesAreTypedInOneNotation_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("fr_FR, French") << "fr_FR" << "fr";
        QTest::newRow("de_DE, English") << "de_DE" << "en";
        QTest::newRow("de_DE, French") << "de_DE" << "fr";
        QTest::newRow("C, English") << "C" << "en";
    }

    // The dock's deferred start and the device's date fields (memory page, schedule) show
    // one notation, whatever the interface speaks: a date typed as one shows it is taken by
    // each, and a form that one refuses is refused by each, with a word.
    void datesAreTypedInOneNotation()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        TypedNumberCases::RowSettings settings(locale, language);
        m_widget.reset(new SelectionWidget);
        m_widget->show();
        QApplication::setActiveWindow(m_widget.data());
        QVERIFY(QTest::qWaitForWindowActive(m_widget.data()));
        connectSource();
        child<QRadioButton>("differedTimeRadioButton")->click();
        QWidget devicePages;
        const QList<IDataSourceInternalWidget*> created =
            DataSourceController::instance()->createDataSourceInternalWidgets(&devicePages);
        QVERIFY(!created.isEmpty());
        // Finds a device page by the exact name of its class, so the test needs no header of the
        // device's plugin. It gives null when no page has that class or the page found lacks the
        // field, which is why both results are verified before use.
        const auto pageField = [&devicePages](const char* pageClass, const char* field) -> QDateTimeEdit* {
            for (QWidget* widget : devicePages.findChildren<QWidget*>())
                if (qstrcmp(widget->metaObject()->className(), pageClass) == 0)
                    return widget->findChild<QDateTimeEdit*>(QLatin1String(field));
            return nullptr;
        };
        QDateTimeEdit* dock = child<QDateTimeEdit>("startDateTimeEdit");
        QDateTimeEdit* memory = pageField("VR7MemoryWidget", "startDateTimeEdit");
        QDateTimeEdit* schedule = pageField("VR7CalibrationWidget", "firstExecutionDateTimeEdit");
        QVERIFY(memory && schedule);
        QCOMPARE(memory->displayFormat(), dock->displayFormat());
        QCOMPARE(schedule->displayFormat(), dock->displayFormat());
        devicePages.show();

        // Focus moves, and its ends are told, in the active window only.
        const auto focusIn = [](QDateTimeEdit* field) {
            // A failed QTRY_VERIFY returns from this lambda only, not from the test; the caller
            // has to ask currentTestFailed() to stop there.
            QApplication::setActiveWindow(field->window());
            QTRY_VERIFY(QApplication::activeWindow() == field->window());
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
        };
        const QDateTime date(QDate(2014, 3, 12), QTime(10, 30), Qt::UTC);
        const QString shown = dock->locale().toString(date, dock->displayFormat());
        // The other notations the operator may know.
        QStringList others;
        for (const char* format : {"dd/MM/yyyy HH:mm", "dd.MM.yyyy HH:mm", "d MMM yyyy HH:mm:ss"})
            others << QLocale::c().toString(date, QLatin1String(format));
        // The row's own notation is taken out of the three. That exactly two remain proves that
        // the dock shows one of them to the letter; a display in any other form would leave three.
        others.removeAll(shown);
        QCOMPARE(others.size(), 2);
        for (QDateTimeEdit* field : {dock, memory}) {
            const QString name = field == dock ? QStringLiteral("dock") : QStringLiteral("memory page");
            for (const QString& other : others) {
                // The field starts from 13 March while the texts typed mean 12 March, so a text
                // that was read despite its form would show in dateTime().
                field->setDateTime(date.addDays(1));
                focusIn(field);
                QVERIFY(!QTest::currentTestFailed());
                field->selectAll();
                QTest::keyClicks(field, other);
                QTest::keyClick(field, Qt::Key_Tab);
                QVERIFY2(field->text() == other && !field->toolTip().isEmpty(),
                         qPrintable(name + ": " + other + " shows " + field->text() + ", " + field->toolTip()));
                QCOMPARE(field->dateTime(), date.addDays(1));
                // Back in the field, Escape takes the former date back.
                focusIn(field);
                QTest::keyClick(field, Qt::Key_Escape);
                QCOMPARE(field->text(), field->locale().toString(date.addDays(1), field->displayFormat()));
            }
            // The field holds 13 March again after the Escape, so finding 12 March now means that
            // the text in the shown notation was really read.
            focusIn(field);
            field->selectAll();
            QTest::keyClicks(field, shown);
            QTest::keyClick(field, Qt::Key_Tab);
            QVERIFY2(field->dateTime() == date, qPrintable(name + ": " + shown + " read " + field->text()));
        }
    }
};

HALVOREN_GUI_TEST_MAIN(TestSelectionAcquisition)
#include "tst_selectionacquisition.moc"
