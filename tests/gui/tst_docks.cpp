/*
 * Puts docks through changes of features, floating, minimization and title, and checks the
 * buttons, action states and size hints that result. A dock has a title bar of its own, and a
 * MinimizationArea holds a second bar for it from addDock() to removeDock(); a title change
 * reaches both. Collapsing and restoring show up as triggered signals of the dock's minimize
 * action, which is where the tests listen. The slots build their own widgets and share no state.
 */
#include "TestSetup.h"
#include "widgets/docks/CustomDockWidget.h"
#include "widgets/docks/CustomLabel.h"
#include "widgets/docks/CustomTitleBar.h"
#include "widgets/docks/MinimizationArea.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QSignalSpy>

// The dock's own title bar, its two menu actions, the minimization area and the title
// label, apart from the main window that arranges them.
class TestDocks : public QObject
{
    Q_OBJECT

    static bool buttonShown(CustomTitleBar* bar, CustomTitleBar::ButtonId id)
    {
        // Asks whether the button itself is hidden. isVisible() would be false for all buttons of
        // a dock whose window was not shown, as in the table-driven test below.
        return !bar->button(id)->isHidden();
    }

private slots:
    void titleBarButtonsFollowFeaturesFloatingAndMinimization_data()
    {
        QTest::addColumn<int>("features");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<bool>("minimized");
        // Lists the buttons that must show; an id missing from it must be hidden, so a row checks
        // both sides.
        QTest::addColumn<QList<int>>("shown");

        const int movable = QDockWidget::DockWidgetMovable;
        const int floatable = QDockWidget::DockWidgetFloatable;
        const int closable = QDockWidget::DockWidgetClosable;
        using B = CustomTitleBar;
        QTest::newRow("closable, docked, expanded")
            << (closable | movable | floatable) << false << false
            << QList<int>{B::CollapseButton, B::UndockButton, B::CloseButton};
        QTest::newRow("not closable: no close button")
            << (movable | floatable) << false << false << QList<int>{B::CollapseButton, B::UndockButton};
        QTest::newRow("floating: dock instead of undock")
            << (closable | movable | floatable) << true << false
            << QList<int>{B::CollapseButton, B::DockButton, B::CloseButton};
        QTest::newRow("not floatable: neither dock nor undock") << (closable | movable) << false << false
                                                                << QList<int>{B::CollapseButton, B::CloseButton};
        QTest::newRow("minimized: expand instead of collapse")
            << (movable | floatable) << false << true << QList<int>{B::ExpandButton, B::UndockButton};
    }

    void titleBarButtonsFollowFeaturesFloatingAndMinimization()
    {
        QFETCH(int, features);
        QFETCH(bool, floating);
        QFETCH(bool, minimized);
        QFETCH(QList<int>, shown);

        QMainWindow window;
        // The window is the parent and deletes the dock, hence no delete here.
        auto* dock = new CustomDockWidget(&window);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        dock->setFeatures(QDockWidget::DockWidgetFeatures(features));
        dock->setFloating(floating);
        if (minimized)
            dock->collapse();
        QCOMPARE(dock->isExpanded(), !minimized);

        // Walks the ids as integers, so it covers what lies between these two enum values and
        // needs them to stay the first and last. In the minimized row ExpandButton and
        // UndockButton must show, and the other ids of the range must be hidden.
        for (int id = CustomTitleBar::ExpandButton; id <= CustomTitleBar::CloseButton; ++id)
            QCOMPARE(buttonShown(dock->titleBar(), CustomTitleBar::ButtonId(id)), shown.contains(id));
    }

    void titleReachesBarAndBothActions()
    {
        CustomDockWidget dock;
        MinimizationArea area;
        // Added before the title is set: the area's bar has to follow a later change, and a copy
        // taken in addDock() would not be enough.
        area.addDock(&dock);
        dock.setWindowTitle(QStringLiteral("Etat de santé"));
        QCOMPARE(dock.titleBar()->title(), QStringLiteral("Etat de santé"));
        QCOMPARE(dock.toggleShowAction()->text(), QStringLiteral("Etat de santé"));
        QCOMPARE(dock.toggleMinimizeAction()->text(), QStringLiteral("Etat de santé"));
        QCOMPARE(area.titleBar(&dock)->title(), QStringLiteral("Etat de santé"));
    }

    void showActionMirrorsVisibilityAndRestoresAMinimizedDock()
    {
        QMainWindow window;
        auto* dock = new CustomDockWidget(&window);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(dock->toggleShowAction()->isChecked());

        // Triggering a checkable action flips it: the first trigger unchecks it and hides the
        // dock, the second checks it and shows the dock again.
        dock->toggleShowAction()->trigger();
        QVERIFY(dock->isHidden());
        QVERIFY(!dock->toggleShowAction()->isChecked());
        dock->toggleShowAction()->trigger();
        QVERIFY(dock->isVisible());

        // Minimized, the show action asks for the dock back through the minimize action.
        QSignalSpy minimize(dock->toggleMinimizeAction(), &QAction::triggered);
        // The argument of triggered is the action's new checked state, so false means minimized
        // and true expanded. takeFirst() also empties the spy, which is why the count of 1 further
        // down belongs to the restore alone.
        dock->collapse();
        QCOMPARE(minimize.takeFirst().at(0).toBool(), false);
        dock->toggleShowAction()->trigger();
        QCOMPARE(minimize.count(), 1);
        QCOMPARE(minimize.takeFirst().at(0).toBool(), true);
        QVERIFY(dock->isExpanded());
    }

    void notMinimizableDockOffersNeitherCollapseNorExpand()
    {
        // A minimizable dock shows one of the two buttons depending on its state; here both must
        // be hidden.
        CustomDockWidget dock;
        dock.setMinimizable(false);
        QVERIFY(!dock.isMinimizable());
        QVERIFY(!buttonShown(dock.titleBar(), CustomTitleBar::CollapseButton));
        QVERIFY(!buttonShown(dock.titleBar(), CustomTitleBar::ExpandButton));
    }

    void areaBarsOfferWhatTheDockAllows()
    {
        MinimizationArea area;
        area.setOrientation(Qt::Vertical);
        CustomDockWidget closable;
        closable.setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
        CustomDockWidget fixed;
        fixed.setFeatures(QDockWidget::DockWidgetMovable);
        area.addDock(&closable);
        area.addDock(&fixed);
        // Adding the same dock again must not make a second entry, so the area still lists 2.
        area.addDock(&closable);
        QCOMPARE(area.minimizedDocks().size(), 2);

        CustomTitleBar* closableBar = area.titleBar(&closable);
        CustomTitleBar* fixedBar = area.titleBar(&fixed);
        QVERIFY(buttonShown(closableBar, CustomTitleBar::ExpandButton));
        QVERIFY(buttonShown(closableBar, CustomTitleBar::CloseButton));
        QVERIFY(buttonShown(closableBar, CustomTitleBar::UndockButton));
        // The area's bar stands for a minimized dock, so it offers expanding even though closable
        // itself was not collapsed.
        QVERIFY(!buttonShown(closableBar, CustomTitleBar::CollapseButton));
        QVERIFY(!buttonShown(closableBar, CustomTitleBar::DockButton));
        QVERIFY(!buttonShown(fixedBar, CustomTitleBar::CloseButton));
        QVERIFY(!buttonShown(fixedBar, CustomTitleBar::UndockButton));

        // The ban overrides the dock's features: closable is floatable, yet its undock button
        // goes.
        area.banUndockAction(true);
        QVERIFY(!buttonShown(closableBar, CustomTitleBar::UndockButton));
        area.banUndockAction(false);
        QVERIFY(buttonShown(closableBar, CustomTitleBar::UndockButton));
        QVERIFY(buttonShown(fixedBar, CustomTitleBar::UndockButton));

        // The expand button of the area's bar asks the dock back.
        QSignalSpy expand(closable.toggleMinimizeAction(), &QAction::triggered);
        // A count of exactly 1 also shows that the repeated addDock() did not connect the button
        // twice.
        closableBar->button(CustomTitleBar::ExpandButton)->click();
        QCOMPARE(expand.count(), 1);
    }

    void emptyAreaTakesNoRoom_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::newRow("bottom area") << Qt::Horizontal;
        QTest::newRow("side area") << Qt::Vertical;
    }

    void emptyAreaTakesNoRoom()
    {
        QFETCH(Qt::Orientation, orientation);
        // Measures across the area: a horizontal one takes room by its height, a vertical one by
        // its width. The length along the other axis is left out of the check.
        const auto thickness = [orientation](const QSize& size) {
            return orientation == Qt::Horizontal ? size.height() : size.width();
        };
        MinimizationArea area;
        area.setOrientation(orientation);
        QCOMPARE(thickness(area.sizeHint()), 0);
        QCOMPARE(thickness(area.minimumSizeHint()), 0);

        CustomDockWidget dock;
        dock.setWindowTitle(QStringLiteral("Validation"));
        area.addDock(&dock);
        // At least, not exactly: the area may add margins of its own around the bar.
        QVERIFY(thickness(area.sizeHint()) >= thickness(area.titleBar(&dock)->sizeHint()));

        area.removeDock(&dock);
        // Removing a dock that is no longer listed must do nothing, and titleBar() then answers
        // null for it.
        area.removeDock(&dock);
        QCOMPARE(area.titleBar(&dock), nullptr);
        QCOMPARE(thickness(area.sizeHint()), 0);
    }

    void marginsKeepRoomAtBothEnds()
    {
        QMainWindow window;
        auto* area = new MinimizationArea(&window);
        area->setOrientation(Qt::Horizontal);
        window.addToolBar(Qt::BottomToolBarArea, area);
        CustomDockWidget dock;
        dock.setWindowTitle(QStringLiteral("DSP"));
        area->addDock(&dock);
        area->setFirstMargin(300);
        area->setLastMargin(120);
        // Of the 900 pixels, 300 and 120 are kept free, which leaves 480 for the bars.
        window.resize(900, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Retried, because the layout may settle after the window is exposed.
        QTRY_VERIFY(area->titleBar(&dock)->geometry().left() >= 300);
        QVERIFY(area->sizeHint().width() >= 300 + 120);
    }

    // Returns the smallest rectangle around the dark pixels of the rendered widget, by uniting
    // one-pixel rectangles. With no dark pixel it stays null, with width and height 0, so the
    // comparisons of proportions below fail instead of passing on a blank label. Qt Test does not
    // run it as a test although it stands among the slots, since it takes an argument and returns
    // a value.
    static QRect inkBounds(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels; unfilled, they could count as ink.
        image.fill(Qt::white);
        widget.render(&image);
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    void verticalLabelReadsDownwardsWithSwappedSizes()
    {
        CustomLabel label;
        label.setText(QStringLiteral("Validation des voies"));
        const QSize horizontal = label.sizeHint();
        QCOMPARE(label.minimumSizeHint().width(), 100);
        label.resize(horizontal);
        const QRect across = inkBounds(label);
        // Text on one line is far wider than high, so the proportions of the ink tell its
        // direction without reading glyphs.
        QVERIFY(across.width() > 2 * across.height());

        label.setOrientation(Qt::Vertical);
        QCOMPARE(label.sizeHint(), horizontal.transposed());
        // The qualified call gets QLabel's own hint, so the vertical minimum is compared with that
        // hint turned, not with the 100 pixels checked above.
        QCOMPARE(label.minimumSizeHint(), label.QLabel::minimumSizeHint().transposed());
        label.resize(label.sizeHint());
        const QRect down = inkBounds(label);
        QVERIFY(down.height() > 2 * down.width());
        // The ink must begin in the left half: in a label 20 wide the first dark column may be 10
        // at most.
        QVERIFY(down.left() < label.width() / 2 + 1);
    }
};

HALVOREN_TEST_MAIN(TestDocks)
#include "tst_docks.moc"
