#include "HalvorenGuiTest.h"
#include "KeyboardOperator.h"
#include "ProgramFixture.h"
#include "StationFileImport.h"
#include "TreeItemSearch.h"
#include "Vr7PluginInstallation.h"
#include "Vr7Simulator.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "dialogs/ConnectionConfigurationPluginDialog.h"
#include "dialogs/SelectionPluginDialog.h"
#include "mainwindow/MainWindow.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"
#include "mainwindow/SeenFocusChain.h"
#include "widgets/docks/CustomDockWidget.h"
#include "widgets/docks/CustomTitleBar.h"
#include "widgets/docks/MinimizationArea.h"

#include "DataSourceController.h"
#include "IDataManager.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <qwt_plot_canvas.h>

#include <algorithm>
#include <functional>

// What Tab reaches in the main window: every control the operator sees, in the order he sees
// them (the plots of a long list, the tool bars' buttons, the device's pages), no container
// that shows nothing to act on, and a button that disables itself as it is pressed leaves
// the focus where a second key starts nothing.
class TestKeyboardReach : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    QScopedPointer<Vr7Simulator> m_simulator;
    QTemporaryDir m_folder;

    MainWindow* window() const { return m_program->window(); }
    ActionManager* commands() const { return m_program->application()->getActionManager(); }
    DataSourceController* controller() const { return DataSourceController::instance(); }

    // A control Tab may stop on: the operator acts on it or reads it by the keyboard.
    static bool isInteractive(QWidget* stop)
    {
        return qobject_cast<QAbstractButton*>(stop) || qobject_cast<QAbstractSpinBox*>(stop)
               || qobject_cast<QLineEdit*>(stop) || qobject_cast<QComboBox*>(stop)
               || qobject_cast<QAbstractSlider*>(stop) || qobject_cast<QTabBar*>(stop)
               || qobject_cast<QTextEdit*>(stop) || qobject_cast<QPlainTextEdit*>(stop)
               || qobject_cast<QwtPlotCanvas*>(stop)
               // An item view stops as itself, not as its scroll area's frame.
               || (qobject_cast<QAbstractItemView*>(stop) != nullptr);
    }

    static bool hasVisibleControl(QWidget* container)
    {
        for (QWidget* child : container->findChildren<QWidget*>())
            if (child->isVisible() && isInteractive(child))
                return true;
        return false;
    }

    static QString named(QWidget* control)
    {
        return control ? QStringLiteral("%1 (%2) in %3")
                             .arg(control->objectName(), control->metaObject()->className(),
                                  control->parentWidget() ? control->parentWidget()->objectName() : QString())
                       : QStringLiteral("nothing");
    }

    // The stops of `key` pressed from `first` round the window back to it.
    static QList<QWidget*> walk(QWidget* first, Qt::Key key = Qt::Key_Tab)
    {
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops;
        if (!QTest::qWaitFor([first] { return first->hasFocus(); }, 5000))
            return stops;
        for (int press = 0; press < 400; ++press) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* stop = QApplication::focusWidget();
            if (!stop || stop == first)
                break;
            stops << stop;
        }
        return stops;
    }

    // Whether the control shows in the area's view: whole, or over the whole view when it is
    // the taller (a plot's canvas on a small screen).
    static bool inView(QWidget* control, QScrollArea* area)
    {
        if (!area->isAncestorOf(control))
            return true;
        const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        const QRect view = area->viewport()->rect();
        const QRect common = shown.intersected(view);
        return common.height() >= qMin(shown.height(), view.height());
    }

    QWidget* tabBar() const { return window()->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->tabBar(); }

    void openChannels(int count)
    {
        const QStringList all{QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO"),
                              QStringLiteral("LWS"), QStringLiteral("LWD"), QStringLiteral("LIO"),
                              QStringLiteral("LII"), QStringLiteral("LCE")};
        const QStringList channels = all.mid(0, count);
        const IDataManager* data = controller()->getDataManager();
        // The plots of the files opened before go: the view shows these channels only.
        const std::function<void(QTreeWidgetItem*)> untick = [&untick](QTreeWidgetItem* item) {
            if (item->checkState(0) != Qt::Unchecked && item->childCount() == 0)
                item->setCheckState(0, Qt::Unchecked);
            for (int child = 0; child < item->childCount(); ++child)
                untick(item->child(child));
        };
        for (QTreeWidgetItem* opened : data->getImportAvailableNodesItemsRoot())
            untick(opened);
        const QString opening = StationFileImport::open(
            m_program->application(), m_folder.filePath(QStringLiteral("XX.TST.00.2026.349-%1.mseed").arg(count)),
            channels);
        QVERIFY2(opening.isEmpty(), qPrintable(opening));
        auto* view = window()->findChild<VisualizationWidget*>();
        QTRY_COMPARE_WITH_TIMEOUT(view->plotWidgets().size(), count, 10000);
        for (VisualizationPlotWidget* plot : view->plotWidgets())
            QTRY_VERIFY(plot->isVisible());
    }

    // The device's pressure channel in the selection tree.
    SelectionTreeWidgetItem* pressureItem() const
    {
        return TreeItemSearch::deviceChannel(controller()->getDataManager(), QStringLiteral("BDF"));
    }

    void connectDevice()
    {
        m_simulator.reset(new Vr7Simulator);
        m_simulator->state().speed = 20.0;
        m_simulator->state().streamTickMs = 20;
        QVERIFY(m_simulator->listenTcp());
        const Configuration settings{{QStringLiteral("Timeout"), 5000},
                                     {QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
                                     {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
                                     {QStringLiteral("TCPPort"), int(m_simulator->tcpPort())}};
        controller()->createDataSource(QStringLiteral("VR7 Driver"), false, settings);
        QVERIFY(controller()->isDataSourceActive());
        commands()->connectAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(pressureItem(), 10000);
    }

private Q_SLOTS:
    void initTestCase() { m_program.reset(new ProgramFixture(installVr7Plugin)); }
    void init() { QVERIFY(KeyboardOperator::activate(m_program->startWindow())); }
    void cleanup()
    {
        m_program->closeWindow();
        // A connected source lets its device go first: the next test's source waits for it.
        ProgramFixture::unloadDataSource();
        QCoreApplication::sendPostedEvents();
        m_simulator.reset();
    }
    void cleanupTestCase() { m_program.reset(); }

    // Each page of the device's management tab, walked by Tab round the window from its page
    // list: every stop is a control the operator sees and can act on, none a container.
    void everyStopOfTheDevicesPagesIsAControl()
    {
        connectDevice();
        QListWidget* pages = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((pages = window()->findChild<QListWidget*>(QStringLiteral("listWidget"))), 5000);
        auto* tabs = window()->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        for (int index = 0; index < tabs->count(); ++index)
            if (tabs->widget(index)->isAncestorOf(pages))
                tabs->setCurrentIndex(index);
        QTRY_VERIFY(pages->isVisible());
        for (int row = 0; row < pages->count(); ++row) {
            pages->setCurrentRow(row);
            // The schedule's page once it read the device's schedule.
            auto* type = window()->findChild<QComboBox*>(QStringLiteral("calibTypeComboBox"));
            auto* parameters = window()->findChild<QWidget*>(QStringLiteral("calibrationContainerWidget"));
            if (type->isVisible()) {
                QTRY_VERIFY_WITH_TIMEOUT(type->isEnabled(), 10000);
                // The editor made for the type shows from the event loop, after the type is set.
                QTRY_VERIFY(hasVisibleControl(parameters));
            }
            const QList<QWidget*> stops = walk(pages);
            QVERIFY2(!stops.isEmpty(), qPrintable(pages->item(row)->text()));
            for (QWidget* stop : stops)
                QVERIFY2(stop->isVisible() && stop->isEnabled() && isInteractive(stop),
                         qPrintable(pages->item(row)->text() + QStringLiteral(": ") + named(stop)));
            // The schedule's parameters, made for the type chosen, follow that choice.
            const int typeStop = stops.indexOf(type);
            QCOMPARE(typeStop >= 0, type->isVisible());
            if (typeStop >= 0) {
                QVERIFY(typeStop + 1 < stops.size());
                QVERIFY2(parameters->isAncestorOf(stops.at(typeStop + 1)), qPrintable(named(stops.at(typeStop + 1))));
            }
        }
    }

    // The choice of a data source: its list and its description, no frame between them.
    void everyStopOfTheSourceChoiceIsAControl()
    {
        SelectionPluginDialog dialog(window());
        QVERIFY(KeyboardOperator::activate(&dialog));
        auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("dataSourceListView"));
        QVERIFY(list);
        const QList<QWidget*> stops = walk(list);
        QVERIFY(!stops.isEmpty());
        for (QWidget* stop : stops)
            QVERIFY2(stop->isVisible() && stop->isEnabled() && isInteractive(stop), qPrintable(named(stop)));
        dialog.reject();
    }

    // The device's connection dialog, in each of its choices (link, protocol): every Tab stop
    // is a control the operator sees and can act on.
    void everyStopOfTheDevicesConnectionDialogIsAControl()
    {
        ConnectionConfigurationPluginDialog dialog(window());
        dialog.setDriverName(QStringLiteral("VR7 Driver"));
        QVERIFY(KeyboardOperator::activate(&dialog));
        QList<QComboBox*> choices;
        for (QComboBox* choice : dialog.findChildren<QComboBox*>())
            if (choice->isVisible() && !choice->isEditable() && choice->count() <= 6)
                choices << choice;
        QVERIFY(!choices.isEmpty());
        for (QComboBox* choice : choices) {
            for (int index = 0; index < choice->count(); ++index) {
                choice->setCurrentIndex(index);
                const QList<QWidget*> stops = walk(choice);
                QVERIFY2(stops.size() >= 2, qPrintable(choice->itemText(index)));
                for (QWidget* stop : stops)
                    QVERIFY2(stop->isVisible() && stop->isEnabled() && isInteractive(stop),
                             qPrintable(choice->itemText(index) + QStringLiteral(": ") + named(stop)));
            }
        }
        dialog.reject();
    }

    void aStopButtonLeavesTheFocusWhereSpaceStartsNothing_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::newRow("the selection dock's") << "startAcquisitionToolButton" << "stopAcquisitionToolButton";
        QTest::newRow("the tool bar's") << "" << "";
    }

    // ▶ then ■ pressed by Space, each disabling itself: the focus goes where a second Space
    // starts nothing, never to the ▶ the stop enables.
    void aStopButtonLeavesTheFocusWhereSpaceStartsNothing()
    {
        QFETCH(QString, start);
        QFETCH(QString, stop);
        connectDevice();
        pressureItem()->setCheckState(0, Qt::Checked);
        QAction* startCommand = commands()->startAcquisitionAction();
        QAction* stopCommand = commands()->stopAcquisitionAction();
        QTRY_VERIFY_WITH_TIMEOUT(startCommand->isEnabled(), 10000);
        QToolButton* startButton = nullptr;
        QToolButton* stopButton = nullptr;
        if (start.isEmpty()) {
            auto* bar = window()->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
            startButton = qobject_cast<QToolButton*>(bar->widgetForAction(startCommand));
            stopButton = qobject_cast<QToolButton*>(bar->widgetForAction(stopCommand));
        } else {
            startButton = window()->findChild<QToolButton*>(start);
            stopButton = window()->findChild<QToolButton*>(stop);
        }
        QVERIFY(startButton && stopButton);
        QSignalSpy started(startCommand, &QAction::triggered);

        // The operator comes to ▶ by Tab.
        QVERIFY(KeyboardOperator::tabTo(startButton));
        QTest::keyClick(startButton, Qt::Key_Space);
        QCOMPARE(started.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(stopCommand->isEnabled() && !startCommand->isEnabled(), 10000);
        QCoreApplication::processEvents();
        QWidget* afterStart = QApplication::focusWidget();
        QVERIFY2(afterStart && !qobject_cast<QPushButton*>(afterStart) && !qobject_cast<QToolButton*>(afterStart),
                 qPrintable(named(afterStart)));

        QVERIFY(KeyboardOperator::tabTo(stopButton));
        QTest::keyClick(stopButton, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(startCommand->isEnabled() && !stopCommand->isEnabled(), 10000);
        QCoreApplication::processEvents();
        QWidget* afterStop = QApplication::focusWidget();
        QVERIFY2(afterStop && !qobject_cast<QPushButton*>(afterStop) && !qobject_cast<QToolButton*>(afterStop),
                 qPrintable(named(afterStop)));
        QVERIFY2(afterStop->isVisible() && afterStop->isEnabled(), qPrintable(named(afterStop)));
        // A second Space starts nothing.
        QTest::keyClick(afterStop, Qt::Key_Space);
        QCoreApplication::processEvents();
        QCOMPARE(started.count(), 1);
        QVERIFY(startCommand->isEnabled());
    }
    void everyToolBarButtonEnabledIsReached_data()
    {
        QTest::addColumn<bool>("withPlots");
        QTest::newRow("no data") << false;
        QTest::newRow("plots shown and selected") << true;
    }

    // Every button of every tool bar of the window (its own, the docks' and views' rows of
    // buttons, the docks' titles, folded or not) is a Tab stop while enabled, and none while
    // disabled.
    void everyToolBarButtonEnabledIsReached()
    {
        QFETCH(bool, withPlots);
        controller()->createDataSource(QStringLiteral("FakeDriver"), false,
                                       Configuration{{QStringLiteral("port"), QStringLiteral("COM3")}});
        // Folded docks: their titles in the minimization areas.
        auto* healthStates = window()->findChild<CustomDockWidget*>(QStringLiteral("healthStateDockWidget"));
        healthStates->show();
        healthStates->collapse();
        auto* connection = window()->findChild<CustomDockWidget*>(QStringLiteral("connectionDockWidget"));
        connection->show();
        connection->collapse();
        const auto foldedTitles = [this] {
            int folded = 0;
            for (CustomTitleBar* title : window()->findChildren<CustomTitleBar*>())
                folded += qobject_cast<MinimizationArea*>(title->parentWidget()) != nullptr && title->isVisible();
            return folded;
        };
        QTRY_COMPARE(foldedTitles(), 2);
        // Each folded dock's buttons (open again, float, close) and each open dock's.
        QList<QAbstractButton*> dockButtons;
        for (CustomTitleBar* title : window()->findChildren<CustomTitleBar*>())
            dockButtons << title->findChildren<QAbstractButton*>();
        if (withPlots) {
            openChannels(3);
            commands()->selectAllGraphAction()->trigger();
            QTRY_VERIFY(commands()->zoomInHorizontalAction()->isEnabled());
        } else {
            QVERIFY(!commands()->zoomInHorizontalAction()->isEnabled());
        }
        QCoreApplication::processEvents();
        const QList<QWidget*> stops = walk(tabBar());
        QVERIFY(!stops.isEmpty());

        QStringList missed;
        QStringList reachedDisabled;
        int buttons = 0;
        for (QToolButton* button : window()->findChildren<QToolButton*>()) {
            const bool inToolBar = qobject_cast<QToolBar*>(button->parentWidget())
                                   || button->parentWidget()->objectName() == QLatin1String("toolbar");
            if (!inToolBar || !button->isVisible() || button->objectName() == QLatin1String("qt_toolbar_ext_button"))
                continue;
            ++buttons;
            const bool reached = stops.contains(button);
            if (button->isEnabled() && !reached)
                missed << (button->text() + QLatin1Char(' ') + named(button));
            if (!button->isEnabled() && reached)
                reachedDisabled << named(button);
        }
        QVERIFY(buttons > 10);
        for (QAbstractButton* button : dockButtons) {
            if (button->isVisible() && button->isEnabled()
                && SeenFocusChain::isSeen(button, window()) && !stops.contains(button))
                missed << (button->parentWidget()->objectName() + QLatin1Char(' ') + named(button));
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
        QVERIFY2(reachedDisabled.isEmpty(), qPrintable(reachedDisabled.join(QStringLiteral(", "))));
        if (withPlots) {
            for (const char* name : {"zoomInHorizontalToolButton", "zoomDefaultToolButton"})
                QVERIFY2(stops.contains(window()->findChild<QWidget*>(QLatin1String(name))), name);
        }
        // And each is seen where it stops.
        for (QWidget* stop : stops)
            QVERIFY2(stop->isVisible() && stop->isEnabled() && isInteractive(stop), qPrintable(named(stop)));
    }

    void everyDockTitleButtonIsNamedAndRingable_data()
    {
        QTest::addColumn<QString>("dock");
        QTest::addColumn<QString>("state");
        const QStringList docks{QStringLiteral("selectionDockWidget"), QStringLiteral("connectionDockWidget"),
                                QStringLiteral("healthStateDockWidget"), QStringLiteral("dspDockWidget"),
                                QStringLiteral("validationDockWidget")};
        for (const QString& dock : docks)
            for (const char* state : {"docked", "folded", "floated and docked again"})
                QTest::addRow("%s, %s", qPrintable(dock), state) << dock << QString::fromLatin1(state);
        // The connection dock takes the name of the source chosen after the window is made.
        QTest::newRow("connectionDockWidget, retitled by the source") << "connectionDockWidget" << "retitled";
        QTest::newRow("connectionDockWidget, retitled then folded") << "connectionDockWidget" << "retitled, folded";
        QTest::newRow("a dock made later, docked") << "" << "docked";
        QTest::newRow("a dock made later, floated and docked again") << "" << "floated and docked again";
    }

    // Each button of a dock's title (fold, open again, float, dock, close), on the dock or on
    // its folded title, is reached by Tab, says what it does to which dock (tool tip and
    // screen reader alike) and is large enough for the keyboard's ring to be seen; so too
    // after the dock floated and came back, and on a dock made after the window.
    void everyDockTitleButtonIsNamedAndRingable()
    {
        QFETCH(QString, dock);
        QFETCH(QString, state);
        // Below this side the ring around a button is a speck beside the title's text.
        static constexpr int ringableSide = 16;
        CustomDockWidget* shown = nullptr;
        if (dock.isEmpty()) {
            // Goes with the window.
            shown = new CustomDockWidget(window());
            shown->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                               | QDockWidget::DockWidgetFloatable);
            shown->setWidget(new QLineEdit);
            window()->addDockWidget(Qt::LeftDockWidgetArea, shown);
            shown->setWindowTitle(QStringLiteral("Dock ajouté"));
        } else {
            shown = window()->findChild<CustomDockWidget*>(dock);
        }
        QVERIFY(shown);
        if (state.startsWith(QLatin1String("retitled"))) {
            const Configuration settings{{QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
                                         {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
                                         {QStringLiteral("TCPPort"), 18501}};
            controller()->createDataSource(QStringLiteral("VR7 Driver"), false, settings);
            QVERIFY(controller()->isDataSourceActive());
            QTRY_VERIFY(shown->windowTitle().contains(QStringLiteral("VR7 Driver")));
        }
        shown->show();
        QTRY_VERIFY(shown->isVisible());
        const QString title = shown->windowTitle();
        QVERIFY(!title.isEmpty());

        QStringList faults;
        const auto checkNames = [&faults, &title](CustomTitleBar* bar) {
            QStringList names;
            for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
                if (!button->isVisible())
                    continue;
                const QString name = button->accessibleName();
                if (name.isEmpty() || !name.contains(title) || button->toolTip() != name)
                    faults << QStringLiteral("name \"%1\", tool tip \"%2\"").arg(name, button->toolTip());
                if (button->width() < ringableSide || button->height() < ringableSide)
                    faults << QStringLiteral("%1: %2 x %3 px").arg(name).arg(button->width()).arg(button->height());
                names << name;
            }
            const int shownButtons = names.size();
            // Each says a different thing.
            if (names.removeDuplicates() > 0)
                faults << QStringLiteral("buttons named alike: %1").arg(names.join(QStringLiteral(", ")));
            return shownButtons;
        };

        CustomTitleBar* bar = shown->titleBar();
        if (state.endsWith(QLatin1String("folded"))) {
            shown->collapse();
            QTRY_VERIFY(!shown->isVisible());
            bar = nullptr;
            for (MinimizationArea* area : window()->findChildren<MinimizationArea*>())
                if (CustomTitleBar* folded = area->titleBar(shown))
                    bar = folded;
            QVERIFY(bar);
            QTRY_VERIFY(bar->isVisible());
        } else if (state == QLatin1String("floated and docked again")) {
            bar->button(CustomTitleBar::UndockButton)->click();
            QTRY_VERIFY(shown->isFloating() && shown->isVisible());
            QTRY_VERIFY(bar->button(CustomTitleBar::DockButton)->isVisible());
            // The floating dock's own buttons, its "dock" among them.
            QVERIFY(checkNames(bar) >= 2);
            bar->button(CustomTitleBar::DockButton)->click();
            QTRY_VERIFY(!shown->isFloating());
            // The floating dock was the window the keyboard worked in.
            QVERIFY(KeyboardOperator::activate(window()));
            shown->show();
            QTRY_VERIFY(shown->isVisible());
        }
        QTRY_VERIFY(bar->isVisible());
        QCoreApplication::processEvents();

        const QList<QWidget*> stops = walk(tabBar());
        QVERIFY(!stops.isEmpty());
        QVERIFY(checkNames(bar) >= 2);
        for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
            if (button->isVisible() && !stops.contains(button))
                faults << QStringLiteral("not reached: %1").arg(button->accessibleName());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A button Tab stops on that shows no text (an icon, a fold box) says what it does, to
    // the pointer's tool tip and to a screen reader: the time series' plots, the spectra,
    // the docks' titles.
    void everyButtonWithoutTextSaysWhatItDoes()
    {
        openChannels(2);
        commands()->selectAllGraphAction()->trigger();
        auto* spectra = window()->findChild<CustomDockWidget*>(QStringLiteral("dspDockWidget"));
        spectra->show();
        QTRY_VERIFY(spectra->widget()->isVisible());
        QCoreApplication::processEvents();
        const QList<QWidget*> stops = walk(tabBar());
        QStringList silent;
        int withoutText = 0;
        for (QWidget* stop : stops) {
            auto* button = qobject_cast<QAbstractButton*>(stop);
            if (!button || !button->text().trimmed().isEmpty())
                continue;
            ++withoutText;
            if (button->accessibleName().isEmpty() || button->toolTip().isEmpty())
                silent << named(button);
        }
        QVERIFY(withoutText > 10);
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral(", "))));
    }

    void everyPlotOfALongListIsWalkedInOrder_data()
    {
        QTest::addColumn<int>("plots");
        QTest::newRow("one plot") << 1;
        QTest::newRow("five plots") << 5;
        QTest::newRow("eight plots") << 8;
    }

    // From the view's tool bar, Tab walks each plot's controls, top to bottom, each scrolled
    // into sight, and leaves the list after the last one; Shift+Tab walks them back. The
    // spectral view of those plots is walked whole too.
    void everyPlotOfALongListIsWalkedInOrder()
    {
        QFETCH(int, plots);
        openChannels(plots);
        auto* view = window()->findChild<VisualizationWidget*>();
        auto* area = view->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        // The plots in the order they show, each with the controls it offers.
        QList<VisualizationPlotWidget*> shown = view->plotWidgets();
        std::sort(shown.begin(), shown.end(),
                  [](QWidget* one, QWidget* other) { return one->y() < other->y(); });
        QList<QWidget*> expected;
        for (VisualizationPlotWidget* plot : shown) {
            for (QWidget* control : {static_cast<QWidget*>(plot->findChild<QCheckBox*>(QStringLiteral("checkBoxExtraInfos"))),
                                     static_cast<QWidget*>(plot->findChild<QwtPlotCanvas*>())})
                if (control && control->isVisible())
                    expected << control;
        }
        QCOMPARE(shown.size(), plots);
        QVERIFY(expected.size() >= plots);

        // Each stop, and whether it stood in sight as it took the focus.
        QList<bool> seen;
        const auto walkedFrom = [&seen, area](QWidget* from, Qt::Key key, int presses) {
            from->setFocus(Qt::TabFocusReason);
            QList<QWidget*> stops;
            seen.clear();
            for (int press = 0; press < presses; ++press) {
                QTest::keyClick(QApplication::focusWidget(), key);
                stops << QApplication::focusWidget();
                seen << inView(stops.constLast(), area);
            }
            return stops;
        };
        QWidget* before = view->findChild<QToolButton*>(QStringLiteral("copyToClipboardToolButton"));
        QTRY_VERIFY(before->isEnabled());
        QList<QWidget*> forwards = walkedFrom(before, Qt::Key_Tab, expected.size() + 1);
        for (int stop = 0; stop < expected.size(); ++stop) {
            QVERIFY2(forwards.at(stop) == expected.at(stop),
                     qPrintable(QStringLiteral("stop %1: %2").arg(stop).arg(named(forwards.at(stop)))));
            QVERIFY2(seen.at(stop), qPrintable(QString::number(stop)));
        }
        // Out of the list after its last plot.
        QVERIFY2(!area->isAncestorOf(forwards.constLast()) && forwards.constLast() != area,
                 qPrintable(named(forwards.constLast())));

        QList<QWidget*> backwards = walkedFrom(forwards.constLast(), Qt::Key_Backtab, expected.size() + 1);
        for (int stop = 0; stop < expected.size(); ++stop) {
            QVERIFY2(backwards.at(stop) == expected.at(expected.size() - 1 - stop),
                     qPrintable(QStringLiteral("stop %1: %2").arg(stop).arg(named(backwards.at(stop)))));
            QVERIFY(seen.at(stop));
        }
        QCOMPARE(backwards.constLast(), before);

        // The spectral view of the same plots: each of its controls seen is a stop too.
        commands()->selectAllGraphAction()->trigger();
        auto* spectra = window()->findChild<CustomDockWidget*>(QStringLiteral("dspDockWidget"));
        spectra->show();
        QTRY_VERIFY(spectra->widget()->isVisible());
        const QList<QWidget*> stops = walk(tabBar());
        QStringList missed;
        for (QWidget* control : spectra->widget()->findChildren<QWidget*>()) {
            if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)
                && !control->focusProxy() && !stops.contains(control))
                missed << named(control);
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
        QVERIFY(std::any_of(stops.cbegin(), stops.cend(), [spectra](QWidget* stop) {
            return spectra->isAncestorOf(stop) && qobject_cast<QwtPlotCanvas*>(stop);
        }));
    }
};

HALVOREN_GUI_TEST_MAIN(TestKeyboardReach)
#include "tst_keyboardreach.moc"
