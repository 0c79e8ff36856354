#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"
#include "Screenshots.h"
#include "StationFile.h"

#include "actions/ActionManager.h"
#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "io/ImportFileNode.h"
#include "mainwindow/MainWindow.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"
#include "widgets/WorkingWidget.h"
#include "widgets/docks/CustomDockWidget.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

#include <qwt_legend.h>
#include <qwt_legend_label.h>

// Day files of one name copied from two disks, compared side by side on a real X server:
// their channels bear one complete name, so the selection dock's file rows, the plots' titles
// and the spectral legend all name the folder each file came from, and the legend lists the
// curves in the order of the plots. The window's picture is left in <build>/screenshots/samenamefiles.png for review.
class TestScenarioSameNameFilesXvfb : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void plotsAndSpectraNameTheirFolder();
};

namespace {

QString plainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// The text the tree's delegate draws on each top-level row shown.
QStringList shownRows(const QTreeWidget* tree)
{
    struct Drawn : QStyledItemDelegate
    {
        using QStyledItemDelegate::initStyleOption;
    };
    QStringList rows;
    const auto* delegate = qobject_cast<const QStyledItemDelegate*>(tree->itemDelegate());
    for (int row = 0; delegate && row < tree->topLevelItemCount(); ++row) {
        if (tree->topLevelItem(row)->isHidden())
            continue;
        QStyleOptionViewItem option;
        (delegate->*(&Drawn::initStyleOption))(&option, tree->model()->index(row, 0));
        rows << option.text;
    }
    return rows;
}

QStringList legendLines(const DSPWidget* spectra)
{
    QStringList lines;
    const auto* legend = spectra->findChild<QwtLegend*>(QStringLiteral("legend"));
    QLayout* layout = legend ? legend->contentsWidget()->layout() : nullptr;
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (auto* label = qobject_cast<QwtLegendLabel*>(layout->itemAt(i)->widget()))
            lines << label->data().title().text();
    }
    return lines;
}

} // namespace

void TestScenarioSameNameFilesXvfb::plotsAndSpectraNameTheirFolder()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    startWindow();
    MainWindow* window = m_program->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* dock = child<CustomDockWidget>(window, "dspDockWidget");
    QVERIFY(dock);
    if (!dock->isVisible())
        dock->toggleShowAction()->trigger();
    auto* spectra = qobject_cast<DSPWidget*>(dock->widget());
    QVERIFY(spectra);
    // Windows of half the file: the record's hundred samples give a spectrum.
    spectra->setSpectrumSettings(50.0, 50.0, false);

    const QStringList disks{QStringLiteral("disk-a"), QStringLiteral("disk-b")};
    for (const QString& disk : disks) {
        const QString path = folder(QStringLiteral("copies/") + disk) + QStringLiteral("/XX.TST.00.2026.349.mseed");
        // Rates of their own: the spectra stand apart on the picture.
        QVERIFY(StationFile::write(path, {QStringLiteral("BDF"), QStringLiteral("HDF")}, 1765792800000000LL,
                                   20.0 + 10.0 * disks.indexOf(disk)));
        m_prompter->answerFile(path);
        commands()->openFileAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), disks.indexOf(disk) + 1,
                                  20000);
    }
    // The dock's rows name the folders as the plots do; its search box, reached by the
    // keyboard, still filters on the stations' names.
    const QString name = QStringLiteral("XX.TST.00.2026.349.mseed");
    const QStringList rows{disks.at(0) + QLatin1Char('/') + name, disks.at(1) + QLatin1Char('/') + name};
    auto* fileRows = child<QTreeWidget>(window, "importedTreeWidget");
    auto* search = child<QLineEdit>(window, "importSearchBoxlineEdit");
    QVERIFY(fileRows && search);
    QCOMPARE(shownRows(fileRows), rows);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("tst"));
    QCOMPARE(shownRows(fileRows), rows);
    QTest::keyClicks(search, QStringLiteral("x"));
    QCOMPARE(shownRows(fileRows), QStringList());
    QTest::keyClick(search, Qt::Key_Backspace);
    QCOMPARE(shownRows(fileRows), rows);
    search->clear();

    // The second disk's file ticked first: the plots stand in the order of the ticks.
    const QList<SelectionTreeWidgetItem*> roots = dataManager()->getImportAvailableNodesItemsRoot();
    auto* view = window->findChild<VisualizationWidget*>();
    QVERIFY(view);
    for (SelectionTreeWidgetItem* root : roots)
        root->setCheckState(0, Qt::Unchecked);
    QTRY_COMPARE_WITH_TIMEOUT(view->plotWidgets().size(), 0, 20000);
    roots.at(1)->setCheckState(0, Qt::Checked);
    QTRY_COMPARE_WITH_TIMEOUT(view->plotWidgets().size(), 2, 20000);
    roots.at(0)->setCheckState(0, Qt::Checked);
    QTRY_COMPARE_WITH_TIMEOUT(view->plotWidgets().size(), 4, 20000);
    for (const VisualizationPlotWidget* plot : view->plotWidgets())
        QTRY_VERIFY_WITH_TIMEOUT(dataManager()->getData(plot->getNodeId())->pointsCount() > 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(legendLines(spectra).size(), 4, 20000);
    for (const VisualizationPlotWidget* plot : view->plotWidgets()) {
        const QSharedPointer<DSPCurve> curve = spectra->curve(plot->getNodeId());
        QVERIFY(curve);
        QTRY_VERIFY_WITH_TIMEOUT(!curve->isComputingDSP() && !curve->needRecompute(), 20000);
    }
    QCoreApplication::sendPostedEvents();

    // Plot by plot, top to bottom: its title names the folder of its file, and the legend's
    // line of the same rank is its spectrum's, which names the same folder.
    QStringList told;
    const QStringList legend = legendLines(spectra);
    const QList<VisualizationPlotWidget*> plots = view->plotWidgets();
    for (int i = 0; i < plots.size(); ++i) {
        const QString title = plainText(plots.at(i)->titleLabel()->text());
        const QString line = legend.value(i);
        told << title.simplified() + QStringLiteral(" | ") + line;
        const auto file = dataManager()
                              ->getNodesToVisualizes(IDataSourceNode::DATA)
                              .value(plots.at(i)->getNodeId())
                              .dynamicCast<ImportFileNode>();
        QVERIFY(file);
        const QString disk = QFileInfo(QFileInfo(file->getCompleteFileName()).absolutePath()).fileName();
        QVERIFY2(line == spectra->curve(plots.at(i)->getNodeId())->title(), qPrintable(told.join(QLatin1Char('\n'))));
        QVERIFY2(line.startsWith(disk + QLatin1Char('/')) && title.startsWith(disk + QLatin1Char('/')),
                 qPrintable(told.join(QLatin1Char('\n'))));
    }
    // The second disk's plots first, as ticked.
    QVERIFY2(legend.first().startsWith(disks.at(1)) && legend.last().startsWith(disks.at(0)),
             qPrintable(told.join(QLatin1Char('\n'))));

    // Room for the plots' titles above the spectra on the picture.
    window->resizeDocks({dock}, {window->height() / 2}, Qt::Vertical);
    for (VisualizationPlotWidget* plot : plots)
        QTRY_VERIFY_WITH_TIMEOUT(plot->updateDisplayIndicator()->isHidden(), 20000);
    const QImage picture = window->grab().toImage();
    QVERIFY(!Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR), QStringLiteral("samenamefiles"))
                 .isEmpty());
}

HALVOREN_GUI_TEST_MAIN(TestScenarioSameNameFilesXvfb)
#include "tst_scenario_samenamefiles_xvfb.moc"
