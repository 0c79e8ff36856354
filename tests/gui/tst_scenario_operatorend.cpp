/*
 * Drives the simulated device through an acquisition, with or without a recording or the spectral
 * view, or through a memory download, ends the link the way an operator would, and judges the
 * outcome from the captured log. Both tests first bring the stream under way, then open the
 * capture, then call the shared helper that ends the connection and waits for "Déconnecté". The
 * capture must come after the setup, because the first connection's "Connecté" would otherwise
 * upset the counts. Each test then waits for its own closing line before it demands that nothing
 * of warning level or above was logged.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "mainwindow/MainWindow.h"
#include "widgets/docks/CustomDockWidget.h"

#include "LogCapture.h"
#include "Recording/RecordingController.h"

#include <algorithm>

#include <QAction>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <qwt_plot_curve.h>

using namespace Halvoren::Core::Log;

// The operator ends the acquisition and the recording himself, by a disconnection, a change
// of source or the program's end: told as his action, never as a lost link.
class TestScenarioOperatorEnd : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void operatorEndIsToldAsHis_data();
    void operatorEndIsToldAsHis();
    void operatorEndOfADownloadIsToldAsHis_data();
    void operatorEndOfADownloadIsToldAsHis();

private:
    // Ends the connection as the operator does, by `end`, and waits until it is told.
    void endConnection(const QString& end, const LogCapture& log);
    // How many lines say exactly `text`, at any level.
    static int told(const LogCapture& log, const QString& text);
    // Every line of warning level or above.
    static QString failures(const LogCapture& log);
};

void TestScenarioOperatorEnd::endConnection(const QString& end, const LogCapture& log)
{
    if (end == QLatin1String("disconnection")) {
        disconnectWithTheCommand();
    } else if (end == QLatin1String("source switch")) {
        recentMenu()->actions().first()->trigger();
        // The state may still read CONNECTED from the link being left. The capture was opened
        // after that link was made, so a "Connecté" in it can only be the new one's.
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(told(log, QStringLiteral("Connecté")) > 0, 10000);
    } else {
        // The program's end: its window closes (or asks first), and the source is unloaded.
        m_program->window()->close();
        // Called even if the window did close, since a close that only asked would leave the
        // source loaded.
        controller()->destroyActiveDataSource();
        QTRY_VERIFY_WITH_TIMEOUT(!controller()->isDataSourceActive(), 20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(told(log, QStringLiteral("Déconnecté")) > 0, 10000);
}

int TestScenarioOperatorEnd::told(const LogCapture& log, const QString& text)
{
    int count = 0;
    for (const LogCapture::Entry& entry : log.entries())
        count += entry.message == text ? 1 : 0;
    return count;
}

// Returns the lines themselves rather than a count, so that a comparison with an empty string
// shows in the test's output what was logged and by which logger.
QString TestScenarioOperatorEnd::failures(const LogCapture& log)
{
    QStringList lines;
    for (const LogCapture::Entry& entry : log.entries()) {
        // Levels compare by rank. InfoToast has to rank below Warn, because the recording rows
        // expect such a toast and still no failure.
        if (entry.level >= LogLevels::Warn)
            lines << entry.loggerName + QStringLiteral(": ") + entry.message;
    }
    return lines.join(QLatin1Char('\n'));
}

void TestScenarioOperatorEnd::operatorEndIsToldAsHis_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("spectra");
    // Three ends by three situations make nine rows. QTest stores a streamed C string as a
    // QString, which fits the "end" column.
    for (const char* end : {"disconnection", "source switch", "quit"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, acquiring").arg(QLatin1String(end)))) << end << false << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, recording").arg(QLatin1String(end)))) << end << true << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, acquiring, spectral view shown").arg(QLatin1String(end))))
            << end << false << true;
    }
}

void TestScenarioOperatorEnd::operatorEndIsToldAsHis()
{
    QFETCH(QString, end);
    QFETCH(bool, recording);
    QFETCH(bool, spectra);
    connectOverTcp();
    selectForAcquisition({QStringLiteral("BDF")});
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    // Records must be flowing before the link is cut, or the end would not be that of a running
    // acquisition.
    waitForRecords(QStringLiteral("BDF"), 3);
    if (spectra) {
        auto* spectraDock = child<CustomDockWidget>(m_program->window(), "dspDockWidget");
        QVERIFY(spectraDock);
        spectraDock->toggleShowAction()->trigger();
        auto* view = qobject_cast<DSPWidget*>(spectraDock->widget());
        QVERIFY(view);
        const NodeIdentifier pressure = deviceNode(QStringLiteral("BDF"));
        QTRY_VERIFY_WITH_TIMEOUT(view->curve(pressure) && view->curve(pressure)->getPlotCurve()->dataSize() > 10, 20000);
    }
    RecordingController* recorder = m_program->application()->getRecordingController();
    if (recording) {
        configureRecording(MSEED_SINGLE_FILE, folder(QStringLiteral("records")));
        commands()->activateRecordingAction()->trigger();
        QVERIFY(recorder->isRecording());
        waitForRecords(QStringLiteral("BDF"), 5);
    }

    LogCapture log;
    endConnection(end, log);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder->isRecording(), 10000);
    // What the link, the driver and the recording still had to say has been said.
    QTRY_VERIFY_WITH_TIMEOUT(
        log.contains(LogLevels::Info, QStringLiteral("Connexion fermée à la demande : fin de l'acquisition")), 10000);
    // Lines may still hang on queued events; delivering these first keeps a late warning or a
    // second "Déconnecté" from escaping the checks.
    QCoreApplication::sendPostedEvents();

    QCOMPARE(failures(log), QString());
    QCOMPARE(told(log, QStringLiteral("Déconnecté")), 1);
    // Zero for a disconnection or a quit, one for a switch: the connection made before the capture
    // was opened is not in it.
    QCOMPARE(told(log, QStringLiteral("Connecté")), end == QLatin1String("source switch") ? 1 : 0);
    QCOMPARE(log.count(LogLevels::InfoToast,
                       QStringLiteral("Enregistrement arrêté : déconnexion de la source de données demandée")),
             recording ? 1 : 0);
}

void TestScenarioOperatorEnd::operatorEndOfADownloadIsToldAsHis_data()
{
    QTest::addColumn<QString>("end");
    for (const char* end : {"disconnection", "source switch", "quit"})
        QTest::newRow(end) << end;
}

// Starts a download of one channel, ends the connection after a few records, then compares the
// toast with the partial file on disk: the count it names must be the count found there.
void TestScenarioOperatorEnd::operatorEndOfADownloadIsToldAsHis()
{
    QFETCH(QString, end);
    // The memory streams its window slowly: the operator ends the connection halfway.
    m_simulator->state().windowRecordsPerTick = 1;
    connectOverTcp();
    QWidget* memory = page("VR7MemoryWidget");
    QVERIFY(memory);
    auto* tree = child<QTreeWidget>(memory, "treeWidget");
    auto* download = child<QPushButton>(memory, "downloadPushButton");
    // The tree is empty until the page has filled it, and the search for BDF below needs its
    // items.
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() > 0, 20000);
    child<QDateTimeEdit>(memory, "startDateTimeEdit")->setDateTime(QDateTime::currentDateTimeUtc().addSecs(-7200));
    child<QSpinBox>(memory, "durationSpinBox")->setValue(1);
    const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
    child<QLineEdit>(memory, "lineEditOutput")->setText(output);
    const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("BDF"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    found.first()->setCheckState(0, Qt::Checked);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 20000);
    // Emptied just before the click, so that the three records awaited next are the download's
    // own.
    m_simulator->clearHistory();
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->sentRecords().size() >= 3, 20000);

    LogCapture log;
    endConnection(end, log);
    // The download's end names the operator's action, the partial file, and the memory
    // that still holds the whole window.
    const QString head = QStringLiteral("Téléchargement arrêté à la demande : ");
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(log.entries().cbegin(), log.entries().cend(),
                    [&head](const LogCapture::Entry& entry) { return entry.message.startsWith(head); }),
        10000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(failures(log), QString());
    QString toast;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.message.startsWith(head)) {
            // Every line with this beginning must be an info toast; the text kept for the checks
            // below is the last one's.
            QCOMPARE(entry.level, LogLevels::InfoToast);
            toast = entry.message;
        }
    }
    // Kept under a name of their own: only a whole window takes the chosen file's place.
    QVERIFY(!QFile::exists(output));
    const QString partial = m_folder->filePath(QStringLiteral("memory (partiel).mseed"));
    QFile file(partial);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray records = file.readAll();
    QVERIFY(records.size() >= 512);
    // Whole 512-byte records only: a file of 1536 bytes holds three, and the toast must then say 3
    // in both places, since arg() replaces each occurrence of %1 before the path takes %2.
    QCOMPARE(records.size() % 512, 0);
    QVERIFY2(toast.contains(QStringLiteral("%1 enregistrements écrits dans le fichier partiel %2 (BDF : %1 du ")
                                .arg(records.size() / 512)
                                .arg(partial)),
             qPrintable(toast));
    QVERIFY2(toast.endsWith(QStringLiteral(" ; les données restent dans le VR7 : téléchargez de nouveau la plage")),
             qPrintable(toast));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioOperatorEnd)
#include "tst_scenario_operatorend.moc"
