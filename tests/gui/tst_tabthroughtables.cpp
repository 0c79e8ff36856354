/*
 * Puts the keyboard focus in one item view at a time and presses Tab, then Backtab, until the
 * focus is outside it. The data rows name the views; showTable() turns a name into a visible
 * widget, taken from the main window or from a dialog kept in m_dialog, and activates its window.
 * The test then focuses the view itself or an editor opened in one of its cells and counts the
 * presses. Leaving must take a bounded number of them and end on a widget of the same window.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "application/HalvorenApplication.h"
#include "calibration/ExecuteCalibrationDialog.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationSelectionDialog.h"
#include "validation/ValidationWidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>

// Every table, tree and list of the program and of the VR7's pages, with the controls in its
// cells and the editors it opens: Tab walks them and leaves, forwards and backwards, to the
// controls around it, as everywhere else in the window.
class TestTabThroughTables : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void tabLeavesEveryTable_data();
    void tabLeavesEveryTable();

private:
    // The table named by `where`, brought before the operator in its window.
    QAbstractItemView* showTable(const QString& where);
    // Brings the control's dock to the front and its pages up, as the operator would.
    static void bringForward(QWidget* control);

    // The dialog that holds the table, or null for a table of the main window. showTable() reads
    // it to decide which window to show and activate.
    QScopedPointer<QWidget> m_dialog;
};

void TestTabThroughTables::bringForward(QWidget* control)
{
    // Climbs from the control to its window. At each step `inner` is the direct child of `holder`,
    // so when the holder is a stack, `inner` is the page to select.
    for (QWidget* inner = control; inner && inner->parentWidget(); inner = inner->parentWidget()) {
        QWidget* holder = inner->parentWidget();
        if (auto* pages = qobject_cast<QStackedWidget*>(holder)) {
            // A QTabWidget keeps its pages in an inner QStackedWidget, so the stack's parent tells
            // the two cases apart. Going through the tab widget keeps its tab bar in step with the
            // page shown.
            if (auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget()))
                tabs->setCurrentWidget(inner);
            else
                pages->setCurrentWidget(inner);
            // The device's pages are chosen in their list.
            if (auto* list = pages->parentWidget()->findChild<QListWidget*>(QStringLiteral("listWidget"),
                                                                            Qt::FindDirectChildrenOnly))
                list->setCurrentRow(pages->indexOf(inner));
        }
        if (auto* dock = qobject_cast<QDockWidget*>(holder)) {
            dock->show();
            dock->raise();
        }
    }
}

QAbstractItemView* TestTabThroughTables::showTable(const QString& where)
{
    MainWindow* window = m_program->window();
    // A null holder gives a null table, so a dock or page that was not found ends as the test's
    // failed QVERIFY and not as a crash here.
    const auto named = [](QWidget* holder, const char* name) {
        return holder ? holder->findChild<QAbstractItemView*>(QString::fromLatin1(name)) : nullptr;
    };
    const QStringList calibrations{QStringLiteral("Bruit capteur bouché"), QStringLiteral("Sinus"),
                                   QStringLiteral("MLS")};
    QAbstractItemView* table = nullptr;
    if (where == QLatin1String("connection log"))
        table = named(window, "tableViewLog");
    else if (where == QLatin1String("imported files"))
        table = named(window, "importedTreeWidget");
    else if (where == QLatin1String("saved validations"))
        table = named(window, "saveTreeWidget");
    else if (where == QLatin1String("health states"))
        table = named(window->findChild<QDockWidget*>(QStringLiteral("healthStateDockWidget")), "treeWidget");
    else if (where == QLatin1String("device page list"))
        table = named(page("VR7InternalWidget"), "listWidget");
    else if (where == QLatin1String("device configuration"))
        table = named(page("VR7InternalConfigurationWidget"), "tableWidget");
    else if (where == QLatin1String("device memory"))
        table = named(page("VR7MemoryWidget"), "treeWidget");
    else if (where == QLatin1String("validation selection")) {
        m_dialog.reset(new ValidationSelectionDialog);
        table = named(m_dialog.data(), "validationTreeWidget");
    } else {
        // The calibration follows the colon: "validation: Sinus" gives " Sinus", trimmed to
        // "Sinus".
        const QString calibration = where.section(QLatin1Char(':'), 1).trimmed();
        QWidget* holder = nullptr;
        // "validation selection" was taken by its own branch above, so this prefix now matches
        // just the rows of the form "validation: ...".
        if (where.startsWith(QLatin1String("validation"))) {
            auto* validation = window->findChild<ValidationWidget*>();
            bringForward(validation);
            chooseCalibration(validation, calibration, {});
            holder = validation;
        } else {
            auto* dialog = new ExecuteCalibrationDialog;
            m_dialog.reset(dialog);
            dialog->setCalibrationManager(m_program->application()->getCalibrationManager());
            dialog->findChild<QComboBox*>(QStringLiteral("calibrationComboBox"))->setCurrentText(calibration);
            // Objects given to deleteLater() would otherwise live until control returns to the
            // event loop. Deleting them now keeps the search below from picking a table that is
            // about to vanish.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            holder = dialog;
        }
        // The editor of the former choice goes, the new one comes, once the event loop ran.
        QTest::qWaitFor([holder, &table] {
            // Header views are item views too, hence the cast that skips them. isVisibleTo() works
            // although the dialog is not shown yet. There is no break: with several filled tables,
            // the last one found wins.
            for (QAbstractItemView* candidate : holder->findChildren<QAbstractItemView*>())
                if (!qobject_cast<QHeaderView*>(candidate) && candidate->isVisibleTo(holder) && candidate->model()
                    && candidate->model()->rowCount() > 0)
                    table = candidate;
            return table != nullptr;
        }, 5000);
    }
    // Reached with null when a name was not found or when no filled table appeared within the five
    // seconds.
    if (!table)
        return nullptr;
    bringForward(table);
    QWidget* shown = m_dialog ? m_dialog.data() : static_cast<QWidget*>(window);
    shown->show();
    // QApplication::focusWidget() reports a widget of the active window, so the key presses mean
    // nothing until this window is active.
    QApplication::setActiveWindow(shown);
    if (!QTest::qWaitForWindowActive(shown))
        return nullptr;
    return table;
}

void TestTabThroughTables::tabLeavesEveryTable_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("fromAnEditor");
    // The saved validations' tree is the imported files' kind, shown only once a validation was saved.
    for (const char* where : {"connection log", "imported files", "health states",
                              "device page list", "device configuration", "device memory", "validation selection"})
        QTest::newRow(where) << where << false;
    for (const char* where : {"validation: Bruit capteur bouché", "validation: Sinus", "validation: MLS",
                              "calibration dialog: Bruit capteur bouché", "calibration dialog: Sinus",
                              "calibration dialog: MLS"}) {
        // Each of these six names gives two rows, one starting on the view and one in a cell's
        // editor. With the seven above, that makes 19 rows.
        QTest::newRow(where) << where << false;
        QTest::addRow("%s, from an open editor", where) << where << true;
    }
}

void TestTabThroughTables::tabLeavesEveryTable()
{
    QFETCH(QString, where);
    QFETCH(bool, fromAnEditor);
    connectOverTcp();
    QAbstractItemView* table = showTable(where);
    QVERIFY(table);
    QVERIFY(table->isVisible());
    // Counts the stops Tab may make: one for the view itself, plus one for each visible descendant
    // that accepts Tab focus, such as a combo box in a cell.
    int controls = 1;
    for (QWidget* control : table->findChildren<QWidget*>())
        controls += (control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(table) ? 1 : 0;

    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        // Editors and cell widgets are descendants of the view, so focus on one of them still
        // counts as being in the table.
        const auto inTable = [table] {
            QWidget* focus = QApplication::focusWidget();
            return focus && (focus == table || table->isAncestorOf(focus));
        };
        const auto focusName = [] {
            QWidget* focus = QApplication::focusWidget();
            return focus ? QStringLiteral("%1 %2").arg(focus->metaObject()->className(), focus->objectName())
                         : QStringLiteral("nothing");
        };
        // Given again until it stays: the window's activation, coming late, puts the focus
        // back where the window had it.
        const auto focusTheTable = [table, fromAnEditor, &inTable] {
            if (fromAnEditor) {
                // Row 0, column 1 is the cell edited. indexWidget() also returns an open editor,
                // so a retry focuses the existing one instead of opening it again.
                const QModelIndex value = table->model()->index(0, 1);
                if (!table->indexWidget(value)) {
                    table->setCurrentIndex(value);
                    table->setFocus(Qt::OtherFocusReason);
                    table->edit(value);
                }
                if (QWidget* editor = table->indexWidget(value))
                    editor->setFocus(Qt::TabFocusReason);
            } else {
                table->setFocus(Qt::TabFocusReason);
            }
            // Lets a pending activation move the focus before the check, so that a focus about to
            // be lost is not taken for a stable one.
            QCoreApplication::processEvents();
            return inTable() && (!fromAnEditor || table->indexWidget(table->model()->index(0, 1)));
        };
        // Fails at once on a cell that cannot be edited, where the wait below would spend its five
        // seconds for nothing.
        QVERIFY(!fromAnEditor || (table->model()->index(0, 1).flags() & Qt::ItemIsEditable));
        QVERIFY2(QTest::qWaitFor(focusTheTable, 5000), qPrintable(focusName()));
        // A table's editor walks its cells' editors, each once; the table's controls, once each.
        const int bound = fromAnEditor ? 2 * table->model()->rowCount() * table->model()->columnCount() + 2
                                       : controls + 1;
        // The bound turns a focus trap into a failure instead of an endless loop. From an editor,
        // 4 rows by 3 columns allow 2 * 4 * 3 + 2 = 26 presses; otherwise a view with two
        // focusable controls counts 3 and allows 4.
        int presses = 0;
        while (inTable() && presses < bound) {
            // The key goes to whatever has the focus now, since each press may have moved it to
            // another cell's control.
            QTest::keyClick(QApplication::focusWidget(), key);
            ++presses;
        }
        QVERIFY2(!inTable(), qPrintable(QStringLiteral("%1 presses, still on %2").arg(presses).arg(focusName())));
        // Losing the focus altogether, or to another window, is a failure too: it has to land on a
        // neighbour of the table.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && focus->window() == table->window());
    }
    // Leaves the pointer null for the next row; a dialog kept here would be activated in place of
    // the main window.
    m_dialog.reset();
}

HALVOREN_GUI_TEST_MAIN(TestTabThroughTables)
#include "tst_tabthroughtables.moc"
