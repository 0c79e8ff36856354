#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "actions/StartAcquisitionAction.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/AcquisitionProgressWidget.h"
#include "mainwindow/MainWindow.h"

#include "LogCapture.h"
#include "Recording/RecordingController.h"
#include "SimulatedVr7Memory.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>

using namespace Halvoren::Core::Log;
using SimulatedVr7Memory::utcMs;

// The memory download as the operator runs it from the device's memory page: whatever ends
// it, what it set (the record switch, the progress, the stream) is back as before.
class TestScenarioDownload : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void recordSwitchIsBackAfterEveryEndOfADownload_data();
    void recordSwitchIsBackAfterEveryEndOfADownload();
    void recordingOnBeforeADownloadIsStoppedAndTold();
    void sourceSwitchEndsTheDownloadAsADisconnection_data();
    void sourceSwitchEndsTheDownloadAsADisconnection();
    void downloadShowsItsOwnProgress();
    void lostLinkCutsTheDownloadToldOnce_data();
    void lostLinkCutsTheDownloadToldOnce();

private:
    // The simulator's memory holds the first `minutes` of 2014-06-01, by default the whole
    // hour a download asks; with `slow`, a window is sent one record a tick, so that the
    // operator can end it halfway.
    void fillMemory(bool slow, int minutes = 60);
    // Downloads `channels` for the hour from 00:00 of the memory's day into output().
    void download(const QStringList& channels);
    // The record switch as the tool bar and the selection dock show it, each enabled or not.
    QList<bool> recordSwitches() const;
    QProgressBar* progressBar() const;
    QLabel* progressLabel() const;
    static int told(const LogCapture& log, const QString& text);
    // Whether a line begins so.
    static bool toldStarting(const LogCapture& log, const QString& head);
    QString output() const { return m_folder->filePath(QStringLiteral("memory.mseed")); }
};

void TestScenarioDownload::fillMemory(bool slow, int minutes)
{
    SimulatedVr7Memory::fill(m_simulator->state(), utcMs(0, 0), utcMs(0, 0) + minutes * 60 * 1000,
                             SimulatedVr7Memory::PressureEnvironmentAndLog);
    if (slow) {
        m_simulator->state().windowRecordsPerTick = 1;
        m_simulator->state().streamTickMs = 20;
    }
}

void TestScenarioDownload::download(const QStringList& channels)
{
    downloadFromTheMemoryPage(channels, QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC), output());
}

QList<bool> TestScenarioDownload::recordSwitches() const
{
    auto* dockButton = child<QToolButton>(m_program->window(), "activateRecordingToolButton");
    return {commands()->activateRecordingAction()->isEnabled(), dockButton && dockButton->isEnabled()};
}

QProgressBar* TestScenarioDownload::progressBar() const
{
    auto* progress = m_program->window()->findChild<AcquisitionProgressWidget*>();
    return progress ? progress->findChild<QProgressBar*>() : nullptr;
}

QLabel* TestScenarioDownload::progressLabel() const
{
    auto* progress = m_program->window()->findChild<AcquisitionProgressWidget*>();
    return progress ? progress->findChild<QLabel*>() : nullptr;
}

int TestScenarioDownload::told(const LogCapture& log, const QString& text)
{
    int count = 0;
    for (const LogCapture::Entry& entry : log.entries())
        count += entry.message == text ? 1 : 0;
    return count;
}

bool TestScenarioDownload::toldStarting(const LogCapture& log, const QString& head)
{
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.message.startsWith(head))
            return true;
    }
    return false;
}

void TestScenarioDownload::recordSwitchIsBackAfterEveryEndOfADownload_data()
{
    QTest::addColumn<QString>("end");
    // The end the download meets, and the beginning of what it tells.
    QTest::addColumn<QString>("report");
    QTest::newRow("ended") << "ended" << "Téléchargement terminé : ";
    QTest::newRow("cancelled") << "cancelled" << "Téléchargement arrêté à la demande : ";
    QTest::newRow("failed") << "failed"
                            << "Téléchargement interrompu, liaison avec le VR7 perdue (connexion fermée par 127.0.0.1:";
    QTest::newRow("refused") << "refused" << "Impossible de télécharger les données : aucune voie choisie";
}

void TestScenarioDownload::recordSwitchIsBackAfterEveryEndOfADownload()
{
    QFETCH(QString, end);
    QFETCH(QString, report);
    fillMemory(end == QLatin1String("cancelled") || end == QLatin1String("failed"));
    connectOverTcp();
    QCOMPARE(recordSwitches(), QList<bool>({true, true}));

    LogCapture log;
    download(end == QLatin1String("refused") ? QStringList() : QStringList({QStringLiteral("BDF")}));
    const auto reported = [&log, &report] { return toldStarting(log, report); };
    if (end == QLatin1String("refused")) {
        QTRY_VERIFY_WITH_TIMEOUT(reported(), 10000);
        // Refused before anything was sent.
        QVERIFY(!received("HELLO"));
        QVERIFY(!received("SELECT"));
    } else {
        // The whole window comes at once: only the slow ones are seen streaming.
        if (end != QLatin1String("ended")) {
            QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(recordSwitches(), QList<bool>({false, false}), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(m_simulator->sentRecords().size() >= 3, 20000);
        }
        if (end == QLatin1String("cancelled"))
            commands()->stopAcquisitionAction()->trigger();
        else if (end == QLatin1String("failed"))
            m_simulator->closeConnection();
        QTRY_VERIFY_WITH_TIMEOUT(reported(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 10000);
    }
    QCoreApplication::sendPostedEvents();
    QTRY_COMPARE_WITH_TIMEOUT(recordSwitches(), QList<bool>({true, true}), 10000);
    QVERIFY(!commands()->activateRecordingAction()->isChecked());
    QVERIFY(!progressBar()->isVisible());
}

void TestScenarioDownload::recordingOnBeforeADownloadIsStoppedAndTold()
{
    fillMemory(true);
    connectOverTcp();
    configureRecording(MSEED_SINGLE_FILE, folder(QStringLiteral("records")));
    RecordingController* recorder = m_program->application()->getRecordingController();
    commands()->activateRecordingAction()->trigger();
    QVERIFY(recorder->isRecording());

    LogCapture log;
    download({QStringLiteral("BDF")});
    QTRY_VERIFY_WITH_TIMEOUT(!recorder->isRecording(), 20000);
    QCOMPARE(log.count(LogLevels::WarnToast,
                       QStringLiteral("Enregistrement arrêté : la source transfère sa mémoire, ce transfert n'est pas "
                                      "enregistré")),
             1);
    QTRY_COMPARE_WITH_TIMEOUT(recordSwitches(), QList<bool>({false, false}), 10000);
    QVERIFY(!commands()->activateRecordingAction()->isChecked());

    commands()->stopAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(recordSwitches(), QList<bool>({true, true}), 10000);
    QVERIFY(!recorder->isRecording());
}

void TestScenarioDownload::sourceSwitchEndsTheDownloadAsADisconnection_data()
{
    QTest::addColumn<bool>("serial");
    QTest::newRow("serial link") << true;
    QTest::newRow("TCP") << false;
}

void TestScenarioDownload::sourceSwitchEndsTheDownloadAsADisconnection()
{
    QFETCH(bool, serial);
    fillMemory(true);
    if (serial)
        connectOverTheSerialLink();
    else
        connectOverTcp();

    for (int attempt = 1; attempt <= 3; ++attempt) {
        const QByteArray round = "attempt " + QByteArray::number(attempt);
        // The partial file of the former attempt is not asked about.
        QFile::remove(output());
        download({QStringLiteral("BDF")});
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->sentRecords().size() >= 3, 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(progressBar()->isVisible(), round.constData(), 10000);

        LogCapture log;
        const int first = m_simulator->receivedSentences().size();
        chooseRecentSource(recentMenu()->actions().first());
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(told(log, QStringLiteral("Connecté")) > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(toldStarting(log, QStringLiteral("Téléchargement arrêté à la demande : ")), 10000);
        QCoreApplication::sendPostedEvents();

        // The device heard the end before the new connection spoke, and streams no more.
        const QList<QByteArray> sentences = m_simulator->receivedSentences().mid(first);
        QVERIFY2(!sentences.isEmpty() && sentences.first() == "BYE",
                 (round + ": " + sentences.join(' ')).constData());
        QVERIFY2(!m_simulator->isInSeedLink(), round.constData());
        QVERIFY2(log.linesFrom(LogLevels::Warn).isEmpty(), qPrintable(QString::fromLatin1(round) + QLatin1Char('\n') + log.linesFrom(LogLevels::Warn)));
        QCOMPARE(told(log, QStringLiteral("Acquisition arrêtée")), 1);
        QCOMPARE(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF);
        QVERIFY2(!progressBar()->isVisible(), round.constData());
        QCOMPARE(recordSwitches(), QList<bool>({true, true}));
    }
}

void TestScenarioDownload::downloadShowsItsOwnProgress()
{
    fillMemory(true, 10);
    connectOverTcp();
    // A deferred acquisition first, whose window leaves its figure behind.
    selectForAcquisition({QStringLiteral("BDF")});
    auto* acquire = qobject_cast<StartAcquisitionAction*>(commands()->startAcquisitionAction());
    QVERIFY(acquire);
    acquire->setAcquisitionMode(DIFFERED_TIME_ACQ_MODE);
    acquire->setStartTime(QDateTime::fromMSecsSinceEpoch(utcMs(5, 0), Qt::UTC));
    acquire->setDurationTime(QTime(0, 0, 2));
    acquire->trigger();
    acquire->setAcquisitionMode(REAL_TIME_ACQ_MODE);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    // The state getter answers before the window hears of the change, queued.
    QTRY_VERIFY_WITH_TIMEOUT(progressBar()->isTextVisible(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!progressBar()->isVisible(), 10000);

    QSignalSpy advances(progressBar(), &QProgressBar::valueChanged);
    download({QStringLiteral("BDF")});
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    // The bar is busy, without the figure of another window, until the download's records
    // tell how much of its own window has come: the time they reached on the device's clock.
    // The label says the download runs, or, once the memory's ten minutes came, that the
    // device still has to end its sending (a loaded machine may look only then).
    // Shown first: the state getter answers before the window hears of the download, and the
    // bar still holds the figure the deferred acquisition left.
    QTRY_VERIFY_WITH_TIMEOUT(progressBar()->isVisible() && progressBar()->maximum() == 100, 20000);
    QVERIFY(progressBar()->isTextVisible());
    // The memory holds the window's first ten minutes of its hour, sent one record a tick:
    // the bar goes forward through them, never back, and no further than they reach.
    const auto percents = [&advances] {
        QList<int> values;
        for (const QList<QVariant>& advance : qAsConst(advances))
            if (advance.first().toInt() > 0)
                values << advance.first().toInt();
        return values;
    };
    QTRY_VERIFY_WITH_TIMEOUT(percents().size() >= 3, 30000);
    const QList<int> shown = percents();
    QVERIFY2(std::is_sorted(shown.cbegin(), shown.cend()) && shown.last() <= 17,
             qPrintable(QStringLiteral("%1").arg(shown.size())));
    const QString reached = progressBar()->toolTip();
    QVERIFY2(reached.startsWith(QStringLiteral("Reçu jusqu'au 01/06/2014 00:"))
                 && reached.endsWith(QStringLiteral(" UTC (heure du VR7)")),
             qPrintable(reached));
    commands()->stopAcquisitionAction()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!progressBar()->isVisible(), 10000);
}

void TestScenarioDownload::lostLinkCutsTheDownloadToldOnce_data()
{
    QTest::addColumn<QString>("link");
    // The sentence whose arrival the device answers by hanging up; empty: it hangs up after
    // its third record.
    QTest::addColumn<QByteArray>("phase");
    for (const char* link : {"tcp", "serial"}) {
        for (const char* phase : {"HELLO", "SELECT", "TIME", ""})
            QTest::addRow("%s, %s", link, *phase ? phase : "records") << QString::fromLatin1(link) << QByteArray(phase);
    }
}

// The device's end of the link at each step of a download: one line where the operator looks
// says that the link cut the download, why, and what the file kept; the next connection
// downloads the whole window as if nothing had happened before.
void TestScenarioDownload::lostLinkCutsTheDownloadToldOnce()
{
    QFETCH(QString, link);
    QFETCH(QByteArray, phase);
    fillMemory(true);
    connectOver(link);
    if (phase.isEmpty())
        m_simulator->state().closeAfterRecords = 3;
    bool hungUp = false;
    // The device takes the sentence without answering it, then hangs up (queued: out of its
    // reading): however late the hang-up comes on a loaded machine, nothing of the window came.
    connect(m_simulator.data(), &Vr7Simulator::sentenceReceived, this, [this, phase](const QByteArray& body) {
        if (!phase.isEmpty() && body.startsWith(phase))
            m_simulator->state().silent = true;
    });
    connect(
        m_simulator.data(), &Vr7Simulator::sentenceReceived, this,
        [this, &hungUp, phase](const QByteArray& body) {
            if (!phase.isEmpty() && !hungUp && body.startsWith(phase)) {
                hungUp = true;
                m_simulator->closeConnection();
            }
        },
        Qt::QueuedConnection);

    LogCapture log;
    download({QStringLiteral("BDF")});
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 20000);
    const QString head = QStringLiteral("Téléchargement interrompu, liaison avec le VR7 perdue (");
    QTRY_VERIFY2_WITH_TIMEOUT(toldStarting(log, head), qPrintable(log.linesFrom(LogLevels::Warn)), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(recordSwitches(), QList<bool>({true, true}), 10000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    m_simulator->disconnect(this);

    const QString cause = link == QLatin1String("tcp")
                              ? QStringLiteral("connexion fermée par 127.0.0.1:%1").arg(m_simulator->tcpPort())
                              : QStringLiteral("port série %1 ").arg(m_simulator->ptyPath());
    QList<LogCapture::Entry> docked;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level >= LogLevels::Warn)
            docked << entry;
    }
    QVERIFY2(docked.size() == 1, qPrintable(log.linesFrom(LogLevels::Warn)));
    // In the banner as well.
    QCOMPARE(docked.first().level, LogLevels::WarnToast);
    const QString told = docked.first().message;
    QVERIFY2(told.startsWith(head + cause), qPrintable(told));
    if (phase.isEmpty()) {
        // A download cut short keeps its records under a name of its own.
        const QString partial = QFileInfo(output()).dir().filePath(QStringLiteral("memory (partiel).mseed"));
        QVERIFY2(told.contains(QStringLiteral(" enregistrements écrits dans le fichier partiel %1 (BDF : ").arg(partial)),
                 qPrintable(told));
        QVERIFY(QFile::exists(partial));
    } else {
        QVERIFY2(told.contains(QStringLiteral("aucun enregistrement reçu, %1 n'a pas été écrit").arg(output())),
                 qPrintable(told));
        QVERIFY(!QFile::exists(output()));
    }
    QVERIFY(!progressBar()->isVisible());

    // Nothing of the cut download reaches the next connection's.
    m_simulator->state().silent = false;
    m_simulator->state().closeAfterRecords = 0;
    m_simulator->state().windowRecordsPerTick = 64;
    QFile::remove(output());
    LogCapture again;
    // A pseudo-terminal hung up is gone: the device comes back on another.
    if (link == QLatin1String("tcp"))
        connectFromRecentMenu();
    else
        connectOverTheSerialLink();
    download({QStringLiteral("BDF")});
    QTRY_VERIFY_WITH_TIMEOUT(toldStarting(again, QStringLiteral("Téléchargement terminé : ")), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 10000);
    QVERIFY2(again.linesFrom(LogLevels::Warn).isEmpty(), qPrintable(again.linesFrom(LogLevels::Warn)));
    // The whole memory of the channel, from its first record.
    QString whole;
    for (const LogCapture::Entry& entry : again.entries()) {
        if (entry.message.startsWith(QStringLiteral("Téléchargement terminé : ")))
            whole = entry.message;
    }
    QVERIFY2(whole.contains(QRegularExpression(
                 QStringLiteral("\\(BDF : \\d+ du 01/06/2014 00:00:00\\.000 au 01/06/2014 00:59:59\\.990\\)$"))),
             qPrintable(whole));
    QVERIFY(QFile::exists(output()));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioDownload)
#include "tst_scenario_download.moc"
