/*
 * Writes small miniSEED and Zelvo recordings, opens them in the running program and checks what
 * the window makes of them: curves and notes in the spectral view, titles and tooltips of the
 * time-series plots, tooltips in the tree of files. A case writes its files, has them opened by
 * the open command, the command line or importFile, gets their channels shown, then waits for the
 * views to follow. Files of earlier cases stay open, so the cases that count files first untick
 * what is there, note the number of roots and tick only those that come after.
 */
#include "HalvorenGuiTest.h"
#include "ScenarioFixture.h"

#include "LogCapture.h"
#include "MiniSeedRecordPacker.h"
#include "ProgramFixture.h"

#include "actions/ActionManager.h"
#include "application/ProgramStart.h"
#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "mainwindow/MainWindow.h"
#include "signalfile/SignalFile.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"
#include "widgets/docks/CustomDockWidget.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_textlabel.h>

#include <cmath>

using namespace Halvoren::Core::Log;

// Recordings compared side by side: files opened one after the other with the open command or
// at once on the program's command line, of one unit
// or two, miniSEED and Zelvo, alone or beside a live acquisition. Every channel shown in the
// time-series view whose unit the spectral view shows has its curve there, with its spectrum
// or a note saying why there is none.
class TestScenarioManyFiles : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // each row, so the two names must change together.
    void everyShownChannelHasItsSpectrum_data();
    void everyShownChannelHasItsSpectrum();
    void filesOfOneChannelHaveTitlesOfTheirOwn_data();
    void filesOfOneChannelHaveTitlesOfTheirOwn();
    void filesOfOneNameInTwoFoldersNameTheirFolder();
    void aFileTextChannelIsToldAsText();

private:
    // A file of 100 s at 20 Hz under its own station: "mseed", or "zelvo:<unit>".
    QString writeFile(const QString& kind, int index);
    // Ticks every channel of the files opened after the `earlier` ones.
    void tickImportedFiles(int earlier);
    // Null when the window has no such dock or the dock holds another widget; callers check it
    // before going on.
    DSPWidget* showSpectra();

    // Goes on from case to case and is not reset: station codes F0, F1, F2 and so on must not come
    // back while earlier files are still open.
    int m_filesWritten = 0;
};

namespace {
// Microseconds since 1970. writeFile gives the Zelvo writer the same instant as separate date
// fields, so both have to change together.
const qint64 FileStartUs = 1765792800000000LL; // 2025-12-15T10:00:00 UTC
const int FileSamples = 2000;
const double FileRate = 20.0;

// A sine of 1 + index Hz and amplitude 1000, with a small repeatable ripple of 0 to 12 on it. For
// index 0, sample 5 is a quarter period in: 1000 + (5 * 7919 % 13) = 1010. The index must stay
// below 9, as at 20 Hz a sine of 10 Hz is sampled at its zeros only.
QVector<qint32> fileSamples(int index)
{
    QVector<qint32> samples(FileSamples);
    for (int i = 0; i < FileSamples; ++i)
        samples[i] = qint32(1000.0 * std::sin(2.0 * M_PI * (1.0 + index) * i / FileRate)) + (i * 7919 % 13);
    return samples;
}

// Opening with WriteOnly empties a file already there, so whatever is to follow the samples must
// be appended after this call. False means that the file could not be opened.
bool writeMiniSeed(const QString& path, const QByteArray& station, const QByteArray& channel, int index)
{
    const QVector<qint32> samples = fileSamples(index);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int perRecord = 100;
    // 2000 samples make 20 full records of 100. The record with first = 300 starts 300 / 20 = 15 s
    // into the file, 15000000 microseconds after FileStartUs, and has number 4.
    for (int first = 0; first < FileSamples; first += perRecord) {
        MiniSeedRecordHeader header{"XX", station, "00", channel, FileRate,
                                    FileStartUs + qint64(first * 1e6 / FileRate), first / perRecord + 1};
        file.write(MiniSeedRecordPacker::packIntegers(header, samples.mid(first, perRecord)));
    }
    return true;
}
} // namespace

// Gives the path written, or an empty string on failure. The index only chooses the sine, so that
// files of one case differ in content; any kind other than "mseed" is written as Zelvo.
QString TestScenarioManyFiles::writeFile(const QString& kind, int index)
{
    const QVector<qint32> samples = fileSamples(index);
    // Stations of their own across the cases, whose files stay open.
    const QByteArray station = QByteArray("F") + QByteArray::number(m_filesWritten++);
    if (kind == QLatin1String("mseed")) {
        const QString path = folder(QStringLiteral("files")) + QStringLiteral("/%1.mseed").arg(QString::fromLatin1(station));
        return writeMiniSeed(path, station, "HHZ", index) ? path : QString();
    }
    const QString path = folder(QStringLiteral("files")) + QStringLiteral("/%1.00c").arg(QString::fromLatin1(station));
    const QByteArray name = path.toUtf8();
    // What follows the first colon is the unit: "zelvo:Pa" gives "Pa".
    const QByteArray unit = kind.section(QLatin1Char(':'), 1).toUtf8();
    // The samples are whole numbers of at most 1012 in size, which a float holds exactly.
    QVector<float> values(samples.begin(), samples.end());
    // The writer takes its numbers by address, so each needs a variable of the exact type,
    // constants included. The length of the name goes beside it.
    int nameLength = name.size();
    int year = 2025, month = 12, day = 15, hour = 10, minute = 0, debug = 0, error = 0, count = FileSamples;
    float second = 0.0f, sensitivity = 1.0f, frequency = float(FileRate);
    if (ecrSigElvo(&debug, name.constData(), &nameLength, &year, &month, &day, &hour, &minute, &second, &error,
                   station.constData(), "BDF", unit.constData(), &count, &sensitivity, &frequency, values.data())
        != 0)
        return QString();
    return path;
}

// Counts on new files being added at the end of the list of roots: with 3 files open before the
// case, its own begin at index 3. Called again after each opening, it goes over the case's earlier
// files too.
void TestScenarioManyFiles::tickImportedFiles(int earlier)
{
    const QList<SelectionTreeWidgetItem*> roots = dataManager()->getImportAvailableNodesItemsRoot();
    for (int i = earlier; i < roots.size(); ++i)
        roots.at(i)->setCheckState(0, Qt::Checked);
}

DSPWidget* TestScenarioManyFiles::showSpectra()
{
    auto* dock = child<CustomDockWidget>(m_program->window(), "dspDockWidget");
    if (!dock)
        return nullptr;
    // The action switches the dock over, so it is triggered only when the dock is hidden; a dock
    // left open by an earlier case would otherwise be closed.
    if (!dock->isVisible())
        dock->toggleShowAction()->trigger();
    return qobject_cast<DSPWidget*>(dock->widget());
}

// Each entry of files is a kind for writeFile and makes one file with one channel. The row with
// Pa, V and Pa, for instance, writes sines of 1, 2 and 3 Hz under three stations.
void TestScenarioManyFiles::everyShownChannelHasItsSpectrum_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("atOnce");
    QTest::addColumn<bool>("live");

    const QString mseed = QStringLiteral("mseed");
    const QString pa = QStringLiteral("zelvo:Pa");
    const QString volts = QStringLiteral("zelvo:V");
    QTest::newRow("two miniSEED files one after the other") << QStringList{mseed, mseed} << false << false;
    QTest::newRow("two miniSEED files at once") << QStringList{mseed, mseed} << true << false;
    QTest::newRow("three miniSEED files one after the other") << QStringList{mseed, mseed, mseed} << false << false;
    QTest::newRow("five miniSEED files one after the other")
        << QStringList{mseed, mseed, mseed, mseed, mseed} << false << false;
    QTest::newRow("five miniSEED files at once") << QStringList{mseed, mseed, mseed, mseed, mseed} << true << false;
    QTest::newRow("two Zelvo files one after the other") << QStringList{pa, pa} << false << false;
    QTest::newRow("three Zelvo files of two units at once") << QStringList{pa, volts, pa} << true << false;
    QTest::newRow("five files of two units one after the other")
        << QStringList{mseed, pa, mseed, pa, mseed} << false << false;
    QTest::newRow("five files of two units at once") << QStringList{pa, mseed, mseed, pa, pa} << true << false;
    QTest::newRow("two miniSEED files beside a live acquisition") << QStringList{mseed, mseed} << false << true;
    QTest::newRow("three Zelvo files beside a live acquisition, at once") << QStringList{pa, pa, pa} << true << true;
}

void TestScenarioManyFiles::everyShownChannelHasItsSpectrum()
{
    QFETCH(QStringList, files);
    QFETCH(bool, atOnce);
    QFETCH(bool, live);

    if (live) {
        connectOverTcp();
        selectForAcquisition({QStringLiteral("BDF")});
        commands()->startAcquisitionAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    } else {
        startWindow();
    }
    DSPWidget* spectra = showSpectra();
    QVERIFY(spectra);

    // The files of earlier cases stay open, unticked.
    for (SelectionTreeWidgetItem* root : dataManager()->getImportAvailableNodesItemsRoot())
        root->setCheckState(0, Qt::Unchecked);
    // Taken once the window is there and before any file is opened; the waits below and
    // tickImportedFiles count from it.
    const int earlier = dataManager()->getImportAvailableNodesItemsRoot().size();
    QStringList paths;
    for (int i = 0; i < files.size(); ++i) {
        paths << writeFile(files.at(i), i);
        QVERIFY2(!paths.last().isEmpty(), qPrintable(files.at(i)));
    }
    // At once, all the files are awaited together and ticked in one go. Otherwise each is awaited
    // and ticked before the next is opened, so the views have to take in a new curve beside those
    // already drawn. The first string of the command line stands where the program's own name
    // goes.
    if (atOnce) {
        // Given on the program's command line.
        ProgramStart::openCommandLine(*m_program->window(), QStringList{QStringLiteral("halvoren-gui")} + paths);
        QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), earlier + files.size(),
                                  20000);
        tickImportedFiles(earlier);
    } else {
        for (int i = 0; i < paths.size(); ++i) {
            // The answer has to be ready before the open command asks for a file.
            m_prompter->answerFile(paths.at(i));
            commands()->openFileAction()->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), earlier + i + 1, 20000);
            tickImportedFiles(earlier);
        }
    }

    // Every channel shown, the files' and the live one, with its samples and unit.
    const int shownCount = files.size() + (live ? 1 : 0);
    // An exact count: a channel of an earlier case still ticked would make it too high and the
    // wait would run out. Two files beside the live channel make 3.
    QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getNodesToVisualizes(IDataSourceNode::DATA).size(), shownCount, 20000);
    const QList<NodeIdentifier> shown = dataManager()->getNodesToVisualizes(IDataSourceNode::DATA).keys();
    // The units are read back from the loaded data, once points have come, rather than taken from
    // the kinds written; the live channel has no kind.
    QMap<NodeIdentifier, QString> units;
    for (NodeIdentifier node : shown) {
        const PDataContainer data = dataManager()->getData(node);
        QVERIFY(data);
        QTRY_VERIFY_WITH_TIMEOUT(data->pointsCount() > 0, 20000);
        units.insert(node, data->unit());
    }

    // Each unit offered in turn: its channels' curves are all drawn, with their spectra or a
    // note, and none of another unit's.
    auto* unitList = child<QComboBox>(spectra, "comboBoxAvailableUnits");
    // The set drops duplicates: channels in Pa, V and Pa must give a list of two units, not three.
    const QSet<QString> offered(units.cbegin(), units.cend());
    QTRY_COMPARE_WITH_TIMEOUT(unitList->count(), offered.size(), 10000);
    for (int u = 0; u < unitList->count(); ++u) {
        unitList->setCurrentIndex(u);
        const QString unit = spectra->selectedUnit();
        QVERIFY(offered.contains(unit));
        // The number of shown channels that have this unit, since keys() gives every node stored
        // with the value.
        const int expected = units.keys(unit).size();
        // A curve counts only if it exists, is visible and is attached to this view's plot; a
        // visible curve attached to no plot is not drawn.
        const auto visibleCurves = [&] {
            int visible = 0;
            for (NodeIdentifier node : shown) {
                const QSharedPointer<DSPCurve> curve = spectra->curve(node);
                if (curve && curve->isVisible() && curve->getPlotCurve()->plot() == spectra->plot())
                    ++visible;
            }
            return visible;
        };
        QTRY_COMPARE_WITH_TIMEOUT(visibleCurves(), expected, 10000);
        // The count alone could come out right with the wrong curves, so each channel is checked
        // by its own unit. A visible curve then has to get points or a note; one that stays empty
        // without a word fails.
        for (NodeIdentifier node : shown) {
            const QSharedPointer<DSPCurve> curve = spectra->curve(node);
            QVERIFY2(curve, qPrintable(QString::number(node)));
            QCOMPARE(curve->isVisible(), units.value(node) == unit);
            if (curve->isVisible())
                QTRY_VERIFY2_WITH_TIMEOUT(curve->getPlotCurve()->dataSize() > 0 || !curve->note().isEmpty(),
                                          qPrintable(dataManager()->getCompleteName(node)), 20000);
        }
    }
    if (live)
        commands()->stopAcquisitionAction()->trigger();
}

// No file name serves two rows, because files of earlier rows are still open.
void TestScenarioManyFiles::filesOfOneChannelHaveTitlesOfTheirOwn_data()
{
    QTest::addColumn<QStringList>("names");

    // These names differ only near their end, so titles cut down to the start of the name would be
    // the same.
    QTest::newRow("two day files of one station")
        << QStringList{QStringLiteral("XX.ZTST.00.BDF.2026.349.mseed"), QStringLiteral("XX.ZTST.00.BDF.2026.350.mseed")};
    QTest::newRow("three day files of one station")
        << QStringList{QStringLiteral("XX.ZTST.00.BDF.2026.351.mseed"), QStringLiteral("XX.ZTST.00.BDF.2026.352.mseed"),
                       QStringLiteral("XX.ZTST.00.BDF.2026.353.mseed")};
    // Here the difference is at the start, so titles that keep only the end would be the same.
    // Together the rows rule out shortening from one fixed side.
    QTest::newRow("files named apart at their start")
        << QStringList{QStringLiteral("morning_ZTST_BDF_recording.mseed"), QStringLiteral("evening_ZTST_BDF_recording.mseed")};
}

// Two recordings of one station and channel, compared side by side, are told apart by their
// titles even when the titles' boxes cannot hold the files' whole names.
void TestScenarioManyFiles::filesOfOneChannelHaveTitlesOfTheirOwn()
{
    QFETCH(QStringList, names);

    startWindow();
    for (SelectionTreeWidgetItem* root : dataManager()->getImportAvailableNodesItemsRoot())
        root->setCheckState(0, Qt::Unchecked);
    const int earlier = dataManager()->getImportAvailableNodesItemsRoot().size();
    for (int i = 0; i < names.size(); ++i) {
        const QString path = folder(QStringLiteral("files")) + QLatin1Char('/') + names.at(i);
        QVERIFY(writeMiniSeed(path, "ZTST", "BDF", i));
        m_prompter->answerFile(path);
        commands()->openFileAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), earlier + i + 1, 20000);
        tickImportedFiles(earlier);
    }

    auto* view = m_program->window()->findChild<VisualizationWidget*>();
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->plotWidgets().size(), names.size(), 20000);
    // Delivers the events still queued, such as layout requests, before the titles are read.
    QCoreApplication::sendPostedEvents();
    // The set tells whether titles repeat, as two equal ones leave it a single entry; the list
    // keeps them all for the failure message.
    QSet<QString> titles;
    QStringList shown;
    for (const VisualizationPlotWidget* plot : view->plotWidgets()) {
        const QString title = plot->titleLabel()->text();
        // The box is narrower than the whole name: the title is a shortened one.
        QVERIFY2(!title.contains(names.first()), qPrintable(title));
        titles.insert(title);
        shown << title;
    }
    QVERIFY2(titles.size() == names.size(), qPrintable(shown.join(QLatin1Char('\n'))));
}

// Two files of one name from two folders (a station's day file copied from two disks) hold
// alike names all through; the plot's title and the tree's file say, where the operator
// points, which file each one is.
void TestScenarioManyFiles::filesOfOneNameInTwoFoldersNameTheirFolder()
{
    startWindow();
    for (SelectionTreeWidgetItem* root : dataManager()->getImportAvailableNodesItemsRoot())
        root->setCheckState(0, Qt::Unchecked);
    const int earlier = dataManager()->getImportAvailableNodesItemsRoot().size();
    QStringList paths;
    // The index is the number of paths so far, 0 then 1: the two files share name, station and
    // channel but not their samples.
    for (const QString& disk : {QStringLiteral("disk-a"), QStringLiteral("disk-b")}) {
        const QString path = folder(QStringLiteral("files/") + disk) + QStringLiteral("/XX.ZTWO.00.BDF.2026.349.mseed");
        QVERIFY(writeMiniSeed(path, "ZTWO", "BDF", paths.size()));
        paths << path;
        m_prompter->answerFile(path);
        commands()->openFileAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), earlier + paths.size(),
                                  20000);
        tickImportedFiles(earlier);
    }

    // Only this case's files, in the order they were opened, so that root i goes with path i
    // below.
    const QList<SelectionTreeWidgetItem*> roots = dataManager()->getImportAvailableNodesItemsRoot().mid(earlier);
    QCOMPARE(roots.size(), paths.size());
    for (int i = 0; i < roots.size(); ++i)
        QVERIFY2(roots.at(i)->toolTip(0).contains(QFileInfo(paths.at(i)).canonicalFilePath()),
                 qPrintable(roots.at(i)->toolTip(0)));

    auto* view = m_program->window()->findChild<VisualizationWidget*>();
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->plotWidgets().size(), paths.size(), 20000);
    QCoreApplication::sendPostedEvents();
    QStringList told;
    for (const VisualizationPlotWidget* plot : view->plotWidgets())
        told << plot->titleLabel()->toolTip();
    // Exactly one plot must name each file: none means the folder is not told, two that both plots
    // tell the same one. The order of the plots does not matter. canonicalFilePath is empty for a
    // file that does not exist, so the files must still be on disk.
    for (const QString& path : qAsConst(paths)) {
        const QString file = QFileInfo(path).canonicalFilePath();
        QVERIFY2(told.filter(file).size() == 1, qPrintable(told.join(QStringLiteral(" | "))));
    }
}

// A day file with the device's log channel beside its samples, read to its end: the log's
// records hold text, which the spectral view and the log's plot say, never that samples are
// still to come.
void TestScenarioManyFiles::aFileTextChannelIsToldAsText()
{
    startWindow();
    DSPWidget* spectra = showSpectra();
    QVERIFY(spectra);
    const QString path = folder(QStringLiteral("files")) + QStringLiteral("/XX.ZTXT.00.2026.349.mseed");
    QVERIFY(writeMiniSeed(path, "ZTXT", "BDF", 0));
    {
        // Appended behind the 20 sample records. The three text records have a rate of 0, start 0,
        // 10 and 20 s into the file, and are numbered 100 to 102, clear of the samples' 1 to 20.
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        for (int line = 0; line < 3; ++line) {
            const MiniSeedRecordHeader header{"XX", "ZTXT", "00", "LOG", 0.0, FileStartUs + line * 10000000LL,
                                              100 + line};
            file.write(MiniSeedRecordPacker::packText(
                header, QByteArray("$PVR7LOG,") + QByteArray::number(line) + QByteArray(",OK*00\r\n")));
        }
    }
    // Created before the import, so that warnings logged while the file is read are caught too.
    LogCapture log;
    const QMap<QString, NodeIdentifier> nodes = importFile(path);
    QVERIFY2(nodes.contains(QStringLiteral("LOG")) && nodes.contains(QStringLiteral("BDF")),
             qPrintable(QStringList(nodes.keys()).join(QLatin1Char(' '))));
    QTRY_VERIFY_WITH_TIMEOUT(dataManager()->getData(nodes.value(QStringLiteral("BDF")))->pointsCount() > 0, 20000);
    // The text channel too must have a curve object in the spectral view, though it has no samples
    // to draw.
    QTRY_VERIFY_WITH_TIMEOUT(spectra->curve(nodes.value(QStringLiteral("LOG"))), 10000);

    const QString text = dataManager()->getCompleteName(nodes.value(QStringLiteral("LOG")));
    const QString told = text + QStringLiteral(" : voie de texte, aucun échantillon à tracer");
    // The samples' channel waits for its unit only until its samples are drawn.
    QTRY_VERIFY2_WITH_TIMEOUT(spectra->notes().contains(told)
                                  && spectra->notes().filter(QStringLiteral("pas encore")).isEmpty(),
                              qPrintable(spectra->notes().join(QLatin1Char('\n'))), 10000);
    // The log's plot, an empty frame with no value in its caption, says why on its face;
    // the samples' plot says nothing there.
    auto* view = m_program->window()->findChild<VisualizationWidget*>();
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->plotWidgets().size(), 2, 20000);
    for (const VisualizationPlotWidget* plot : view->plotWidgets()) {
        // Hides the outer text, the channel's name: from here on it says whether this plot is the
        // log's.
        const bool text = plot->getNodeId() == nodes.value(QStringLiteral("LOG"));
        // Gathers the text labels drawn on the plot. simplified() turns line breaks into spaces,
        // so a message wrapped over several lines still matches; the cast holds because itemList
        // returns items of that type only.
        const auto face = [plot] {
            QStringList notes;
            for (const QwtPlotItem* item : plot->plot()->itemList(QwtPlotItem::Rtti_PlotTextLabel))
                notes << static_cast<const QwtPlotTextLabel*>(item)->text().text().simplified();
            return notes.join(QLatin1Char('\n'));
        };
        // Works both ways: the log's plot must come to show the message, and the samples' plot
        // must not have it. The check after it asks more of the samples' plot, which must have no
        // label text at all.
        QTRY_VERIFY2_WITH_TIMEOUT(face().contains(QStringLiteral("Voie de texte, aucun échantillon à tracer")) == text,
                                  qPrintable(face()), 10000);
        QVERIFY2(text || face().isEmpty(), qPrintable(face()));
    }
    // The text is no sample refused: nothing for the dock's errors.
    QVERIFY2(log.linesFrom(LogLevels::Warn).isEmpty(), qPrintable(log.linesFrom(LogLevels::Warn)));
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included at
// its end for the program to link.
HALVOREN_GUI_TEST_MAIN(TestScenarioManyFiles)
#include "tst_scenario_manyfiles.moc"
