/*
 * Checks, in one running program shared by the tests, that texts fit their widgets when the
 * desktop font is enlarged. Setup confirms the platform and 144 dpi before starting the program;
 * each test then brings one window, panel or dialog into view, waits for it to settle, compares
 * its measured sizes with what its text needs and saves a picture. Misfits on buttons, page names
 * and plots are gathered into string lists, so a failure names every one found in that check. The
 * VR7 test connects to a simulator and unloads the source when done, before the plot test loads
 * its own file.
 */
#include "CaptionOverlap.h"
#include "EnglishProgram.h"
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "StationFile.h"
#include "TreeItemSearch.h"
#include "Vr7Simulator.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/ConnectionConfigurationPluginDialog.h"
#include "mainwindow/MainWindow.h"
#include "application/HalvorenApplication.h"
#include "qwt/ScrollZoomer.h"
#include "selection/SelectionWidget.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "io/ImportDataController.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocumentFragment>

#include <algorithm>

#include <qwt_plot.h>
#include <qwt_scale_div.h>

// The program on a 1366×768 screen whose desktop asks for large fonts (144 dpi, half as
// large again), in English: the texts of the acquisition panel, the connection dialog, the
// About box and the VR7's page list show whole, the widths that hold them following the
// font; plots name their channels and label their time. The pictures are left in
// <build>/screenshots/largefonts-*.png for review.
class TestLargeFontsXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    // Buttons of the widget that show less than their text asks for.
    static QStringList cutTexts(QWidget* widget)
    {
        // Empty when everything fits, so callers can join the list straight into a failure
        // message. A button 90 px wide whose hint asks for 104 is listed with "90 < 104".
        QStringList cut;
        for (QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
            // Visibility is judged relative to the given widget, so buttons on a hidden page are
            // skipped. A caller must therefore bring a page into view first, or its buttons go
            // unmeasured.
            if (!button->isVisibleTo(widget) || button->text().isEmpty())
                continue;
            if (button->width() < button->sizeHint().width())
                cut << QStringLiteral("%1 \"%2\" %3 < %4")
                           .arg(button->objectName(), button->text())
                           .arg(button->width())
                           .arg(button->sizeHint().width());
        }
        return cut;
    }

    static bool saved(QWidget* widget, const QString& name)
    {
        // The grab renders the widget itself, not the screen. An empty result from the save counts
        // as failure, which makes a missing picture fail the test.
        return !Screenshots::save(widget->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR), name).isEmpty();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // 144 is one and a half times the usual 96 dpi. A failure here stops Qt Test from running
        // the tests below, whose measurements would mean nothing at another scale.
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144.0);
        m_program.reset(startEnglishProgram(TestSources::Vr7Driver));
    }
    // Ends the program once the last test has run instead of leaving it to the test object's
    // destructor.
    void cleanupTestCase() { m_program.reset(); }

    void acquisitionPanelShowsItsChoicesWhole()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The available area must equal the full screen: a desktop panel taking some of it would
        // give the window less room than the test is about.
        QCOMPARE(screen.size(), QSize(1366, 768));
        MainWindow* window = m_program->startWindow();
        window->setGeometry(screen);
        auto* panel = window->findChild<SelectionWidget*>();
        QVERIFY(panel);
        auto* deferred = panel->findChild<QRadioButton*>(QStringLiteral("differedTimeRadioButton"));
        QVERIFY(deferred);
        deferred->click();
        // These parameters must be showing before the buttons are measured, because hidden ones
        // are passed over by cutTexts().
        QTRY_VERIFY(panel->findChild<QWidget*>(QStringLiteral("widgetDifferedParams"))->isVisible());
        // Confirms the English text is in use, since the widths asked for depend on the language.
        QCOMPARE(panel->findChild<QRadioButton*>(QStringLiteral("realTimeRadioButton"))->text(),
                 QStringLiteral("Real time"));
        const QStringList cut = cutTexts(panel);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QVERIFY(saved(window, QStringLiteral("largefonts-mainwindow")));
        QVERIFY(saved(panel, QStringLiteral("largefonts-acquisition")));
    }

    void connectionDialogShowsItsFieldsWhole()
    {
        MainWindow* window = m_program->startWindow();
        // Lives on the stack and is shown without exec(), so the test goes on while it is open and
        // a failed check still destroys it on return.
        ConnectionConfigurationPluginDialog dialog(window);
        dialog.setDriverName(QStringLiteral("VR7 Driver"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* protocol = dialog.findChild<QComboBox*>(QStringLiteral("protocolComboBox"));
        QVERIFY(protocol);
        protocol->setCurrentIndex(protocol->findText(QStringLiteral("TCP/IP")));
        auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("ipAddressLineEdit"));
        QVERIFY(address);
        QTRY_VERIFY(address->isVisible());
        address->setText(QStringLiteral("127.0.0.1"));
        // Showing the address field can raise the dialog's minimum width. Waiting for the dialog
        // to reach it avoids measuring buttons in a layout that is still out of date.
        QTRY_VERIFY(dialog.width() >= dialog.minimumSizeHint().width());
        const QStringList cut = cutTexts(&dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // The field holds its masked text whole: "127.0  .0  .1  ".
        const int text = address->fontMetrics().horizontalAdvance(address->displayText());
        QVERIFY2(address->width() > text, qPrintable(QStringLiteral("%1 <= %2").arg(address->width()).arg(text)));
        QVERIFY(saved(&dialog, QStringLiteral("largefonts-connection")));
    }

    void aboutBoxShowsItsTextWithoutScrolling()
    {
        AboutDialog about(m_program->startWindow());
        about.show();
        // The wait matters for the checks below: a scroll bar in a window not yet shown reports
        // itself invisible, and they would pass without testing anything.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* text = about.findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
        QVERIFY(text);
        QVERIFY(!text->verticalScrollBar()->isVisible());
        QVERIFY(!text->horizontalScrollBar()->isVisible());
        QVERIFY(saved(&about, QStringLiteral("largefonts-about")));
    }

    void vr7PageListShowsItsNamesWhole()
    {
        MainWindow* window = m_program->startWindow();
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        // Must be listening before the connection is made, as its port is passed on, and stays
        // alive until the source is unloaded at the end.
        Vr7Simulator simulator;
        QVERIFY(simulator.listenTcp());
        QVERIFY(TestSources::connectVr7(simulator.tcpPort()));
        QListWidget* pages = nullptr;
        // The lookup is inside the retried expression, so it is repeated until the list exists;
        // the pointer keeps the last result.
        QTRY_VERIFY((pages = window->findChild<QListWidget*>(QStringLiteral("listWidget"))));
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        tabs->setCurrentIndex(tabs->indexOf(tabs->findChild<QWidget*>(QStringLiteral("VR7InternalWidgetScrollArea"))));
        QTRY_VERIFY(pages->isVisible());
        // Every name fits its cell, wrapped between its words, under its icon.
        const int icon = pages->style()->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, pages);
        QStringList cut;
        for (int row = 0; row < pages->count(); ++row) {
            const QString name = pages->item(row)->text();
            const QRect cell = pages->visualItemRect(pages->item(row));
            // The rectangle is as wide as the cell but practically unlimited in height, so the
            // result tells how tall the name becomes once wrapped.
            const QRect text = pages->fontMetrics().boundingRect(QRect(0, 0, cell.width(), 0xffff),
                                                                 Qt::AlignHCenter | Qt::TextWordWrap, name);
            // Wrapping breaks only between words, so a single word wider than the cell would spill
            // sideways without adding height. Each word is therefore measured alone: 130 px in a
            // 120 px cell counts as cut.
            bool wordCut = false;
            for (const QString& word : name.split(QRegularExpression(QStringLiteral("\\s")), Qt::SkipEmptyParts))
                wordCut = wordCut || pages->fontMetrics().horizontalAdvance(word) > cell.width();
            // Icon and text are stacked, so their heights add up: two lines of 30 px under a 48 px
            // icon need 108 px, and a 100 px cell is reported.
            if (wordCut || text.height() + icon > cell.height())
                cut << name;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QVERIFY(saved(tabs, QStringLiteral("largefonts-vr7pages")));
        ProgramFixture::unloadDataSource();
    }

    // Four channels of a file in the window's view: each title shows its channel with the
    // network, station and location codes, clear of the expand box below it, and a
    // ten-minute time axis several labels.
    void plotsNameTheirChannelsAndLabelTheirTime()
    {
        MainWindow* window = m_program->startWindow();
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("XX.TST.00.2026.349.mseed"));
        const QStringList channels{QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO"),
                                   QStringLiteral("LDI")};
        // A sample every ten seconds: a quarter of an hour of data.
        QVERIFY(StationFile::write(path, channels, 1765800000000000LL, 0.1));
        const IDataManager* dataManager = DataSourceController::instance()->getDataManager();
        m_program->application()->getImportDataController()->loadNodes(path);
        // Waits for the import to produce a root item; the last one in the list is then searched
        // for the four channels.
        QTRY_VERIFY(!dataManager->getImportAvailableNodesItemsRoot().isEmpty());
        QTreeWidgetItem* root = dataManager->getImportAvailableNodesItemsRoot().constLast();
        for (const QString& channel : channels) {
            SelectionTreeWidgetItem* item = TreeItemSearch::find(root, channel);
            QVERIFY2(item, qPrintable(channel));
            // Checking an item puts its channel in the view; the wait below expects one plot for
            // each.
            item->setCheckState(0, Qt::Checked);
        }
        auto* view = window->findChild<VisualizationWidget*>();
        QVERIFY(view);
        QTRY_COMPARE(view->plotWidgets().size(), channels.size());
        // Ten minutes from a time off every round one, zoomed as the operator zooms.
        for (VisualizationPlotWidget* widget : view->plotWidgets()) {
            QTRY_VERIFY(widget->isVisible());
            // The current amplitude range is passed back unchanged, so the zoom alters only the
            // time axis.
            const QwtInterval amplitudes = widget->plot()->axisInterval(QwtPlot::yLeft);
            // Axis values are milliseconds, while the file's start was given in microseconds. The
            // window runs from 7.3 s to 607.3 s after that start, inside the quarter of an hour of
            // data.
            widget->zoomer()->zoom(QRectF(1765800007300.0, amplitudes.minValue(), 600000.0, amplitudes.width()));
        }
        const auto tenMinutes = [view] {
            // Kept in a local so that both iterators below come from the same list; it is fetched
            // anew at each retry.
            const QList<VisualizationPlotWidget*> plots = view->plotWidgets();
            return std::all_of(plots.cbegin(), plots.cend(), [](const VisualizationPlotWidget* widget) {
                return widget->plot()->axisScaleDiv(QwtPlot::xBottom).range() > 500000.0;
            });
        };
        QTRY_VERIFY(tenMinutes());
        QStringList faults;
        for (VisualizationPlotWidget* widget : view->plotWidgets()) {
            // Markup and line breaks are dropped so that the codes are found even where the title
            // is broken between them.
            const QString title = QTextDocumentFragment::fromHtml(widget->titleLabel()->text())
                                      .toPlainText()
                                      .remove(QChar::LineSeparator)
                                      .remove(QLatin1Char('\n'));
            if (!title.contains(QStringLiteral("XX/TST/00/")))
                faults << title;
            const QwtScaleDiv division = widget->plot()->axisScaleDiv(QwtPlot::xBottom);
            const QList<double> ticks = division.ticks(QwtScaleDiv::MajorTick);
            // Only ticks within the visible range count. The file starts on a full hour, so steps
            // of five minutes would put ticks at 5 and 10 minutes only, two labels and a fault;
            // steps of two minutes give five.
            const auto labels = std::count_if(ticks.cbegin(), ticks.cend(),
                                              [&division](double tick) { return division.contains(tick); });
            if (labels < 3)
                faults << QStringLiteral("%1: %2 time labels").arg(title).arg(labels);
            const QString overlap = CaptionOverlap::describe(widget);
            if (!overlap.isEmpty())
                faults << overlap;
            // The picture's caption column holds each of its lines whole, as the picture's own
            // painter measures them: a line as wide as the column was broken in two, its last
            // line cut off.
            widget->completeDisplay();
            const int column = widget->getMinimalPrintableExtraInfoAndTitleGeometry().width();
            QImage picture = widget->createImage(0, 0, column);
            // Metrics are tied to the image because a font sized in points takes its pixels from
            // the device: 12 pt is 24 px at 144 dpi but 16 px at 96 dpi. The screen's metrics
            // could misjudge the picture.
            const QFontMetricsF drawn(QFont(), &picture);
            QStringList lines;
            // Here line breaks are kept, unlike in the title above, since each line has to fit the
            // column by itself.
            for (const QLabel* label : {widget->titleLabel(), widget->extraInfoLabel()})
                lines << QTextDocumentFragment::fromHtml(label->text())
                             .toPlainText()
                             .replace(QChar::LineSeparator, QLatin1Char('\n'))
                             .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& line : qAsConst(lines)) {
                if (drawn.horizontalAdvance(line) >= column)
                    faults << QStringLiteral("%1: \"%2\" %3 px in a column of %4 px")
                                  .arg(title, line)
                                  .arg(drawn.horizontalAdvance(line))
                                  .arg(column);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(saved(window, QStringLiteral("largefonts-plots")));
        // Takes the four channels out of the selection again, so the shared program is not left
        // with them chosen.
        for (const QString& channel : channels)
            TreeItemSearch::find(root, channel)->setCheckState(0, Qt::Unchecked);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below for its
// meta-object code to be compiled.
HALVOREN_GUI_TEST_MAIN(TestLargeFontsXvfb)
#include "tst_largefonts_xvfb.moc"
