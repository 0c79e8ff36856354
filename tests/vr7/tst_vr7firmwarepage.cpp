/*
 * Drives VR7FirmwareWidget as an operator would, through its child widgets, against a source
 * linked to the simulated device. A click on the install button has the chosen file judged, then a
 * confirmation asked, and only then a request handed to the source, which works in its own thread.
 * Questions and file choosers are answered from the lists in m_prompter, which have to be filled
 * before the click. Results coming back from the source are awaited with the QTRY_ macros, while
 * what the page does within the click is checked at once. Sentences are counted from an index
 * taken before the action, so earlier traffic does not matter.
 */
#include "VR7MaintenancePageFixture.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTextLayout>

// The firmware page: the version shown, the image checked, the update's progress and its ends.
class TestVR7FirmwarePage : public QObject, protected VR7MaintenancePageFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void firmwarePageShowsTheVersionAndChecksThePath();
    void firmwareUpdateShowsItsProgressAndItsFailure();
    void firmwarePageRefusesWhatCannotBeFirmware_data();
    void firmwarePageRefusesWhatCannotBeFirmware();
    void firmwareUpdateRefusedDuringAnAcquisition();
    void firmwarePageDeletedRightAfterItsRequest();
    void refusalGoesOnceTheFileAtItsPathIsAnImage();
    void updateEndedByTheOperatorIsNoFailure();
    void confirmationBreaksThePathOnlyAfterItsSeparators();
};

// The install button needs both a connected source and a path to an existing file. Each condition
// is tried in turn: connected without a path, then with a file, a folder and a missing file.
void TestVR7FirmwarePage::firmwarePageShowsTheVersionAndChecksThePath()
{
    VR7FirmwareWidget page;
    auto* install = child<QPushButton>(page, "uploadFirmwarePushButton");
    auto* path = child<QLineEdit>(page, "firmwarePathLineEdit");
    auto* version = child<QLineEdit>(page, "firmwareVersionLineEdit");
    QVERIFY(connectThrough(page));
    QTRY_COMPARE_WITH_TIMEOUT(version->text(), QStringLiteral("2.14"), 5000);
    QVERIFY(!install->isEnabled());

    const QString image = writeFile(QStringLiteral("firmware.bin"), FirmwareImageFiles::image(300));
    // The answer for the chooser the tool button opens. The later click on that button finds no
    // answer queued, which counts as a cancelled choice.
    m_prompter->fileNames << image;
    QTest::mouseClick(child<QToolButton>(page, "firmwarePathToolButton"), Qt::LeftButton);
    QCOMPARE(path->text(), image);
    QVERIFY(install->isEnabled());
    // A folder exists too, but is no file to install.
    path->setText(m_folder->path());
    QVERIFY(!install->isEnabled());
    path->setText(m_folder->filePath(QStringLiteral("missing.bin")));
    QVERIFY(!install->isEnabled());
    // A cancelled chooser keeps the path.
    QTest::mouseClick(child<QToolButton>(page, "firmwarePathToolButton"), Qt::LeftButton);
    QCOMPARE(path->text(), m_folder->filePath(QStringLiteral("missing.bin")));

    // The version belongs to the connected device, so it must not stay on the page once the source
    // is gone.
    QVERIFY(m_device->disconnectSource());
    QTRY_VERIFY_WITH_TIMEOUT(version->text().isEmpty(), 5000);
    QVERIFY(!install->isEnabled());
}

// Follows one page through a declined question, an update the device breaks off, and a second
// attempt. The page is shown because isVisible() is false for any child of a hidden window.
void TestVR7FirmwarePage::firmwareUpdateShowsItsProgressAndItsFailure()
{
    VR7FirmwareWidget page;
    page.show();
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    auto* install = child<QPushButton>(page, "uploadFirmwarePushButton");
    auto* bar = child<QProgressBar>(page, "uploadFirmwareProgressBar");
    auto* step = child<QLabel>(page, "uploadFirmwareStepLabel");
    child<QLineEdit>(page, "firmwarePathLineEdit")->setText(writeFile(QStringLiteral("fw.bin"), FirmwareImageFiles::image(300)));
    QVERIFY(install->isEnabled());
    QVERIFY(!bar->isVisible());

    // Index of the next sentence. The check after the click takes what came from here up to a
    // marker, so an empty list means that declining sent nothing, without waiting for a fixed
    // time.
    const int first = m_device->sentenceCount();
    m_prompter->confirmations << false;
    QTest::mouseClick(install, Qt::LeftButton);
    QCOMPARE(m_prompter->texts("confirm").size(), 1);
    QVERIFY(m_prompter->texts("confirm").first().contains(QStringLiteral("(300 octets) ?\n")));
    // The question holds the path in a form prepared for wrapping, so it goes through
    // readableQuestion() before being compared.
    QVERIFY(FirmwareImageFiles::readableQuestion(m_prompter->texts("confirm").first()).endsWith(QStringLiteral("fw.bin")));
    QCOMPARE(m_device->sentencesBeforeMarker(first), QList<QByteArray>());

    // The bar moves as the pages go; then the device refuses one.
    m_prompter->confirmations << true;
    QTest::mouseClick(install, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && step->isVisible(), 5000);
    // Waiting for the first percent makes sure that the update is under way, so the refusal set
    // below strikes in the middle of it.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= 1, 20000);
    QVERIFY(!step->text().isEmpty());
    QVERIFY(!install->isEnabled());
    // From here on the simulator answers this sentence with an error, which the page has to show
    // as a failure.
    m_device->simulator->state().answerBodyOverrides.insert("PVR7PDFC", "PVR7ERROR,PDFC");
    QTRY_COMPARE_WITH_TIMEOUT(step->text(), QStringLiteral("Erreur lors du téléchargement du logiciel interne"), 10000);
    // A full bar does not mean success here: on failure it is filled and turned red, and the text
    // beside it is red as well.
    QCOMPARE(bar->value(), 100);
    QVERIFY(bar->styleSheet().contains(QStringLiteral("#f00000")));
    QVERIFY(step->styleSheet().contains(QStringLiteral("color:red")));
    QVERIFY(!startingWith(m_device->sentencesSince(first), "PVR7WDFC,0,").isEmpty());
    // The page is usable again once the device is available.
    QTRY_VERIFY_WITH_TIMEOUT(install->isEnabled(), 5000);

    // A new attempt starts from a clean bar.
    m_device->simulator->state().silent = true;
    // The simulator has just been made silent, so the new attempt cannot advance and the reset
    // bar, text style and green colour can be read right after the click.
    m_prompter->confirmations << true;
    QTest::mouseClick(install, Qt::LeftButton);
    QCOMPARE(bar->value(), 0);
    QVERIFY(step->styleSheet().isEmpty());
    QVERIFY(bar->styleSheet().contains(QStringLiteral("#00f000")));
    // The page must outlive the request it handed over: wait until the source took it.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->source->isUploadingFirmware(), 5000);
}

// Each row gives a file's content and the exact text the page must show when refusing it.
void TestVR7FirmwarePage::firmwarePageRefusesWhatCannotBeFirmware_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // Release notes as an operator may pick them by mistake, in each encoding of the desk.
    const QString note = QStringLiteral("Notes de version\r\n\tcorrigé : l'étalonnage à 0,1 Hz, réglé à l'usine\r\n");
    // Shared by the rows whose size is acceptable, so that only the missing vectors can be the
    // reason.
    const QString notFirmware = QStringLiteral(
        "Fichier refusé : ce n'est pas un firmware du VR7 : il ne commence pas par les vecteurs d'exception du "
        "microcontrôleur");
    // 44 bytes, just above the minimum of 40, so the size check lets it through and the content
    // decides.
    QTest::newRow("a text file") << QByteArray("This is not the firmware, only a text file.\n") << notFirmware;
    QTest::newRow("a text file in UTF-8") << note.toUtf8().repeated(40) << notFirmware;
    QTest::newRow("a text file in Latin-1") << note.toLatin1() << notFirmware;
    QTest::newRow("a text file in UTF-16 with its mark") << QTextCodec::codecForName("UTF-16")->fromUnicode(note)
                                                         << notFirmware;
    QTest::newRow("a text file in UTF-16 big-endian") << QTextCodec::codecForName("UTF-16BE")->fromUnicode(note)
                                                      << notFirmware;
    // Cuts off the eight vectors of four bytes each. The 268 bytes left are long enough, so only
    // their beginning gets them refused.
    QTest::newRow("code without its vectors") << FirmwareImageFiles::image(300).mid(32) << notFirmware;
    QTest::newRow("too small") << FirmwareImageFiles::image(39)
                               << QStringLiteral("Fichier refusé : 39 octets, trop petit pour un firmware du VR7 (40 octets au moins)");
    // One byte above the 63360 allowed, as the row before it is one byte below the 40 required.
    QTest::newRow("too large") << FirmwareImageFiles::image(63361)
                               << QStringLiteral("Fichier refusé : 63361 octets, trop volumineux pour un firmware du VR7 (63360 octets au plus)");
}

void TestVR7FirmwarePage::firmwarePageRefusesWhatCannotBeFirmware()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    VR7FirmwareWidget page;
    page.show();
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    auto* install = child<QPushButton>(page, "uploadFirmwarePushButton");
    auto* step = child<QLabel>(page, "uploadFirmwareStepLabel");
    auto* bar = child<QProgressBar>(page, "uploadFirmwareProgressBar");
    child<QLineEdit>(page, "firmwarePathLineEdit")->setText(writeFile(QStringLiteral("fw.bin"), content));
    // The button only asks for an existing file; the content is judged at the click.
    QVERIFY(install->isEnabled());

    // Refused before the operator is even asked, with the reason on the page.
    QSignalSpy requests(&page, &VR7FirmwareWidget::doUpload);
    // Kept for both checks of this test: the one right after the refusal and the one at its end,
    // which finds the marker the first left behind.
    const int first = m_device->sentenceCount();
    QTest::mouseClick(install, Qt::LeftButton);
    QVERIFY(m_prompter->texts("confirm").isEmpty());
    QCOMPARE(step->text(), reason);
    QVERIFY(step->isVisible());
    QVERIFY(step->styleSheet().contains(QStringLiteral("color:red")));
    // Nothing was sent: no bar tells of an update.
    QVERIFY(!bar->isVisible());
    QCOMPARE(requests.count(), 0);
    QCOMPARE(m_device->sentencesBeforeMarker(first), QList<QByteArray>());
    QVERIFY(!m_device->source->isUploadingFirmware());
    QVERIFY(install->isEnabled());

    // The next file chosen clears the reason; its confirmation names it and its size.
    const QString image = writeFile(QStringLiteral("firmware.bin"), FirmwareImageFiles::image(300));
    // Choosing through the page changes the path, which must clear the refusal at once, before any
    // new click on the install button.
    m_prompter->fileNames << image;
    QTest::mouseClick(child<QToolButton>(page, "firmwarePathToolButton"), Qt::LeftButton);
    QVERIFY(!step->isVisible());
    QVERIFY(step->text().isEmpty() && step->styleSheet().isEmpty());
    QVERIFY(!bar->isVisible());
    QVERIFY(!bar->styleSheet().contains(QStringLiteral("#f00000")));
    // Declined, so the test can read the question without an update starting.
    m_prompter->confirmations << false;
    QTest::mouseClick(install, Qt::LeftButton);
    QCOMPARE(m_prompter->texts("confirm").size(), 1);
    QCOMPARE(FirmwareImageFiles::readableQuestion(m_prompter->texts("confirm").first()),
             QStringLiteral("Êtes-vous sûr de vouloir mettre à jour le logiciel interne du VR7 avec ce fichier "
                            "(300 octets) ?\n%1")
                 .arg(QDir::toNativeSeparators(image)));
    // Still none: the refused file never led to a request, and neither did the declined question.
    QCOMPARE(requests.count(), 0);
    // The marker of the refusal above, alone.
    QCOMPARE(m_device->sentencesBeforeMarker(first), QList<QByteArray>({VR7LinkMarker::Sentence}));
}

// Covers two barriers: the page disables its button once the acquisition is known, and the source
// itself refuses a request that was made before that.
void TestVR7FirmwarePage::firmwareUpdateRefusedDuringAnAcquisition()
{
    VR7FirmwareWidget page;
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    child<QLineEdit>(page, "firmwarePathLineEdit")->setText(writeFile(QStringLiteral("fw.bin"), FirmwareImageFiles::image(300)));
    QVERIFY(child<QPushButton>(page, "uploadFirmwarePushButton")->isEnabled());
    QVERIFY(m_device->startRealTimeAcquisition());
    QTRY_VERIFY_WITH_TIMEOUT(!child<QPushButton>(page, "uploadFirmwarePushButton")->isEnabled(), 5000);

    // Asked all the same (the button was pressed before the news came): refused and shown.
    LogCapture capture;
    const int first = m_device->sentenceCount();
    // Queued because the question still comes: the page does not stop this request, the source
    // does.
    m_prompter->confirmations << true;
    // Emits the button's signal directly, since a mouse click on a disabled button would have no
    // effect.
    QMetaObject::invokeMethod(child<QPushButton>(page, "uploadFirmwarePushButton"), "clicked");
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(page, "uploadFirmwareStepLabel")->text(),
                              QStringLiteral("Erreur lors du téléchargement du logiciel interne"), 5000);
    // The source reports the refusal as a warning, while the page shows the same text as for a
    // failed download.
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Impossible de mettre à jour le firmware")));
    QVERIFY(!m_device->sentencesBeforeMarker(first).contains("PVR7WDFC,0"));
}

// The page lives on the heap so that it can be deleted between handing over its request and the
// source taking it. The source must then run the update without calling back into the deleted
// page.
void TestVR7FirmwarePage::firmwarePageDeletedRightAfterItsRequest()
{
    auto* page = new VR7FirmwareWidget;
    QVERIFY(connectedSource());
    page->setDataSource(m_device->source);
    child<QLineEdit>(*page, "firmwarePathLineEdit")->setText(writeFile(QStringLiteral("fw.bin"), FirmwareImageFiles::image(300)));
    QVERIFY(child<QPushButton>(*page, "uploadFirmwarePushButton")->isEnabled());
    // Makes the device refuse this sentence, so that the update ends soon instead of running
    // through the whole image.
    m_device->simulator->state().answerBodyOverrides.insert("PVR7PDFC", "PVR7ERROR,PDFC");

    // The source's thread takes the request only once the page is gone.
    const int first = m_device->sentenceCount();
    QSemaphore pageGone;
    // Blocks the source's thread. It has to be queued before the click, so that the page's request
    // lines up behind it and cannot be taken before the semaphore is released.
    QMetaObject::invokeMethod(m_device->source, [&pageGone] { pageGone.acquire(); }, Qt::QueuedConnection);
    m_prompter->confirmations << true;
    QTest::mouseClick(child<QPushButton>(*page, "uploadFirmwarePushButton"), Qt::LeftButton);
    // Must come before the release: the other order would let the source take the request while
    // the page still exists, and the case would no longer be tested.
    delete page;
    pageGone.release();

    // The update runs without its page, to its end.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains("PVR7STOP"), 5000);
    // The refused sentence did go out, so the update got that far without its page; the source
    // must then become available again.
    QTRY_VERIFY_WITH_TIMEOUT(!startingWith(m_device->sentencesSince(first), "PVR7PDFC,").isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_device->source->isAvailable(), 5000);
}

// The file at the same path replaced by a valid image: its old refusal does not stand beside
// the question about it.
void TestVR7FirmwarePage::refusalGoesOnceTheFileAtItsPathIsAnImage()
{
    VR7FirmwareWidget page;
    page.show();
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    auto* install = child<QPushButton>(page, "uploadFirmwarePushButton");
    auto* step = child<QLabel>(page, "uploadFirmwareStepLabel");
    const QString path = writeFile(QStringLiteral("fw.bin"), "not firmware at all\n");
    child<QLineEdit>(page, "firmwarePathLineEdit")->setText(path);
    QTest::mouseClick(install, Qt::LeftButton);
    QVERIFY(step->isVisible() && step->styleSheet().contains(QStringLiteral("color:red")));

    // Same name, new content: the path field does not change, so nothing tells the page before the
    // next click.
    writeFile(QStringLiteral("fw.bin"), FirmwareImageFiles::image(300));
    // Declined, so no update starts, and the label can only be hidden because the old refusal was
    // cleared.
    m_prompter->confirmations << false;
    QTest::mouseClick(install, Qt::LeftButton);
    QCOMPARE(m_prompter->texts("confirm").size(), 1);
    QVERIFY(!step->isVisible());
    QVERIFY(step->styleSheet().isEmpty());
}

// The operator disconnects during an update: told as his end, in the log and on the page,
// without red, and the next connection's page shows nothing of it.
void TestVR7FirmwarePage::updateEndedByTheOperatorIsNoFailure()
{
    VR7FirmwareWidget page;
    page.show();
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    auto* install = child<QPushButton>(page, "uploadFirmwarePushButton");
    auto* step = child<QLabel>(page, "uploadFirmwareStepLabel");
    auto* bar = child<QProgressBar>(page, "uploadFirmwareProgressBar");
    child<QLineEdit>(page, "firmwarePathLineEdit")->setText(writeFile(QStringLiteral("fw.bin"), FirmwareImageFiles::image(300)));
    LogCapture log;
    m_prompter->confirmations << true;
    QTest::mouseClick(install, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= 1, 20000);
    // Silenced before disconnecting, so the update cannot reach its end by itself and the
    // disconnection is what stops it.
    m_device->simulator->state().silent = true;
    QVERIFY(m_device->disconnectSource());

    QTRY_COMPARE_WITH_TIMEOUT(step->text(),
                              QStringLiteral("Mise à jour du logiciel interne interrompue : connexion fermée à la demande"),
                              10000);
    // The message stays visible but without red, and the bar goes, unlike a failure, which keeps a
    // full red bar.
    QVERIFY(step->isVisible());
    QVERIFY(!step->styleSheet().contains(QStringLiteral("color:red")));
    QVERIFY(!bar->isVisible());
    QCOMPARE(log.count(LogLevels::Info,
                       QStringLiteral("Connexion fermée à la demande : le logiciel interne n'a pas été installé")),
             1);
    // The abandoned update must not raise an error at any point since the capture began, neither
    // in the log nor as a toast.
    QVERIFY(!log.contains(LogLevels::Error));
    QVERIFY(!log.contains(LogLevels::ErrorToast));

    // The simulator has to answer again, or the reconnection would fail.
    m_device->simulator->state().silent = false;
    QVERIFY(m_device->connectSource());
    // The path is still in its field, so the button comes back with the connection alone. Once it
    // has, the message of the ended update must be gone.
    QTRY_VERIFY_WITH_TIMEOUT(install->isEnabled(), 5000);
    QVERIFY(!step->isVisible());
    QVERIFY(!bar->isVisible());
}

HALVOREN_TEST_MAIN(TestVR7FirmwarePage)
// A firmware kept deep in folders whose names hold spaces, hyphens and brackets: wrapped at the
// widths a question box takes on a laptop's screen, the path breaks only after a separator and
// reads whole once the lines are put together.
void TestVR7FirmwarePage::confirmationBreaksThePathOnlyAfterItsSeparators()
{
    // Not shown: the test needs only the text of the question, which it lays out itself.
    VR7FirmwareWidget page;
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    // Spaces, hyphens and brackets are places where a word-wrapping layout may otherwise break a
    // line.
    const QString folders =
        QStringLiteral("Mises à jour du capteur VR7/logiciel-interne 2026 (production)/révision-12");
    // The folders must exist before the file is written into them.
    QVERIFY(QDir(m_folder->path()).mkpath(folders));
    const QString image =
        writeFile(folders + QStringLiteral("/vr7-firmware r12 signé.bin"), FirmwareImageFiles::image(300));
    child<QLineEdit>(page, "firmwarePathLineEdit")->setText(image);
    m_prompter->confirmations << false;
    QTest::mouseClick(child<QPushButton>(page, "uploadFirmwarePushButton"), Qt::LeftButton);
    QCOMPARE(m_prompter->texts("confirm").size(), 1);
    const QString question = m_prompter->texts("confirm").first();
    // The path follows the first line break. Without one, indexOf() gives -1 and the sum is 0,
    // which the next check catches.
    const int pathStart = question.indexOf(QLatin1Char('\n')) + 1;
    QVERIFY(pathStart > 0);
    QCOMPARE(FirmwareImageFiles::readableQuestion(question.mid(pathStart)), QDir::toNativeSeparators(image));

    // Each name fits on a line: only a name wider than the box may be cut.
    const QFontMetricsF metrics(QApplication::font());
    // 300 is the narrowest width tried below. The check depends on the application's font: a wider
    // one fails here, naming the folder or file, rather than further down with a break inside a
    // name.
    for (const QString& name : QDir::toNativeSeparators(image).split(QDir::separator()))
        QVERIFY2(metrics.horizontalAdvance(name + QDir::separator()) < 300, qPrintable(name));

    for (const qreal width : {300.0, 400.0, 500.0}) {
        // As a word-wrapping label lays out a line of plain text.
        QTextLayout layout(question.mid(pathStart), QApplication::font());
        QTextOption option;
        // Breaks at a word boundary where there is one and anywhere else if not, so a name left
        // unprotected would be split at its spaces or hyphens.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        // The width has to be set on each line before the next is created, because it decides how
        // much text the line takes. createLine() returns an invalid line once the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << FirmwareImageFiles::readableQuestion(layout.text().mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        // With a single line the loop below would check nothing.
        QVERIFY2(lines.size() > 1, qPrintable(QString::number(width)));
        // The last line is left out because it ends with the file's name, not with a separator.
        for (int i = 0; i + 1 < lines.size(); ++i)
            QVERIFY2(lines.at(i).endsWith(QDir::separator()),
                     qPrintable(QStringLiteral("%1 px: \"%2\"").arg(width).arg(lines.join(QStringLiteral("\" | \"")))));
        // Putting the lines together must give back the exact path, so wrapping neither drops nor
        // adds a visible character.
        QCOMPARE(lines.join(QString()), QDir::toNativeSeparators(image));
    }
}

#include "tst_vr7firmwarepage.moc"
