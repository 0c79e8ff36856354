#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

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
    // Last: the application stays ending.
    void endWithoutQuestionGivesThePreparedConfigurationUp();

private:
    // The configuration page once the connection's read-out is over.
    void openConfigurationPage(QWidget** configuration);
    // Brings about on the page what `prepared` names: "typed", "loaded", "applied" or "none".
    void prepare(QWidget* configuration, const QString& prepared);
    // Answers the file chooser the page shows with `path`.
    void choose(const QString& path);
    void waitForFileWork(QWidget* configuration, const QString& start);
    void quit(const QString& end);
};

void TestScenarioQuitPreparedConfiguration::openConfigurationPage(QWidget** configuration)
{
    connectOverTcp();
    *configuration = page("VR7InternalConfigurationWidget");
    QVERIFY(*configuration);
    auto* station = child<QLineEdit>(*configuration, "stationMidLineEdit");
    auto* apply = child<QPushButton>(*configuration, "applyPushButton");
    // Until Apply is enabled each configuration sentence refreshes the page.
    QTRY_VERIFY_WITH_TIMEOUT(station->text() == QStringLiteral("SX") && apply->isEnabled(), 20000);
}

void TestScenarioQuitPreparedConfiguration::choose(const QString& path)
{
    QFileDialog* chooser = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (QFileDialog* dialog : m_program->window()->findChildren<QFileDialog*>())
                if (dialog->isVisible())
                    chooser = dialog;
            return chooser != nullptr;
        }(),
        10000);
    chooser->selectFile(path);
    QMetaObject::invokeMethod(chooser, "accept");
}

void TestScenarioQuitPreparedConfiguration::waitForFileWork(QWidget* configuration, const QString& start)
{
    auto* label = child<QLabel>(configuration, "fileWorkLabel");
    QTRY_VERIFY2_WITH_TIMEOUT(label->text().startsWith(start), qPrintable(label->text()), 20000);
}

void TestScenarioQuitPreparedConfiguration::prepare(QWidget* configuration, const QString& prepared)
{
    auto* station = child<QLineEdit>(configuration, "stationMidLineEdit");
    if (prepared == QLatin1String("none"))
        return;
    station->setText(QStringLiteral("SY"));
    if (prepared == QLatin1String("applied")) {
        m_simulator->clearHistory();
        QTest::mouseClick(child<QPushButton>(configuration, "applyPushButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().contains("PVR7BOOT"), 20000);
        return;
    }
    if (prepared == QLatin1String("loaded")) {
        // Saved, the device's own shown again, then the file loaded.
        const QString path = m_folder->filePath(QStringLiteral("prepared.ini"));
        QTest::mouseClick(child<QPushButton>(configuration, "saveConfigPushButton"), Qt::LeftButton);
        choose(path);
        waitForFileWork(configuration, QStringLiteral("Configuration sauvegardée"));
        QTest::mouseClick(child<QPushButton>(configuration, "restorePushButton"), Qt::LeftButton);
        QCOMPARE(station->text(), QStringLiteral("SX"));
        QTest::mouseClick(child<QPushButton>(configuration, "loadConfigPushButton"), Qt::LeftButton);
        choose(path);
        waitForFileWork(configuration, QStringLiteral("Configuration chargée"));
        QCOMPARE(station->text(), QStringLiteral("SY"));
    }
}

void TestScenarioQuitPreparedConfiguration::quit(const QString& end)
{
    MainWindow* window = m_program->window();
    if (end == QLatin1String("menu")) {
        window->findChild<QAction*>(QStringLiteral("actionQuit"))->trigger();
    } else {
        // As the window manager's close (title bar, Alt+F4) reaches the window.
        QCloseEvent close;
        QCoreApplication::sendEvent(window->windowHandle(), &close);
    }
}

void TestScenarioQuitPreparedConfiguration::preparedConfigurationGoesOnlyByTheOperatorsAnswer_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<QString>("answer");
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
    if (QTest::currentTestFailed())
        return;
    prepare(configuration, prepared);
    if (QTest::currentTestFailed())
        return;
    LogCapture log;
    MainWindow* window = m_program->window();
    quit(end);

    if (answer.isEmpty()) {
        // Nothing of the operator's on the page: the window goes without a question.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
        auto* box = window->findChild<QMessageBox*>(QStringLiteral("savesAtQuitBox"));
        QVERIFY(!box || !box->text().contains(QStringLiteral("non appliquée")));
        return;
    }
    // Asked: the window stays, its box naming the configuration.
    QVERIFY(window->isVisible());
    QMessageBox* box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = window->findChild<QMessageBox*>(QStringLiteral("savesAtQuitBox")))
                                 && box->isVisible(),
                             10000);
    QVERIFY2(box->text().contains(QStringLiteral("Configuration du VR7 ")), qPrintable(box->text()));
    QVERIFY2(box->text().contains(QStringLiteral("saisie ou chargée sur sa page Configuration, non appliquée")),
             qPrintable(box->text()));
    QCOMPARE(box->defaultButton()->text(), QStringLiteral("Ne pas quitter"));
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == answer)
            chosen = button;
    QVERIFY(chosen);
    chosen->click();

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
    HalvorenApplication::instance()->endWithoutQuestion(QStringLiteral("Signal SIGTERM reçu"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
    auto* box = window->findChild<QMessageBox*>(QStringLiteral("savesAtQuitBox"));
    QVERIFY(!box || !box->isVisible());
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("Abandonné à la fermeture de HALVOREN, non appliqué : "
                                                         "Configuration du VR7 ")));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioQuitPreparedConfiguration)
#include "tst_scenario_quitpreparedconfiguration.moc"
