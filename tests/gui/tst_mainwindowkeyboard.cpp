#include "FocusSight.h"
#include "HalvorenGuiTest.h"
#include "MainWindowFixture.h"
#include "ScriptedPrompter.h"
#include "actions/ActionManager.h"
#include "dialogs/ConfigureRecordingDialog.h"
#include "log/LoggerFactory.h"
#include "utils/qt/FocusReturn.h"
#include "utils/qt/TypedDateTimeField.h"
#include "utils/qt/TypedNumberSpinBox.h"

#include "DataSourceController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace Halvoren::Core::Log;

// The main window at the keyboard: the menu bar that hides and comes back on Alt, and the
// keys that go to the focused control first (Space, Escape, Return), Tab walking what shows.
class TestMainWindowKeyboard : public QObject, private MainWindowFixture
{
    Q_OBJECT

    // One key press as the platform delivers it: the modifiers held before the key, which
    // the event adds the pressed modifier key to (Alt alone reads as exactly Alt).
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(window(), &press);
    }

    // The window shown and active, as the operator's keys find it.
    bool showActive()
    {
        window()->show();
        QApplication::setActiveWindow(window());
        return QTest::qWaitForWindowActive(window());
    }

private slots:
    void initTestCase() { startProgram(); }
    void cleanupTestCase() { stopProgram(); }
    void init() { startWindow(); }

    void hiddenMenuBarShowsOnAltAndHidesOnAnyOtherInput()
    {
        QMenuBar* bar = window()->menuBar();
        pressKey(Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(bar->isVisible());

        action(QStringLiteral("actionHideMenuBar"))->trigger();
        QVERIFY(bar->isHidden());
        pressKey(Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(bar->isVisible());
        pressKey(Qt::Key_A, Qt::NoModifier);
        QVERIFY(bar->isHidden());
        pressKey(Qt::Key_Alt, Qt::ShiftModifier);
        QVERIFY(bar->isHidden());

        pressKey(Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(bar->isVisible());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 2, bar->height() / 2));
        QVERIFY(bar->isVisible());
        QTest::mouseClick(tabs(), Qt::LeftButton);
        QVERIFY(bar->isHidden());
    }

    void spaceGoesToTheFocusedControlFirst_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("pauses");
        QTest::newRow("the validation's check box") << "validateCheckBox" << false;
        QTest::newRow("the validation's comment") << "commentaryTextEdit" << false;
        QTest::newRow("the health states' tree") << "treeWidget" << false;
        QTest::newRow("a tab bar") << "qt_tabwidget_tabbar" << false;
        QTest::newRow("the time series' view") << "visualization" << true;
    }

    // Space ticks, presses or types in the focused control that uses it; elsewhere it is the
    // pause key of the plots.
    void spaceGoesToTheFocusedControlFirst()
    {
        QFETCH(QString, focused);
        QFETCH(bool, pauses);
        QVERIFY(showActive());
        QAction* pause = m_program->application()->getActionManager()->pauseVisuAction();
        QVERIFY(pause->isEnabled());
        const bool paused = pause->isChecked();
        auto* control = child<QWidget>(focused);
        QVERIFY(control);
        control->setFocusPolicy(control->focusPolicy() == Qt::NoFocus ? Qt::StrongFocus : control->focusPolicy());
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
        auto* box = qobject_cast<QCheckBox*>(control);
        const bool ticked = box && box->isChecked();
        QTest::keyClick(control, Qt::Key_Space);
        QCOMPARE(pause->isChecked(), pauses ? !paused : paused);
        if (box)
            QCOMPARE(box->isChecked(), !ticked);
        if (auto* comment = qobject_cast<QTextEdit*>(control))
            QCOMPARE(comment->toPlainText(), QStringLiteral(" "));
        if (pauses)
            pause->trigger();
    }

    void escapeGoesToAFieldHoldingARefusedTextFirst_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refused");
        QTest::newRow("a date field") << "date" << "15/12/2026 24:00";
        QTest::newRow("a date field left empty") << "date" << "";
        QTest::newRow("a number field") << "number" << "1,5";
    }

    // Escape in a field of the window showing a text it refused takes the former value back,
    // even while the plots' Escape (markers, zoom) is on; elsewhere it stays the plots' key.
    void escapeGoesToAFieldHoldingARefusedTextFirst()
    {
        QFETCH(QString, field);
        QFETCH(QString, refused);
        QVERIFY(showActive());
        // As when a plot is selected.
        QAction* plotsEscape = m_program->application()->getActionManager()->escapeAction();
        plotsEscape->setEnabled(true);
        QSignalSpy plotsEscaped(plotsEscape, &QAction::triggered);
        QScopedPointer<QDockWidget> dock(new QDockWidget(window()));
        QAbstractSpinBox* box = nullptr;
        if (field == QLatin1String("date")) {
            auto* date = new DateTimeField(dock.data());
            date->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
            date->setDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
            box = date;
        } else {
            auto* number = new DecimalSpinBox(dock.data());
            number->setDecimals(0);
            number->setValue(1);
            box = number;
        }
        dock->setWidget(box);
        window()->addDockWidget(Qt::LeftDockWidgetArea, dock.data());
        dock->show();
        const QString former = box->text();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        if (refused.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, refused);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), refused);
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->text(), former);
        QCOMPARE(plotsEscaped.count(), 0);
        // With nothing to take back, Escape is the plots' again.
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(plotsEscaped.count(), 1);
        window()->removeDockWidget(dock.data());
    }

    // Tab moves the focus on, out of the connection's log table and the validation's comment,
    // which it would otherwise walk through or fill.
    void tabLeavesTheLogTableAndTheComment_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("the log table") << "tableViewLog";
        QTest::newRow("the validation's comment") << "commentaryTextEdit";
    }

    void tabLeavesTheLogTableAndTheComment()
    {
        QFETCH(QString, focused);
        QVERIFY(showActive());
        auto* control = child<QWidget>(focused);
        QVERIFY(control);
        if (auto* table = qobject_cast<QTableView*>(control)) {
            // Rows of lines and columns to walk through.
            const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("TestMainWindow"));
            for (int line = 0; line < 3; ++line)
                HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("line %1").arg(line));
            QTRY_VERIFY(table->model()->rowCount() >= 3);
            table->setCurrentIndex(table->model()->index(0, 0));
        }
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        QTest::keyClick(control, Qt::Key_Tab);
        QVERIFY(!control->hasFocus());
        if (auto* comment = qobject_cast<QTextEdit*>(control))
            QVERIFY(!comment->toPlainText().contains(QLatin1Char('\t')));
    }

    void tabReachesOnlyTheControlsSeen_data()
    {
        QTest::addColumn<QString>("unseen");
        QTest::newRow("the connection under the spectra") << "covered";
        QTest::newRow("the connection floating") << "floating";
        QTest::newRow("the connection closed") << "closed";
        QTest::newRow("the connection minimized") << "minimized";
    }

    // The connection dock's controls are out of the window's Tab chain, both ways, while the
    // operator does not see them in it; the spectra over them are in it.
    void tabReachesOnlyTheControlsSeen()
    {
        QFETCH(QString, unseen);
        DataSourceController::instance()->createDataSource(QStringLiteral("FakeDriver"), false,
                                                           Configuration{{QStringLiteral("port"), QStringLiteral("COM3")}});
        QVERIFY(showActive());
        CustomDockWidget* connection = dock(QStringLiteral("connectionDockWidget"));
        CustomDockWidget* spectra = dock(QStringLiteral("dspDockWidget"));
        QList<QWidget*> connectionControls;
        for (QWidget* control : connection->findChildren<QWidget*>())
            if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisibleTo(connection))
                connectionControls << control;
        QVERIFY(connectionControls.size() >= 3);
        spectra->show();
        if (unseen == QLatin1String("covered"))
            QTRY_VERIFY(!window()->rect().intersects(connection->geometry()));
        else
            spectra->close();
        if (unseen == QLatin1String("floating"))
            connection->setFloating(true);
        else if (unseen == QLatin1String("closed"))
            connection->close();
        else if (unseen == QLatin1String("minimized"))
            connection->collapse();

        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QWidget* first = tabs()->tabBar();
            QVERIFY(first->isVisible() && (first->focusPolicy() & Qt::TabFocus));
            first->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(first->hasFocus());
            QList<QWidget*> stops;
            for (int press = 0; press < 300 && (stops.isEmpty() || QApplication::focusWidget() != first); ++press) {
                QTest::keyClick(QApplication::focusWidget(), key);
                stops << QApplication::focusWidget();
            }
            QCOMPARE(QApplication::focusWidget(), first);
            for (QWidget* stop : stops)
                QVERIFY2(stop && !connection->isAncestorOf(stop), stop ? stop->metaObject()->className() : "nothing");
            if (unseen == QLatin1String("covered")) {
                const bool spectraReached = std::any_of(stops.cbegin(), stops.cend(),
                                                        [spectra](QWidget* stop) { return spectra->isAncestorOf(stop); });
                QVERIFY(spectraReached);
            }
        }
        if (unseen != QLatin1String("covered"))
            return;
        // Shown again in front, its controls are walked again.
        connection->show();
        QTRY_VERIFY(window()->rect().intersects(connection->geometry()));
        bool connectionReached = false;
        for (int press = 0; press < 300 && !connectionReached; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            connectionReached = connection->isAncestorOf(QApplication::focusWidget());
        }
        QVERIFY(connectionReached);
    }

    // A control holding the focus as its dock goes behind another gives it on to a control
    // seen: Space there would press a button the operator cannot see.
    void focusLeavesADockGoingBehindAnother()
    {
        DataSourceController::instance()->createDataSource(QStringLiteral("FakeDriver"), false,
                                                           Configuration{{QStringLiteral("port"), QStringLiteral("COM3")}});
        QVERIFY(showActive());
        CustomDockWidget* connection = dock(QStringLiteral("connectionDockWidget"));
        QAbstractButton* button = nullptr;
        for (QAbstractButton* candidate : connection->widget()->findChildren<QAbstractButton*>())
            if (candidate->isEnabled() && candidate->isVisibleTo(connection) && (candidate->focusPolicy() & Qt::TabFocus))
                button = candidate;
        QVERIFY(button);
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        QSignalSpy pressed(button, &QAbstractButton::clicked);

        // As a calibration step asks for the spectra.
        dock(QStringLiteral("dspDockWidget"))->show();
        QTRY_VERIFY(!window()->rect().intersects(connection->geometry()));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(!connection->isAncestorOf(focus), focus->metaObject()->className());
        QTest::keyClick(focus, Qt::Key_Space);
        QCOMPARE(pressed.count(), 0);
    }

    // At every stop of Tab in the window, the banner's buttons under their style sheets
    // included, a ring the operator sees stands around the focused control.
    void theRingShowsAtEveryStop()
    {
        DataSourceController::instance()->createDataSource(QStringLiteral("FakeDriver"), false,
                                                           Configuration{{QStringLiteral("port"), QStringLiteral("COM3")}});
        QVERIFY(showActive());
        // A banner counting another message: its list's button and its close button show.
        banner()->showNotification(QStringLiteral("premier"), ToastWidget::InformationToast, 60000);
        banner()->showNotification(QStringLiteral("deuxième"), ToastWidget::WarningToast, 60000);
        auto* others = banner()->findChild<QWidget*>(QStringLiteral("toolButtonOthers"));
        QTRY_VERIFY(others->isVisible());
        QWidget* first = tabs()->tabBar();
        first->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(first->hasFocus());
        QStringList unringed;
        bool othersReached = false;
        for (int press = 0; press < 300; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* stop = QApplication::focusWidget();
            QVERIFY(stop);
            if (stop == first)
                break;
            othersReached = othersReached || stop == others;
            if (!FocusSight::ringShows(stop))
                unringed << QStringLiteral("%1 (%2): %3 px")
                                .arg(stop->objectName(), stop->metaObject()->className())
                                .arg(FocusSight::ringPixels(stop));
        }
        QVERIFY(othersReached);
        QVERIFY2(unringed.isEmpty(), qPrintable(unringed.join(QStringLiteral(", "))));
    }

    // A control the keyboard brings the focus to inside a scroll area is scrolled into its
    // view, whichever way the focus came: Tab from outside the area, back from after it.
    void theFocusedControlIsScrolledIntoView()
    {
        QVERIFY(showActive());
        QScopedPointer<QDockWidget> dock(new QDockWidget(window()));
        auto* holder = new QWidget;
        auto* rows = new QVBoxLayout(holder);
        auto* before = new QPushButton(QStringLiteral("avant"));
        auto* area = new QScrollArea;
        auto* after = new QPushButton(QStringLiteral("après"));
        auto* content = new QWidget;
        auto* buttons = new QVBoxLayout(content);
        for (int row = 0; row < 30; ++row)
            buttons->addWidget(new QPushButton(QString::number(row)));
        area->setWidget(content);
        area->setFixedHeight(120);
        rows->addWidget(before);
        rows->addWidget(area);
        rows->addWidget(after);
        dock->setWidget(holder);
        window()->addDockWidget(Qt::LeftDockWidgetArea, dock.data());
        dock->show();
        QTRY_VERIFY(area->isVisible());

        // Scrolled to the middle, as a wheel leaves it.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        before->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(before->hasFocus());
        for (int press = 0; press < 3 && !content->isAncestorOf(QApplication::focusWidget()); ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(content->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(FocusSight::inSight(QApplication::focusWidget()));

        area->verticalScrollBar()->setValue(0);
        after->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(after->hasFocus());
        QTest::keyClick(after, Qt::Key_Backtab);
        QVERIFY(content->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(FocusSight::inSight(QApplication::focusWidget()));
        window()->removeDockWidget(dock.data());
    }

    void aDisabledControlLeavesTheFocusNear_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("cameByTab");
        // Hidden rather than disabled: ■ gone with its run, a panel folded away.
        QTest::addColumn<bool>("hidden");
        QTest::newRow("the acquisition's start") << "startAcquisitionToolButton" << false << false;
        QTest::newRow("the acquisition's stop") << "stopAcquisitionToolButton" << false << false;
        QTest::newRow("a panel's button, come to by Tab") << "last" << true << false;
        QTest::newRow("a panel's button, given the focus") << "last" << false << false;
        QTest::newRow("a button before another, come to by Tab") << "first" << true << false;
        QTest::newRow("a button before another, hidden, come to by Tab") << "first" << true << true;
        QTest::newRow("a button before another, hidden, given the focus") << "first" << false << true;
    }

    // A control holding the focus as it is disabled (a command run, a link gone) leaves the
    // focus where a key starts nothing: where the operator came from, else a field beside
    // it; not to whatever comes next in the window's Tab chain, nor to a command button
    // beside it (the ▶ a ■ enables).
    void aDisabledControlLeavesTheFocusNear()
    {
        QFETCH(QString, control);
        QFETCH(bool, cameByTab);
        QFETCH(bool, hidden);
        DataSourceController::instance()->createDataSource(QStringLiteral("FakeDriver"), false,
                                                           Configuration{{QStringLiteral("port"), QStringLiteral("COM3")}});
        QVERIFY(showActive());
        ActionManager* commands = m_program->application()->getActionManager();
        QScopedPointer<QDockWidget> dock;
        QWidget* button = nullptr;
        // Where the operator came from, when he came by Tab.
        QWidget* field = nullptr;
        std::function<void()> disable;
        if (control == QLatin1String("last") || control == QLatin1String("first")) {
            dock.reset(new QDockWidget(window()));
            auto* panel = new QWidget;
            auto* row = new QHBoxLayout(panel);
            row->addWidget(new QLineEdit);
            auto* one = new QPushButton(QStringLiteral("un"));
            auto* two = new QPushButton(QStringLiteral("deux"));
            row->addWidget(one);
            row->addWidget(two);
            // "first": the next control of the chain is a button (■ then ▶).
            button = control == QLatin1String("first") ? one : two;
            dock->setWidget(panel);
            window()->addDockWidget(Qt::LeftDockWidgetArea, dock.data());
            dock->show();
            if (hidden)
                disable = [button] { button->hide(); };
            else
                disable = [button] { button->setEnabled(false); };
        } else {
            button = child<QWidget>(control);
            QVERIFY(button);
            // The two commands trade their states as an acquisition starts or stops.
            QAction* start = commands->startAcquisitionAction();
            QAction* stop = commands->stopAcquisitionAction();
            const bool starting = control.startsWith(QLatin1String("start"));
            start->setEnabled(!starting);
            stop->setEnabled(starting);
            start->setEnabled(starting);
            stop->setEnabled(!starting);
            disable = [start, stop, starting] {
                (starting ? start : stop)->setEnabled(false);
                (starting ? stop : start)->setEnabled(true);
            };
        }
        QTRY_VERIFY(button->isVisible() && button->isEnabled());
        if (cameByTab) {
            // From a field of another panel, walking over the button "un".
            auto* elsewhere = child<QWidget>(QStringLiteral("importSearchBoxlineEdit"));
            QVERIFY(elsewhere && elsewhere->isVisible());
            elsewhere->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(elsewhere->hasFocus());
            field = elsewhere;
        }
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        disable();
        QVERIFY(!button->isEnabled() || !button->isVisible());
        // Qt's own move, then the one made once the owner's change is through.
        QCoreApplication::processEvents();
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != button);
        QWidget* focus = QApplication::focusWidget();
        // And stays there once the window's events are through.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), focus);
        QVERIFY2(!qobject_cast<QAbstractButton*>(focus) || qobject_cast<QCheckBox*>(focus),
                 focus->metaObject()->className());
        QVERIFY(focus->isVisible() && focus->isEnabled());
        if (cameByTab)
            QCOMPARE(focus, field);
        if (dock)
            window()->removeDockWidget(dock.data());
    }

    void focusGivenBackFollowsTheNearMove_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("left alone") << false;
        QTest::newRow("moved by the operator") << true;
    }

    // A button disabled while its work runs (a download) hands the focus where a key starts
    // nothing, the field the operator came from, not the button beside it; at the end the
    // focus comes back to the button he pressed, not when he moved it himself meanwhile.
    void focusGivenBackFollowsTheNearMove()
    {
        QFETCH(bool, moved);
        QVERIFY(showActive());
        QScopedPointer<QDockWidget> dock(new QDockWidget(window()));
        auto* panel = new QWidget;
        auto* row = new QHBoxLayout(panel);
        auto* field = new QLineEdit;
        row->addWidget(field);
        auto* neighbour = new QPushButton(QStringLiteral("un"));
        row->addWidget(neighbour);
        auto* button = new QPushButton(QStringLiteral("deux"));
        row->addWidget(button);
        auto* elsewhere = new QLineEdit;
        row->addWidget(elsewhere);
        dock->setWidget(panel);
        window()->addDockWidget(Qt::LeftDockWidgetArea, dock.data());
        dock->show();
        QTRY_VERIFY(button->isVisible());
        for (QWidget* step : {static_cast<QWidget*>(field), static_cast<QWidget*>(neighbour),
                              static_cast<QWidget*>(button)}) {
            step->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(step->hasFocus());
        }

        FocusReturn::giveBack(button);
        button->setEnabled(false);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QCoreApplication::processEvents();
        if (moved)
            elsewhere->setFocus(Qt::MouseFocusReason);
        QWidget* before = QApplication::focusWidget();
        button->setEnabled(true);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), moved ? before : static_cast<QWidget*>(button));
        window()->removeDockWidget(dock.data());
    }

    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<bool>("inADialog");
        QTest::newRow("the recording dialog's chooser") << true;
        QTest::newRow("a button of the window") << false;
    }

    // Return on a focused button presses it, as Space does: neither the dialog's OK nor
    // nothing at all.
    void returnPressesTheFocusedButton()
    {
        QFETCH(bool, inADialog);
        ScriptedPrompter prompter;
        QTemporaryDir folder;
        QScopedPointer<ConfigureRecordingDialog> dialog;
        QAbstractButton* button = nullptr;
        QWidget* shown = window();
        if (inADialog) {
            dialog.reset(new ConfigureRecordingDialog(window()));
            dialog->setFolder(folder.path());
            button = dialog->findChild<QAbstractButton*>(QStringLiteral("recordingFolderToolButton"));
            shown = dialog.data();
        } else {
            button = child<QAbstractButton>(QStringLiteral("configureRecordingToolButton"));
        }
        QVERIFY(button);
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        prompter.answerFile(QString());
        if (!inADialog)
            prompter.answerDialog([](QDialog*) { return int(QDialog::Rejected); });
        shown->show();
        QApplication::setActiveWindow(shown);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
        if (inADialog) {
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Folder).size(), 1);
        }
    }
};

HALVOREN_GUI_TEST_MAIN(TestMainWindowKeyboard)
#include "tst_mainwindowkeyboard.moc"
