/*
 * Puts a configuration on the device's page in several ways, asks the program to quit, and checks
 * the question, what each answer leaves, and what the log and the following starts tell. The
 * device reports the station as "SX" and the tests type "SY", so that one field shows whose
 * configuration the page holds. Each test opens the page, prepares it, then quits; that order
 * matters, because the read-out would write over anything typed before it ended. Two sentences
 * received by the simulator mark the device's side: PVR7WCONF for the write, PVR7BOOT after an
 * accepted one.
 */
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "QuitQuestion.h"
#include "ScenarioFixture.h"

#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"

#include "Vr7Simulator.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace Halvoren::Core::Log;

// The operator quits with a configuration typed or loaded on the device's configuration page
// and not applied: the quit names it and his answer holds; nothing is asked when the page
// holds nothing of his, and an end without question gives it up, told in the log.
class TestScenarioQuitPreparedConfiguration : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void preparedConfigurationGoesOnlyByTheOperatorsAnswer_data();
    void preparedConfigurationGoesOnlyByTheOperatorsAnswer();
    void refusedApplyKeepsTheConfigurationPrepared_data();
    void refusedApplyKeepsTheConfigurationPrepared();
    // Last: the application stays ending.
    void endWithoutQuestionGivesThePreparedConfigurationUp();

private:
    // The configuration page once the connection's read-out over `link` is over.
    void openConfigurationPage(QWidget** configuration, const QString& link = QStringLiteral("tcp"));
    // Brings about on the page what `prepared` names: "typed", "loaded", "applied" or "none".
    void prepare(QWidget* configuration, const QString& prepared);
    // Answers the file chooser the page shows with `path`.
    void choose(const QString& path);
    // Waits until the page's file label begins with `start`; the rest of the message is left
    // unchecked.
    void waitForFileWork(QWidget* configuration, const QString& start);
    // The next start tells what the end gave up once, by `left`, and the one after nothing.
    void nextStartsTell(const QString& left);
};

void TestScenarioQuitPreparedConfiguration::nextStartsTell(const QString& left)
{
    // Each start gets a capture of its own, so the counts are per start: 1 and 1 the first time, 0
    // and 0 the second. The heading is also counted without `left`, so that the second start may
    // not tell something else under it.
    for (const int start : {1, 2}) {
        LogCapture next;
        m_program->startWindow();
        QCOMPARE(next.count(-1, QStringLiteral("À la dernière fermeture de HALVOREN")), start == 1 ? 1 : 0);
        QCOMPARE(next.count(LogLevels::WarnToast, QStringLiteral("À la dernière fermeture de HALVOREN : ") + left),
                 start == 1 ? 1 : 0);
    }
}

// The page comes back through a pointer because the QTest macros leave a function with a plain
// return, which needs it to be void. On a failure `*configuration` may be null, so callers check
// for one before they use it.
void TestScenarioQuitPreparedConfiguration::openConfigurationPage(QWidget** configuration, const QString& link)
{
    connectOver(link);
    *configuration = page("VR7InternalConfigurationWidget");
    QVERIFY(*configuration);
    auto* station = child<QLineEdit>(*configuration, "stationMidLineEdit");
    auto* apply = child<QPushButton>(*configuration, "applyPushButton");
    // Until Apply is enabled each configuration sentence refreshes the page.
    QTRY_VERIFY_WITH_TIMEOUT(station->text() == QStringLiteral("SX") && apply->isEnabled(), 20000);
}

// Called after the click on save or load has returned, so it relies on the page showing its
// chooser without blocking.
void TestScenarioQuitPreparedConfiguration::choose(const QString& path)
{
    QFileDialog* chooser = nullptr;
    // The macro evaluates the lambda again at each poll. Hidden dialogs are passed over, since the
    // chooser of an earlier save may still be a child of the window when the load opens its own.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (QFileDialog* dialog : m_program->window()->findChildren<QFileDialog*>())
                if (dialog->isVisible())
                    chooser = dialog;
            return chooser != nullptr;
        }(),
        10000);
    chooser->selectFile(path);
    // accept() is protected in QFileDialog, so it is called by name as a slot.
    QMetaObject::invokeMethod(chooser, "accept");
}

void TestScenarioQuitPreparedConfiguration::waitForFileWork(QWidget* configuration, const QString& start)
{
    auto* label = child<QLabel>(configuration, "fileWorkLabel");
    QTRY_VERIFY2_WITH_TIMEOUT(label->text().startsWith(start), qPrintable(label->text()), 20000);
}

// The cases build on each other: "none" returns before touching the page, the others type "SY",
// and "typed" needs no more than that.
void TestScenarioQuitPreparedConfiguration::prepare(QWidget* configuration, const QString& prepared)
{
    auto* station = child<QLineEdit>(configuration, "stationMidLineEdit");
    if (prepared == QLatin1String("none"))
        return;
    station->setText(QStringLiteral("SY"));
    if (prepared == QLatin1String("applied")) {
        m_simulator->clearHistory();
        QTest::mouseClick(child<QPushButton>(configuration, "applyPushButton"), Qt::LeftButton);
        // PVR7BOOT is sent only once the device took the write, as the refused case shows, so by
        // then nothing on the page is left unapplied.
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().contains("PVR7BOOT"), 20000);
        return;
    }
    if (prepared == QLatin1String("loaded")) {
        // Saved, the device's own shown again, then the file loaded.
        const QString path = m_folder->filePath(QStringLiteral("prepared.ini"));
        QTest::mouseClick(child<QPushButton>(configuration, "saveConfigPushButton"), Qt::LeftButton);
        choose(path);
        waitForFileWork(configuration, QStringLiteral("Configuration sauvegardée"));
        // Back to "SX" first, so that the "SY" checked at the end can only have come out of the
        // file.
        QTest::mouseClick(child<QPushButton>(configuration, "restorePushButton"), Qt::LeftButton);
        QCOMPARE(station->text(), QStringLiteral("SX"));
        QTest::mouseClick(child<QPushButton>(configuration, "loadConfigPushButton"), Qt::LeftButton);
        choose(path);
        waitForFileWork(configuration, QStringLiteral("Configuration chargée"));
        QCOMPARE(station->text(), QStringLiteral("SY"));
    }
}

void TestScenarioQuitPreparedConfiguration::preparedConfigurationGoesOnlyByTheOperatorsAnswer_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<QString>("answer");
    // Six rows for each end, twelve in all: typed and loaded with two answers each, then none and
    // applied, whose empty answer means that no question is expected. fromUtf8 keeps the ê of
    // "Quitter quand même", which a Latin-1 reading of its UTF-8 bytes would split in two.
    for (const char* end : {"menu", "window manager"}) {
        for (const char* prepared : {"typed", "loaded"})
            for (const char* answer : {"Ne pas quitter", "Quitter quand même"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                             .arg(QLatin1String(end), QLatin1String(prepared),
                                                  QString::fromUtf8(answer))))
                    << end << prepared << QString::fromUtf8(answer);
        for (const char* prepared : {"none", "applied"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(end), QLatin1String(prepared))))
                << end << prepared << QString();
    }
}

void TestScenarioQuitPreparedConfiguration::preparedConfigurationGoesOnlyByTheOperatorsAnswer()
{
    QFETCH(QString, end);
    QFETCH(QString, prepared);
    QFETCH(QString, answer);
    QWidget* configuration = nullptr;
    openConfigurationPage(&configuration);
    // A failed check in a helper leaves only that helper, so the test has to stop itself here or
    // go on with a missing page.
    if (QTest::currentTestFailed())
        return;
    prepare(configuration, prepared);
    if (QTest::currentTestFailed())
        return;
    LogCapture log;
    MainWindow* window = m_program->window();
    QuitQuestion::ask(window, end);

    if (answer.isEmpty()) {
        // Nothing of the operator's on the page: the window goes without a question.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
        // The box may exist for another reason; only its naming an unapplied configuration would
        // be wrong.
        auto* box = window->findChild<QMessageBox*>(QStringLiteral("savesAtQuitBox"));
        QVERIFY(!box || !box->text().contains(QStringLiteral("non appliquée")));
        return;
    }
    // Asked: the window stays, its box naming the configuration.
    QVERIFY(window->isVisible());
    QMessageBox* box = QuitQuestion::shown(window);
    QVERIFY(box);
    QVERIFY2(box->text().contains(QStringLiteral("Configuration du VR7 ")), qPrintable(box->text()));
    QVERIFY2(box->text().contains(QStringLiteral("saisie ou chargée sur sa page Configuration, non appliquée")),
             qPrintable(box->text()));
    // Enter pressed without reading keeps the configuration, as the default is to stay.
    QCOMPARE(box->defaultButton()->text(), QStringLiteral("Ne pas quitter"));
    QVERIFY(QuitQuestion::choose(box, answer));

    if (answer == QLatin1String("Ne pas quitter")) {
        // The window and what the operator prepared stay.
        QCoreApplication::processEvents();
        QVERIFY(window->isVisible());
        QCOMPARE(child<QLineEdit>(configuration, "stationMidLineEdit")->text(), QStringLiteral("SY"));
        QVERIFY(!m_simulator->receivedSentences().contains("PVR7BOOT"));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("Abandonné à la fermeture de HALVOREN, non appliqué : "
                                                         "Configuration du VR7 ")));
    nextStartsTell(QStringLiteral("Abandonné à la fermeture de HALVOREN, non appliqué : Configuration du VR7 "));
}

void TestScenarioQuitPreparedConfiguration::refusedApplyKeepsTheConfigurationPrepared_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("unanswered");
    for (const char* link : {"tcp", "serial"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, refused").arg(QLatin1String(link)))) << link << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, unanswered").arg(QLatin1String(link)))) << link << true;
    }
}

void TestScenarioQuitPreparedConfiguration::refusedApplyKeepsTheConfigurationPrepared()
{
    QFETCH(QString, link);
    QFETCH(bool, unanswered);
    QWidget* configuration = nullptr;
    openConfigurationPage(&configuration, link);
    if (QTest::currentTestFailed())
        return;
    prepare(configuration, QStringLiteral("typed"));
    // The device refuses the configuration, or keeps silent about it.
    m_simulator->state().answerOverrides.insert(
        "PVR7WCONF", unanswered ? QByteArray() : Vr7Simulator::controlSentence("PVR7ERROR,WCONF"));
    m_simulator->clearHistory();
    LogCapture told;
    auto* apply = child<QPushButton>(configuration, "applyPushButton");
    QTest::mouseClick(apply, Qt::LeftButton);
    // Apply is off while the answer is awaited; checking it here makes the wait below one for its
    // return, not for a button that was enabled all along.
    QVERIFY(!apply->isEnabled());
    // Offered again once the device refused, or its answer's time-out passed.
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled(), 60000);
    QVERIFY2(told.contains(LogLevels::Error, QStringLiteral("séquence de modification de la configuration du VR7")),
             qPrintable(told.linesFrom(LogLevels::Info)));
    // With the history cleared before the click, these two checks show that the write was sent and
    // that no PVR7BOOT followed it.
    QVERIFY(m_simulator->receivedSentences().contains("PVR7WCONF"));
    QVERIFY(!m_simulator->receivedSentences().contains("PVR7BOOT"));
    QCOMPARE(child<QLineEdit>(configuration, "stationMidLineEdit")->text(), QStringLiteral("SY"));

    // What the device did not take is still the operator's: the quit asks about it.
    MainWindow* window = m_program->window();
    QuitQuestion::ask(window, QStringLiteral("menu"));
    QVERIFY(window->isVisible());
    QMessageBox* box = QuitQuestion::shown(window);
    QVERIFY(box);
    QVERIFY2(box->text().contains(QStringLiteral("saisie ou chargée sur sa page Configuration, non appliquée")),
             qPrintable(box->text()));
    // Escape has to count as staying, so the typed station is still there afterwards.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QCOMPARE(child<QLineEdit>(configuration, "stationMidLineEdit")->text(), QStringLiteral("SY"));
}

void TestScenarioQuitPreparedConfiguration::endWithoutQuestionGivesThePreparedConfigurationUp()
{
    QWidget* configuration = nullptr;
    openConfigurationPage(&configuration);
    if (QTest::currentTestFailed())
        return;
    prepare(configuration, QStringLiteral("typed"));
    LogCapture log;
    MainWindow* window = m_program->window();
    // Called directly with the reason a signal would give; the test itself raises no signal.
    HalvorenApplication::instance()->endWithoutQuestion(QStringLiteral("Signal SIGTERM reçu"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
    // The box may have been created without being shown, so either its absence or its being hidden
    // will do.
    auto* box = window->findChild<QMessageBox*>(QStringLiteral("savesAtQuitBox"));
    QVERIFY(!box || !box->isVisible());
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("Abandonné à la fermeture de HALVOREN, non appliqué : "
                                                         "Configuration du VR7 ")));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioQuitPreparedConfiguration)
#include "tst_scenario_quitpreparedconfiguration.moc"
