#include "FocusSight.h"
#include "HalvorenGuiTest.h"
#include "KeyboardOperator.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "StationFileImport.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"
#include "widgets/ToastWidget.h"
#include "widgets/docks/CustomDockWidget.h"
#include "widgets/docks/CustomTitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// Where the keyboard's focus stands, on a real X server, in the places it was lost: the
// banner's buttons under their colours, the list of its other messages, a plot's fold
// button below the plot list's view, the window's tool bar, a dock title's button, the
// control the operator came from after a ■, the console's line with no device. Pictures of
// each are left in <build>/screenshots/keyboardfocus-*.png for review.
class TestKeyboardFocusXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    MainWindow* window() const { return m_program->window(); }

    // Where a Tab walk of the window starts: the tabs over the view.
    void focusTheTabs() const
    {
        window()->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->tabBar()->setFocus(Qt::TabFocusReason);
    }

    static void takePicture(QWidget* shown, const QString& name)
    {
        Screenshots::save(shown->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                          QStringLiteral("keyboardfocus-") + name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_program.reset(new ProgramFixture);
        QVERIFY(KeyboardOperator::activate(m_program->startWindowWithChosenSource()));
    }
    void cleanupTestCase() { m_program.reset(); }

    // Tab reaches the banner's list of other messages, ringed over the warning's colours;
    // Space opens the list, Down walks its rows, each current one readable.
    void theBannersButtonsAndListAtTheKeyboard()
    {
        auto* banner = window()->findChild<ToastWidget*>(QStringLiteral("toast"));
        banner->showNotification(QStringLiteral("Source de données prête"), ToastWidget::InformationToast, 60000);
        banner->showNotification(QStringLiteral("Le VR7 ne répond pas : vérifiez le câble"), ToastWidget::WarningToast,
                                 60000);
        auto* others = banner->findChild<QToolButton*>(QStringLiteral("toolButtonOthers"));
        QTRY_VERIFY(others->isVisible());
        focusTheTabs();
        QVERIFY(KeyboardOperator::tabTo(others));
        QTRY_VERIFY(FocusSight::ringShows(others));
        takePicture(window(), QStringLiteral("banner"));

        QMenu* list = others->menu();
        bool listed = false;
        QTimer::singleShot(0, list, [&] {
            if (QTest::qWaitFor([list] { return list->isVisible(); }, 5000)) {
                QTest::keyClick(list, Qt::Key_Down);
                listed = list->activeAction() != nullptr;
                takePicture(list, QStringLiteral("bannerlist"));
            }
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QTest::keyClick(others, Qt::Key_Space);
        QVERIFY(listed);
    }

    // Shift+Tab from the control after the plot list stops on the last plot's fold button,
    // scrolled into the list's view.
    void aPlotsFoldButtonIsScrolledIntoView()
    {
        QTemporaryDir folder;
        const QStringList channels{QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO"),
                                   QStringLiteral("LWS"), QStringLiteral("LWD"), QStringLiteral("LIO"),
                                   QStringLiteral("LII"), QStringLiteral("LCE")};
        const QString opening = StationFileImport::open(
            m_program->application(), folder.filePath(QStringLiteral("XX.TST.00.2026.349.mseed")), channels);
        QVERIFY2(opening.isEmpty(), qPrintable(opening));
        auto* view = window()->findChild<VisualizationWidget*>();
        QTRY_COMPARE_WITH_TIMEOUT(view->plotWidgets().size(), channels.size(), 10000);
        auto* area = view->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        QTRY_VERIFY(area->widget()->height() > area->viewport()->height());
        area->verticalScrollBar()->setValue(0);

        QCheckBox* fold = view->plotWidgets().constLast()->findChild<QCheckBox*>(QStringLiteral("checkBoxExtraInfos"));
        QVERIFY(!FocusSight::inSight(fold));
        // The first control after the plot list in the window's Tab chain.
        QWidget* after = fold->nextInFocusChain();
        while (after != fold
               && (area->isAncestorOf(after)
                   || !(after->isVisible() && after->isEnabled() && (after->focusPolicy() & Qt::TabFocus))))
            after = after->nextInFocusChain();
        QVERIFY(after != fold);
        after->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(after->hasFocus());
        for (int press = 0; press < 5 && !area->isAncestorOf(QApplication::focusWidget()); ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QWidget* stop = QApplication::focusWidget();
        QVERIFY(area->isAncestorOf(stop));
        QVERIFY2(FocusSight::inSight(stop), qPrintable(stop->objectName()));
        for (int press = 0; press < 5 && !fold->hasFocus(); ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(fold->hasFocus());
        QVERIFY(FocusSight::inSight(fold));
        QTRY_VERIFY(FocusSight::ringShows(fold));
        takePicture(window(), QStringLiteral("plotlist"));
    }

    // Tab reaches the window's tool bar: its "connect" button ringed, as a button of a dock.
    void aToolBarButtonAtTheKeyboard()
    {
        auto* bar = window()->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
        QWidget* button = bar->widgetForAction(m_program->application()->getActionManager()->connectAction());
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible() && button->isEnabled());
        focusTheTabs();
        QVERIFY(KeyboardOperator::tabTo(button));
        QTRY_VERIFY(FocusSight::ringShows(button));
        takePicture(window(), QStringLiteral("toolbar"));
    }

    // Tab reaches the close button of the connection dock's title: ringed, and named after
    // what it does to that dock.
    void aDockTitleButtonAtTheKeyboard()
    {
        auto* dock = window()->findChild<CustomDockWidget*>(QStringLiteral("connectionDockWidget"));
        QAbstractButton* button = dock->titleBar()->button(CustomTitleBar::CloseButton);
        QTRY_VERIFY(button->isVisible() && button->isEnabled());
        focusTheTabs();
        QVERIFY(KeyboardOperator::tabTo(button));
        QTRY_VERIFY(FocusSight::ringShows(button));
        QVERIFY2(button->accessibleName().contains(dock->windowTitle()), qPrintable(button->accessibleName()));
        takePicture(window(), QStringLiteral("docktitle"));
    }

    // ■ pressed at the keyboard, disabled by the stop it starts, with ▶ enabled beside it: the
    // ring stands on the control the operator came from, not on ▶.
    void theFocusAfterAStopIsWhereTheOperatorCameFrom()
    {
        ActionManager* commands = m_program->application()->getActionManager();
        QAction* start = commands->startAcquisitionAction();
        QAction* stop = commands->stopAcquisitionAction();
        auto* stopButton = window()->findChild<QToolButton*>(QStringLiteral("stopAcquisitionToolButton"));
        auto* field = window()->findChild<QLineEdit*>(QStringLiteral("importSearchBoxlineEdit"));
        QVERIFY(stopButton && field);
        // As while an acquisition runs.
        start->setEnabled(false);
        stop->setEnabled(true);
        QTRY_VERIFY(stopButton->isVisible() && stopButton->isEnabled());
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        // The last stop before ■ is where the operator came from.
        QWidget* cameFrom = field;
        for (int press = 0; press < 50 && !stopButton->hasFocus(); ++press) {
            cameFrom = QApplication::focusWidget();
            KeyboardOperator::press(Qt::Key_Tab);
        }
        QVERIFY(stopButton->hasFocus());
        // The stop through: the two commands trade their states.
        stop->setEnabled(false);
        start->setEnabled(true);
        QTRY_COMPARE(QApplication::focusWidget(), cameFrom);
        QTRY_VERIFY(FocusSight::ringShows(cameFrom));
        takePicture(window(), QStringLiteral("afterstop"));
    }

    // Return in the console's line with no device connected: the line keeps its text and
    // says why nothing went.
    void theConsoleSaysWhyNothingIsSent()
    {
        auto* line = window()->findChild<QLineEdit*>(QStringLiteral("inputCmdLineEdit"));
        QVERIFY(line);
        QTRY_VERIFY(line->isEnabled());
        line->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(line->hasFocus());
        QTest::keyClicks(line, QStringLiteral("PVR7,ETAT,1"));
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(line->text(), QStringLiteral("PVR7,ETAT,1"));
        QVERIFY(line->toolTip().contains(QStringLiteral("n'est pas connectée")));
        // The dock's log, above the line, says it too.
        auto* errors = window()->findChild<QToolButton*>(QStringLiteral("toolButtonErrorLogs"));
        QTRY_COMPARE(errors->text(), QStringLiteral("Erreurs [1]"));
        takePicture(window(), QStringLiteral("console"));
    }
};

HALVOREN_GUI_TEST_MAIN(TestKeyboardFocusXvfb)
#include "tst_keyboardfocus_xvfb.moc"
