#include "HalvorenGuiTest.h"
#include "CaptionOverlap.h"
#include "ProgramFixture.h"
#include "StationFile.h"
#include "TreeItemSearch.h"
#include "TextRecordingDevice.h"

#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "io/ImportDataController.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <algorithm>

#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_map.h>

// Four channels of a miniSEED file in the main window of a 1280×720 screen, under the
// program's usual font and under the large ones an operator with poor eyesight sets: each
// title shows the channel with its network, station and location codes, the file's name
// given up first, and each time axis of ten minutes, an hour or a day shows several labels
// that stand apart.

namespace {

const QString FileName = QStringLiteral("XX.TST.00.2026.349.mseed");
const QStringList Channels{QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO"), QStringLiteral("LDI")};
const qint64 FileStartMs = 1765800000000LL;

QStringList titleLines(const QLabel* title)
{
    return QTextDocumentFragment::fromHtml(title->text())
        .toPlainText()
        .replace(QChar::LineSeparator, QLatin1Char('\n'))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The labels one drawing of the plot's time axis writes, in the order of its ticks.
QStringList drawnTimeLabels(QwtPlot* plot)
{
    TextRecordingDevice device;
    QPainter painter(&device);
    painter.setFont(plot->axisFont(QwtPlot::xBottom));
    plot->axisScaleDraw(QwtPlot::xBottom)->draw(&painter, plot->palette());
    painter.end();
    return device.texts();
}

} // namespace

class TestPlotsUnderLargeFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void titlesShowTheChannelWithItsCodes_data();
    void titlesShowTheChannelWithItsCodes();
    void timeAxesShowSeveralLabelsApart_data();
    void timeAxesShowSeveralLabelsApart();
    void titlesLeaveTheExpandBoxClear_data();
    void titlesLeaveTheExpandBoxClear();

private:
    // The main window under that font (0: the program's own) showing the file's channels.
    QList<VisualizationPlotWidget*> plotsUnder(int pointSize);

    QScopedPointer<ProgramFixture> m_program;
    QTemporaryDir m_folder;
    QString m_path;
    QFont m_programFont;
    int m_pointSize = -1;
    int m_imports = 0;
    QList<SelectionTreeWidgetItem*> m_checked;
};

void TestPlotsUnderLargeFonts::initTestCase()
{
    m_program.reset(new ProgramFixture);
    m_programFont = QApplication::font();
    m_path = m_folder.filePath(FileName);
    QVERIFY(StationFile::write(m_path, Channels, FileStartMs * 1000));
}

void TestPlotsUnderLargeFonts::cleanupTestCase()
{
    m_program->closeWindow();
    QApplication::setFont(m_programFont);
    // The application's own workers run on until it quits.
    QCoreApplication::sendPostedEvents();
    m_program.reset();
}

QList<VisualizationPlotWidget*> TestPlotsUnderLargeFonts::plotsUnder(int pointSize)
{
    if (pointSize == m_pointSize)
        return m_program->window()->findChild<VisualizationWidget*>()->plotWidgets();
    for (SelectionTreeWidgetItem* item : qAsConst(m_checked))
        item->setCheckState(0, Qt::Unchecked);
    m_checked.clear();
    QFont font = m_programFont;
    if (pointSize > 0)
        font.setPointSize(pointSize);
    QApplication::setFont(font);
    // The operator sets the font, then starts the program.
    MainWindow* window = m_program->startWindow();
    window->setGeometry(QRect(0, 0, 1280, 720));
    auto* view = window->findChild<VisualizationWidget*>();
    if (!view)
        return {};
    const IDataManager* dataManager = DataSourceController::instance()->getDataManager();
    const int roots = dataManager->getImportAvailableNodesItemsRoot().size();
    // A copy of its own: the program opens a file once.
    const QString path = m_folder.filePath(QStringLiteral("%1/").arg(++m_imports) + FileName);
    if (!QDir().mkpath(QFileInfo(path).path()) || !QFile::copy(m_path, path))
        return {};
    m_program->application()->getImportDataController()->loadNodes(path);
    if (!QTest::qWaitFor([&] { return dataManager->getImportAvailableNodesItemsRoot().size() > roots; }, 5000))
        return {};
    QTreeWidgetItem* root = dataManager->getImportAvailableNodesItemsRoot().constLast();
    for (const QString& channel : Channels) {
        SelectionTreeWidgetItem* item = TreeItemSearch::find(root, channel);
        if (!item)
            return {};
        item->setCheckState(0, Qt::Checked);
        m_checked.append(item);
    }
    const auto shown = [view] {
        const QList<VisualizationPlotWidget*> plots = view->plotWidgets();
        return std::count_if(plots.cbegin(), plots.cend(), [](const QWidget* plot) { return plot->isVisible(); });
    };
    if (!QTest::qWaitFor([&] { return shown() == Channels.size(); }, 10000))
        return {};
    m_pointSize = pointSize;
    return view->plotWidgets();
}

void TestPlotsUnderLargeFonts::titlesShowTheChannelWithItsCodes_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("program's font") << 0;
    QTest::newRow("16 pt") << 16;
    QTest::newRow("20 pt") << 20;
}

// A title too long for its box gives up the file's name first: the channel and its codes
// show whole, over several lines if need be; the whole name is in the tool tip and in the
// name a picture is proposed under.
void TestPlotsUnderLargeFonts::titlesShowTheChannelWithItsCodes()
{
    QFETCH(int, pointSize);
    const QList<VisualizationPlotWidget*> plots = plotsUnder(pointSize);
    QCOMPARE(plots.size(), Channels.size());
    QStringList faults;
    for (VisualizationPlotWidget* plot : plots) {
        const QLabel* title = plot->titleLabel();
        // The name's lines, over its unit's.
        QStringList lines = titleLines(title);
        lines.removeLast();
        const QString name = lines.join(QString());
        const QString channel = name.right(3);
        const QString wholeName = FileName + QStringLiteral("/XX/TST/00/") + channel;
        if (!Channels.contains(channel) || !name.endsWith(QStringLiteral("XX/TST/00/") + channel))
            faults << QStringLiteral("\"%1\" shown for %2").arg(name, wholeName);
        if (title->sizeHint().width() > title->width())
            faults << QStringLiteral("\"%1\" cut by %2 px").arg(name).arg(title->sizeHint().width() - title->width());
        if (!title->toolTip().contains(wholeName))
            faults << QStringLiteral("tool tip \"%1\" for %2").arg(title->toolTip(), wholeName);
        const QString pictureTitle = plot->createImage(0, 0, title->width()).text(QStringLiteral("title"));
        if (!pictureTitle.startsWith(wholeName + QLatin1Char('\n')))
            faults << QStringLiteral("picture named \"%1\" for %2").arg(pictureTitle, wholeName);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestPlotsUnderLargeFonts::timeAxesShowSeveralLabelsApart_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("spanSeconds");
    for (int pointSize : {0, 16, 20}) {
        const QByteArray font = pointSize > 0 ? QByteArray::number(pointSize) + " pt" : QByteArray("program's font");
        QTest::newRow(font + ", 10 min") << pointSize << 600;
        QTest::newRow(font + ", 1 h") << pointSize << 3600;
        QTest::newRow(font + ", 1 day") << pointSize << 86400;
    }
}

// Ticks placed from the width their labels take in the axis's font: at least three
// labelled ticks, each label clear of the next.
void TestPlotsUnderLargeFonts::timeAxesShowSeveralLabelsApart()
{
    QFETCH(int, pointSize);
    QFETCH(int, spanSeconds);
    const QList<VisualizationPlotWidget*> plots = plotsUnder(pointSize);
    QCOMPARE(plots.size(), Channels.size());
    // A start off every round time, as a file's first sample falls.
    const double start = double(FileStartMs) + 7300.0;
    QStringList faults;
    for (VisualizationPlotWidget* widget : plots) {
        QwtPlot* plot = widget->plot();
        plot->setAxisScale(QwtPlot::xBottom, start, start + spanSeconds * 1000.0);
        widget->replot();
        const QFontMetricsF metrics(plot->axisFont(QwtPlot::xBottom));
        const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
        const QwtScaleDiv division = plot->axisScaleDiv(QwtPlot::xBottom);
        QList<double> ticks;
        for (double tick : division.ticks(QwtScaleDiv::MajorTick)) {
            if (division.contains(tick))
                ticks << tick;
        }
        const QStringList labels = drawnTimeLabels(plot);
        const QString axis = QStringLiteral("%1 px, labels %2").arg(map.pDist()).arg(labels.join(QStringLiteral(" | ")));
        if (labels.size() != ticks.size()) {
            faults << QStringLiteral("%1 labels for %2 ticks: %3").arg(labels.size()).arg(ticks.size()).arg(axis);
            continue;
        }
        if (labels.size() < 3)
            faults << QStringLiteral("%1 labels: %2").arg(labels.size()).arg(axis);
        // Two neighbours need half of each one's width, and a digit's width between them.
        const double gap = metrics.horizontalAdvance(QLatin1Char('0'));
        for (int index = 1; index < ticks.size(); ++index) {
            const double room = map.transform(ticks.at(index)) - map.transform(ticks.at(index - 1));
            const double needed = (metrics.horizontalAdvance(labels.at(index - 1))
                                   + metrics.horizontalAdvance(labels.at(index)))
                    / 2
                + gap;
            if (room < needed)
                faults << QStringLiteral("labels %1 and %2 %3 px apart, %4 needed: %5")
                              .arg(index - 1)
                              .arg(index)
                              .arg(room)
                              .arg(needed)
                              .arg(axis);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestPlotsUnderLargeFonts::titlesLeaveTheExpandBoxClear_data()
{
    titlesShowTheChannelWithItsCodes_data();
}

// A title broken over several lines takes the height it needs: the row grows rather than
// lay the title over the expand box below it.
void TestPlotsUnderLargeFonts::titlesLeaveTheExpandBoxClear()
{
    QFETCH(int, pointSize);
    const QList<VisualizationPlotWidget*> plots = plotsUnder(pointSize);
    QCOMPARE(plots.size(), Channels.size());
    // The layout places its items at the next turn of the event loop.
    QCoreApplication::processEvents();
    QStringList faults;
    for (VisualizationPlotWidget* plot : plots) {
        const QString fault = CaptionOverlap::describe(plot);
        if (!fault.isEmpty())
            faults << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

HALVOREN_GUI_TEST_MAIN(TestPlotsUnderLargeFonts)
#include "tst_plotsunderlargefonts.moc"
