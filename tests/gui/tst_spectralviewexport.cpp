/*
 * Checks the images a spectral view produces: drawn directly, saved to a file, printed to PDF and
 * copied to the clipboard. Tests put samples into the fixture's data manager when they need
 * curves, then call the view or click one of its tool buttons, found by object name. Answers for
 * the dialogs are given to a ScriptedPrompter before the click that opens them. After an export
 * that is expected to write or fail, the test waits for the view's work to end before it looks at
 * the file or the log. Functions ending in _data supply the rows for the test of the same name.
 */
#include "OwnedWorkEnd.h"
#include "BusyPool.h"
#include "DiskSituation.h"
#include "FailingDisk.h"
#include "LogCapture.h"
#include "ScriptedPrompter.h"
#include "SpectralViewFixture.h"
#include "TestSetup.h"

#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"

#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolButton>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <limits>

using namespace Halvoren::Core::Log;

// The spectral view's image: its layout, its export to a file (by suffix, on every disk, a
// write that fails keeping the former file), printing and the clipboard.
class TestSpectralViewExport : public QObject, public SpectralViewFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each data row too, so no row sees the view,
    // answers or files of the row before.
    void init() { start(); }
    void cleanup() { stop(); }

    void imageLayout();
    void imageHoldsTheSpectraNotComputedYet();
    void spanPictureSaysWhatItCoversAndHow_data();
    void spanPictureSaysWhatItCoversAndHow();
    void exportBySuffix_data();
    void exportBySuffix();
    void exportThatCannotBeWrittenKeepsTheFormerImage_data();
    void exportThatCannotBeWrittenKeepsTheFormerImage();
    void exportOnEveryDisk_data();
    void exportOnEveryDisk();
    void printAndCopyTheViewsImage();
};

void TestSpectralViewExport::initTestCase()
{
    // Qt needs the type registered under this exact name to carry it through a queued connection.
    qRegisterMetaType<QList<NodeIdentifier>>("QList<NodeIdentifier>");
}

void TestSpectralViewExport::imageLayout()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    // The legend's width is taken from the live widget because the plot's left edge in the image
    // depends on it.
    const int legendWidth = m_view->findChild<QwtLegend*>(QStringLiteral("legend"))->width();
    QVERIFY(legendWidth > 0);
    const QImage image = m_view->createImage(800, 500);
    QCOMPARE(image.size(), QSize(800, 500));
    const QRgb window = m_view->palette().color(QPalette::Window).rgb();
    // Margins: 10 px at the top, left and bottom, 20 px at the right of the plot.
    QCOMPARE(image.pixel(5, 250), window);
    QCOMPARE(image.pixel(400, 5), window);
    QCOMPARE(image.pixel(400, 495), window);
    // The right margin covers x = 780 to 799, so 790 lies in its middle.
    QCOMPARE(image.pixel(790, 250), window);
    // The plot fills (L + 10, 10) to (790 − 10 − … ): its white canvas lies in the middle.
    const QImage plotArea = image.copy(legendWidth + 10, 10, 800 - legendWidth - 30, 480);
    // One pixel in four is read in each direction, about a sixteenth of the area.
    int white = 0;
    for (int y = 0; y < plotArea.height(); y += 4)
        for (int x = 0; x < plotArea.width(); x += 4)
            white += plotArea.pixel(x, y) == qRgb(255, 255, 255);
    // The division by 16 matches the sampling, and the one by 3 asks for a third of the samples to
    // be white. With a legend 100 px wide the area is 670 × 480, 20160 pixels are read and more
    // than 6700 must be white.
    QVERIFY(white > plotArea.width() * plotArea.height() / 16 / 3);
    // The IDsp image takes the view's own size.
    QCOMPARE(m_view->createImage().size(), m_view->size());
}

void TestSpectralViewExport::imageHoldsTheSpectraNotComputedYet()
{
    // The operator exports the spectra before their worker could compute them.
    BusyPool pool(8);
    addNode(1, QStringLiteral("Pa"));
    m_manager->select();
    for (NodeIdentifier id : m_controller->getVisualizedNodeIds())
        emit m_manager->dataChanged(id);
    QVERIFY(m_view->curve(1));
    // Computing but still empty: this pair of checks proves that the spectrum is pending when the
    // image is asked for. Without it the test could pass on a spectrum the worker had already
    // delivered.
    QTRY_VERIFY_WITH_TIMEOUT(m_view->curve(1)->isComputingDSP(), 5000);
    QCOMPARE(m_view->curve(1)->getPlotCurve()->dataSize(), size_t(0));
    const QImage early = m_view->createImage(800, 500);
    // The curve was empty just before createImage(), and the pool is still held, so drawing the
    // image is what filled it.
    QVERIFY(m_view->curve(1)->getPlotCurve()->dataSize() > 0);

    // The same picture as once the worker has computed them.
    pool.release();
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->curve(1)->isComputingDSP() && !m_view->isBusyIndicatorShown(), 10000);
    // The comparison is exact, pixel for pixel, so the early image must not differ even by a busy
    // indicator or a scale.
    QCOMPARE(early, m_view->createImage(800, 500));
}

void TestSpectralViewExport::spanPictureSaysWhatItCoversAndHow_data()
{
    QTest::addColumn<QVector<double>>("samples");
    QTest::addColumn<QString>("note");
    QVector<double> dead(2000, 0.0);
    QVector<double> nonFinite = signal(2000, 20.0, 2.0);
    // NaN falls at samples 50, 162, 274 and so on up to 1954, so any 112 samples in a row hold
    // one. A 10 s window at 20 Hz takes 200 samples and cannot avoid them.
    for (int i = 50; i < nonFinite.size(); i += 112)
        nonFinite[i] = std::numeric_limits<double>::quiet_NaN();
    // An empty note means that a spectrum is expected, so the picture carries the settings line
    // alone.
    QTest::newRow("measured") << signal(2000, 20.0, 2.0) << QString();
    QTest::newRow("dead input") << dead << QStringLiteral("le signal est nul sur toute la plage affichée");
    QTest::newRow("NaN in every record") << nonFinite << QStringLiteral("valeurs non finies");
}

// A validation's spectrum picture: what no spectrum could be drawn for, and the settings its
// spectra were computed with, which the dock may have changed since, are written on it.
void TestSpectralViewExport::spanPictureSaysWhatItCoversAndHow()
{
    QFETCH(QVector<double>, samples);
    QFETCH(QString, note);
    m_manager->addNode(1, VisualizationTestDataManager::File);
    m_manager->addSamples(1, T0, 20.0, samples);
    // The 2000 samples at 20 Hz last 100 s, so a 10 s window is the 10 % of the points that the
    // settings line must state.
    m_view->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxWindowDuration"))->setValue(10.0);
    const QList<SpanChannel> channels{{1, QStringLiteral("VR7/XX/STA_00/BDF"), m_manager->getData(1)}};
    const QImage picture = m_view->createSpanImage(channels, T0, T0 + 100000.0, 0.0);
    // The remarks are also kept as text in the image, under the key "Comment", one per line with
    // the settings last. This lets the test read them without recognising drawn letters.
    const QStringList words = picture.text(QStringLiteral("Comment")).split(QLatin1Char('\n'));
    QCOMPARE(words.last(),
             QStringLiteral("Fenêtre de 10 % des points (10 s), recouvrement de 50 %, lissage par fraction d'octave : non"));
    if (note.isEmpty()) {
        QCOMPARE(words.size(), 1);
        return;
    }
    QCOMPARE(words.size(), 2);
    QVERIFY2(words.first().startsWith(QStringLiteral("VR7/XX/STA_00/BDF : pas de spectre, ")), qPrintable(words.first()));
    QVERIFY2(words.first().contains(note), qPrintable(words.first()));
}

void TestSpectralViewExport::exportBySuffix_data()
{
    // As the time-series view's export: the suffix chooses the format, and a name without
    // an image suffix gets the chosen filter's, PNG by default.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "spectre.png" << "spectre.png" << QByteArray("png");
    // The expected format is the name QImageReader gives, which is "jpeg" even for the suffix jpg.
    QTest::newRow("jpg") << "spectre.jpg" << "spectre.jpg" << QByteArray("jpeg");
    QTest::newRow("no suffix") << "spectre" << "spectre.png" << QByteArray("png");
    // The unknown suffix is kept as part of the name and .png is added after it, rather than
    // replacing it.
    QTest::newRow("unknown suffix") << "spectre.v2" << "spectre.v2.png" << QByteArray("png");
}

void TestSpectralViewExport::exportBySuffix()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    ScriptedPrompter prompter;
    prompter.answerFile(m_folder->filePath(answer));
    m_view->findChild<QToolButton*>(QStringLiteral("toolButtonSaveAsImage"))->click();
    QVERIFY(OwnedWorkEnd::wait(m_view));
    const QString file = m_folder->filePath(written);
    QImageReader reader(file);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), m_view->size());
    // The size check comes before first(), which must not be called on an empty list.
    const QList<ScriptedPrompter::Prompt> asked = prompter.prompts(ScriptedPrompter::Kind::SaveFile);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Export de la visualisation"));
    QCOMPARE(asked.first().filter, QStringLiteral("Image png(*.png);;Image jpg (*.jpg)"));

    // A cancelled chooser writes nothing.
    QFile::remove(file);
    m_view->findChild<QToolButton*>(QStringLiteral("toolButtonSaveAsImage"))->click();
    QVERIFY(!QFile::exists(file));
}

void TestSpectralViewExport::exportThatCannotBeWrittenKeepsTheFormerImage_data()
{
    // Told as the time-series view's export is, in the program's language.
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("cause");
    QTest::newRow("disk filling during the write") << "fills" << "taille de fichier maximale atteinte";
}

void TestSpectralViewExport::exportThatCannotBeWrittenKeepsTheFormerImage()
{
    QFETCH(QString, disk);
    QFETCH(QString, cause);
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    // The export gets a folder of its own, so that the listing at the end shows anything it left
    // beside the image.
    const QString folder = m_folder->filePath(QStringLiteral("images"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/dsp.png");
    const QByteArray former("spectre d'avant");
    QVERIFY(FailingDisk::write(path, former));

    LogCapture log;
    ScriptedPrompter prompter;
    prompter.answerFile(path);
    prompter.answerMessage(QMessageBox::Yes);
    {
        // The limit lasts as long as this block. The wait stays inside so that the write meets the
        // limit, and the pointer lifts it at the closing brace, even when a check returns early,
        // before the file is read back.
        QScopedPointer<FailingDisk::SizeLimit> limit(disk == "fills" ? new FailingDisk::SizeLimit(1024) : nullptr);
        m_view->findChild<QToolButton*>(QStringLiteral("toolButtonSaveAsImage"))->click();
        QVERIFY(OwnedWorkEnd::wait(m_view));
    }
    // Errors and toasts are counted together: with the next check, the failure is told exactly
    // once, as a toast that names the file.
    QCOMPARE(log.count(LogLevels::Error) + log.count(LogLevels::ErrorToast), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, path));
    QVERIFY2(log.contains(LogLevels::ErrorToast, cause), qPrintable(log.entries().last().message));
    QCOMPARE(FailingDisk::read(path), former);
    // A single entry shows that no partial or temporary file stays behind.
    QCOMPARE(FailingDisk::entries(folder), QStringList{QStringLiteral("dsp.png")});
}

void TestSpectralViewExport::exportOnEveryDisk_data()
{
    DiskSituation::addRows(DiskSituation::AlsoNodes);
}

void TestSpectralViewExport::exportOnEveryDisk()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});
    const DiskSituation disk(m_folder->path(), QStringLiteral("dsp.png"), QByteArray("spectre d'avant"));
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    LogCapture log;
    ScriptedPrompter prompter;
    prompter.answerFile(disk.path());
    prompter.answerMessage(QMessageBox::Yes);
    disk.run([this] {
        m_view->findChild<QToolButton*>(QStringLiteral("toolButtonSaveAsImage"))->click();
        // Inside the lambda a failed QVERIFY leaves only the lambda, so the checks after run()
        // still take place.
        QVERIFY(OwnedWorkEnd::wait(m_view));
    });
    QStringList told;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level == LogLevels::Error || entry.level == LogLevels::ErrorToast)
            told << entry.message;
    }
    // An empty list of errors stands for an export that claims success. The last argument
    // recognises the new content by the first four bytes of a PNG, which the former text does not
    // have.
    disk.verify(told.isEmpty(), told, [](const QByteArray& content) { return content.startsWith("\x89PNG"); });
}

void TestSpectralViewExport::printAndCopyTheViewsImage()
{
    addNode(1, QStringLiteral("Pa"));
    selectAndWaitForSpectra({1});

    // One landscape page, at the page's size less 30 px on each side.
    const QString pdf = m_folder->filePath(QStringLiteral("spectre.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    ScriptedPrompter prompter;
    // The lambda holds the printer by reference, so the printer is declared before the prompter
    // and outlives it.
    prompter.answerDialog([&printer](QDialog* dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
        if (!preview)
            return int(QDialog::Rejected);
        // Emitting the signal by hand makes the view paint on the test's PDF printer instead of
        // the preview's own.
        Q_EMIT preview->paintRequested(&printer);
        return int(QDialog::Accepted);
    });
    m_view->findChild<QToolButton*>(QStringLiteral("toolButtonPrint"))->click();
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The line end after "/Page" keeps the "/Type /Pages" node of the PDF's page tree out of the
    // count.
    QCOMPARE(content.count("/Type /Page\n") + content.count("/Type /Page\r"), 1);

    m_view->findChild<QToolButton*>(QStringLiteral("toolButtonCopyToClipboad"))->click();
    // QImage's equality also compares the pixel format, and the clipboard may hand the image back
    // in another one, hence the conversion.
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied, m_view->createImage());
}

HALVOREN_TEST_MAIN(TestSpectralViewExport)
#include "tst_spectralviewexport.moc"
