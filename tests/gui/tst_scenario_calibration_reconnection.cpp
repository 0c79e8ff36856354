#include "CalibrationScenarioFixture.h"
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"

#include "ConnectionConfigurationManager.h"
#include "calibration/CalibrationManager.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "validation/ValidationManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

using namespace Halvoren::Core::Log;

// Sine runs whose link closed after them: recorded from the samples held, under the run's
// names, codes, unit and picture sizes, or refused saying why.
class TestScenarioCalibrationReconnection : public CalibrationScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void validationAfterAReconnection();
    void overriddenRunSavedAfterAReconnection();
    void slowChannelsOfAClosedLinkAreRefusedSayingSo_data();
    void slowChannelsOfAClosedLinkAreRefusedSayingSo();
    void owedStopReachesItsDeviceWhicheverWayBack_data();
    void owedStopReachesItsDeviceWhicheverWayBack();

private:
    // The simulator's terminal behind a fixed port name, kept as the most recent source and
    // connected from the menu.
    void connectOverAFixedPortName();
    // The device's cable plugged in again: a new terminal under the same port name.
    void plugInAgain();
    // Connects the way the operator comes back: "tool bar", "recent" (the same entry chosen
    // again), "another and back" (another recent source, which fails, then this one), "dialog"
    // (the data source command's connection dialog) or "restart" (the program closed and
    // started again, then its connect command).
    void comeBack(const QString& way);
    // The sentences the simulator took since `before`, by command word, BYE left out.
    QList<QByteArray> askedSince(int before) const;
    // The text the banner shows.
    QString bannerText() const;
    QString m_fixedPort;
    // What the banner keeps showing while a stop is owed, once the toasts shown ended; empty
    // when none is.
    QString m_standingWarning;
    // The link closed with the command and opened again, the channels ticked again.
    void reconnect(const QStringList& channels);
    // The channel's plot in the time-series view, once laid out in it.
    VisualizationPlotWidget* shownPlot(const QString& code);
};

VisualizationPlotWidget* TestScenarioCalibrationReconnection::shownPlot(const QString& code)
{
    auto* series = m_program->window()->findChild<VisualizationWidget*>();
    VisualizationPlotWidget* plot = nullptr;
    [&] {
        QVERIFY(series);
        // Laid out: no taller than the view, or at its least height in a view shorter than that.
        QTRY_VERIFY_WITH_TIMEOUT((plot = series->plotWidget(deviceNode(code))) && plot->isVisible()
                                     && plot->width() > series->width() / 2
                                     && plot->height() <= qMax(series->height() - 1, plot->minimumSizeHint().height()),
                                 5000);
    }();
    return plot;
}

void TestScenarioCalibrationReconnection::reconnect(const QStringList& channels)
{
    disconnectWithTheCommand();
    commands()->connectAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(channels.first())), 5000);
    selectChannels(channels, Qt::Checked);
}

void TestScenarioCalibrationReconnection::validationAfterAReconnection()
{
    emptyTheSaveFolder();
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    const Span span = completedSineRun();

    // The link closed and opened again, the channel shown again as the operator finds it: the
    // run's samples are still held, and recorded.
    reconnect({QStringLiteral("BDF")});
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validationDock(), "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
    const QByteArray ini = contentsOf(savedFile(QStringLiteral("validation.ini")));
    // Under the device's codes, in its station's folder, with the run drawn.
    const QString mseed = savedFile(QStringLiteral("mseed"));
    const QString station = QString::fromLatin1(m_simulator->state().station);
    const SeedCodes expected{QStringLiteral("NX"), station, QString::fromLatin1(m_simulator->state().location),
                             QStringLiteral("BDF")};
    for (const SeedCodes& record : recordCodes(mseed))
        QVERIFY2(record == expected, qPrintable(QStringLiteral("%1.%2.%3.%4").arg(record.network, record.station,
                                                                                 record.location, record.channel)));
    const QString place = QDir(m_program->application()->getValidationManager()->getSaveDirectoryPath())
                              .relativeFilePath(QFileInfo(mseed).path());
    const QString stationFolder = place.section(QLatin1Char('/'), 0, 0);
    QVERIFY2(stationFolder.contains(station) && place.count(QLatin1Char('/')) == 1
                 && place.endsWith(QLatin1Char('.') + stationFolder + QStringLiteral(".BDF")),
             qPrintable(place));
    // The channel shown again is another node: the pictures draw the run's samples under the
    // name its channel had.
    const QImage plot(savedFile(QStringLiteral("plot.png")));
    const double coverage = curveCoverage(plot);
    QVERIFY2(coverage > 0.5, qPrintable(QStringLiteral("curve in %1 of the columns").arg(coverage)));
    QVERIFY2(plot.text(QStringLiteral("title")).contains(QStringLiteral("/BDF")),
             qPrintable(plot.text(QStringLiteral("title"))));

    // A new acquisition released them (the device may send again the end of its buffer):
    // nothing more can be recorded of that run.
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
    commands()->startAcquisitionAction()->trigger();
    // The first sample held on the channel, whatever node stands for it now.
    const auto firstHeld = [this] {
        double first = 0.0;
        const AcquisitionNodes nodes = dataManager()->getDataSourceAcquiredNodes(IDataSourceNode::DATA);
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
            const Samples held = samplesOf(dataManager()->getData(it.key()));
            if (dataManager()->getCompleteName(it.key()).endsWith(QStringLiteral("/BDF")) && !held.values.isEmpty())
                first = std::max(first, held.values.firstKey() * 1000.0 / held.rate);
        }
        return first;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(firstHeld() > span.start,
                              qPrintable(QStringLiteral("first held sample at %1 ms, run ended at %2 ms, acquisition %3")
                                             .arg(firstHeld(), 0, 'f', 0)
                                             .arg(span.end, 0, 'f', 0)
                                             .arg(int(controller()->getDataSourceAcquisitionState()))),
                              20000);
    child<QTextEdit>(validationDock(), "commentaryTextEdit")->setPlainText(QStringLiteral("Revue"));
    const int warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    pressSave();
    verifyRefused(QStringLiteral("ne sont plus toutes disponibles"), warnings);
    QCOMPARE(contentsOf(savedFile(QStringLiteral("validation.ini"))), ini);
}

// BDF in mPa with the operator's sensitivity: its record saved before and after a
// reconnection has the same pictures, drawn in the override and saying so, and the save
// after the reconnection looks for nothing of the former connection's nodes.
void TestScenarioCalibrationReconnection::overriddenRunSavedAfterAReconnection()
{
    emptyTheSaveFolder();
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    SelectionTreeWidgetItem* channel = deviceItem(channelPath(QStringLiteral("BDF")));
    QVERIFY(channel);
    OverridingParameters overriding;
    overriding.isOverriddenUnit = true;
    overriding.unit = QStringLiteral("mPa");
    overriding.isOverriddenSensitivity = true;
    overriding.sensitivity = 0.02945;
    channel->setOverridingParameters(overriding);
    completedSineRun();
    auto* state = child<QLabel>(validationDock(), "validationStateLabel");
    const QString note = QStringLiteral("Tracé en mPa avec la sensibilité 0,02945 choisies par l'opérateur ; "
                                        "données enregistrées en Pa");

    VisualizationPlotWidget* plotBefore = shownPlot(QStringLiteral("BDF"));
    QVERIFY(plotBefore);
    const QSize shownBefore = plotBefore->size();
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(state->text(), QStringLiteral("La validation a été enregistrée"), 10000);
    const QImage plotShown(savedFile(QStringLiteral("plot.png")));
    const QImage dspShown(savedFile(QStringLiteral("dsp.png")));
    for (const QImage& picture : {plotShown, dspShown})
        QVERIFY2(picture.text(QStringLiteral("Description")).startsWith(note),
                 qPrintable(picture.text(QStringLiteral("Description"))));

    reconnect({QStringLiteral("BDF")});
    // Its plot as the operator finds it, laid out in the view (a window of other sizes may
    // give it a few pixels more or less than before).
    VisualizationPlotWidget* plotNow = shownPlot(QStringLiteral("BDF"));
    QVERIFY(plotNow);
    const QSize shownNow = plotNow->size();
    LogCapture log;
    // The same run's record, replaced.
    m_prompter->answerMessage(QMessageBox::Yes);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(state->text(), QStringLiteral("La validation a été enregistrée"), 10000);
    for (const LogCapture::Entry& entry : log.entries())
        QVERIFY2(entry.level < LogLevels::Warn, qPrintable(entry.message));

    const QDir screenshots(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    QDir().mkpath(screenshots.path());
    const QList<QPair<QString, QImage>> pictures = {{QStringLiteral("plot.png"), plotShown},
                                                     {QStringLiteral("dsp.png"), dspShown}};
    for (const auto& shown : pictures) {
        const QImage picture(savedFile(shown.first));
        QVERIFY(!picture.isNull());
        picture.save(screenshots.filePath(QStringLiteral("validation-reconnection-%1").arg(shown.first)));
        QVERIFY2(picture.text(QStringLiteral("Description")).startsWith(note),
                 qPrintable(picture.text(QStringLiteral("Description"))));
        QCOMPARE(picture.width(), shown.second.width());
        QVERIFY2(std::abs(picture.height() - shown.second.height()) <= std::abs(shownNow.height() - shownBefore.height()),
                 qPrintable(QStringLiteral("%1 px high against %2 px, its plot %3 px against %4 px")
                                .arg(picture.height())
                                .arg(shown.second.height())
                                .arg(shownNow.height())
                                .arg(shownBefore.height())));
    }
    const QImage plot(savedFile(QStringLiteral("plot.png")));
    QVERIFY2(curveCoverage(plot) > 0.5, qPrintable(QString::number(curveCoverage(plot))));
    QVERIFY2(plot.text(QStringLiteral("title")).contains(QStringLiteral("/BDF")),
             qPrintable(plot.text(QStringLiteral("title"))));
}

void TestScenarioCalibrationReconnection::slowChannelsOfAClosedLinkAreRefusedSayingSo_data()
{
    QTest::addColumn<int>("samplesPerRecord");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("earlierRecords");

    // A run of 20 s whose closing record of the temperature (8 s long) has not come yet (it
    // may have, a time in eight, by the time the run is seen complete); its earlier ones have.
    QTest::newRow("earlier records came") << 8 << 20 << true;
    // A run of 5 s done before the temperature's first record (20 s long) came.
    QTest::newRow("no record came") << 20 << 2 << false;
}

// The temperature at 1 Hz: the device hangs up before the record that closes the run's span
// came. The refusal says that link will bring nothing more, before and after a reconnection,
// whether or not the channel's earlier records came.
void TestScenarioCalibrationReconnection::slowChannelsOfAClosedLinkAreRefusedSayingSo()
{
    QFETCH(int, samplesPerRecord);
    QFETCH(int, repeat);
    QFETCH(bool, earlierRecords);
    emptyTheSaveFolder();
    m_simulator->state().speed = 1.0;
    m_simulator->state().environmentSampleRate = 1.0;
    m_simulator->state().samplesPerRecord = samplesPerRecord;
    connectOverTcp();
    selectChannels({QStringLiteral("BDF"), QStringLiteral("LKO")}, Qt::Checked);
    ValidationManager* validations = m_program->application()->getValidationManager();
    Span span;
    for (int run = 0; run < 5 && (run == 0 || sentUntil(*m_simulator, "LKO") > span.end); ++run) {
        QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
        runFromTheDock(
            QStringLiteral("Sinus"),
            {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, repeat}}, 2);
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 40000);
        span = spanOf(completed);
        // The pressure's closing record, a fraction of a second long, comes at once: the link
        // closes after it.
        QTRY_VERIFY2_WITH_TIMEOUT(!validations->saveRefusal().contains(QStringLiteral("/BDF")),
                                  qPrintable(validations->saveRefusal()), 5000);
    }
    QVERIFY2(sentUntil(*m_simulator, "LKO") <= span.end,
             qPrintable(QStringLiteral("temperature sent until %1 ms, run ended at %2 ms")
                            .arg(sentUntil(*m_simulator, "LKO"), 0, 'f', 0)
                            .arg(span.end, 0, 'f', 0)));
    QCOMPARE(sentUntil(*m_simulator, "LKO") > 0.0, earlierRecords);
    m_simulator->closeConnection();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 10000);
    const QString closed = QStringLiteral("ne sont pas toutes arrivées avant la fermeture de la liaison qui les "
                                          "apportait : elles ne viendront plus");
    QVERIFY2(validations->saveRefusal().contains(closed), qPrintable(validations->saveRefusal()));
    QVERIFY2(validations->saveRefusal().contains(QStringLiteral("/LKO")), qPrintable(validations->saveRefusal()));

    commands()->connectAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("LKO"))), 5000);
    selectChannels({QStringLiteral("BDF"), QStringLiteral("LKO")}, Qt::Checked);
    const int warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    pressSave();
    verifyRefused(closed, warnings);
    QVERIFY(filesUnder(validations->getSaveDirectoryPath()).isEmpty());
}

void TestScenarioCalibrationReconnection::connectOverAFixedPortName()
{
    QVERIFY(m_simulator->openPty());
    m_fixedPort = m_folder->filePath(QStringLiteral("vr7"));
    QVERIFY(QFile::link(m_simulator->ptyPath(), m_fixedPort));
    addRecentSource({{QStringLiteral("Timeout"), 5000},
                     {QStringLiteral("AutoConnect"), true},
                     {QStringLiteral("Protocol"), QStringLiteral("RS232")},
                     {QStringLiteral("PortCom"), m_fixedPort}});
    connectFromRecentMenu();
}

void TestScenarioCalibrationReconnection::plugInAgain()
{
    QVERIFY(m_simulator->openPty());
    QVERIFY(QFile::remove(m_fixedPort));
    QVERIFY(QFile::link(m_simulator->ptyPath(), m_fixedPort));
}

void TestScenarioCalibrationReconnection::comeBack(const QString& way)
{
    const auto chooseRecent = [this](const QString& description) {
        // The menu is rebuilt once the list changed.
        const auto entry = [this, description]() -> QAction* {
            for (QAction* action : recentMenu()->actions())
                if (action->text().endsWith(QStringLiteral(": ") + description))
                    return action;
            return nullptr;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(entry(), qPrintable(description), 5000);
        entry()->trigger();
    };
    if (way == QLatin1String("tool bar")) {
        commands()->connectAction()->trigger();
    } else if (way == QLatin1String("recent")) {
        chooseRecent(QStringLiteral("VR7 simulé"));
    } else if (way == QLatin1String("another and back")) {
        // A port nothing listens on: the other source's connection fails.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const int port = closed.serverPort();
        closed.close();
        Configuration other = tcpSettings();
        other.insert(QStringLiteral("TCPPort"), port);
        m_program->application()->getConnectionConfigurationManager()->addConfiguration(
            Driver, controller()->getVersion(Driver), QStringLiteral("Autre VR7"), other);
        LogCapture log;
        chooseRecent(QStringLiteral("Autre VR7"));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::ErrorToast, QStringLiteral("Connexion au VR7 impossible")),
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 10000);
        // The failure did not take the device's state from the banner: it comes back.
        if (!m_standingWarning.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(bannerText(), m_standingWarning, 15000);
        chooseRecent(QStringLiteral("VR7 simulé"));
    } else if (way == QLatin1String("dialog")) {
        connectThroughTheDialogs();
    } else {
        m_program->closeWindow();
        ProgramFixture::unloadDataSource();
        // The started program makes the most recent source again, unconnected.
        startWindow();
        ProgramStart::openCommandLine(*m_program->window(), {QStringLiteral("halvoren-gui")});
        QTRY_VERIFY_WITH_TIMEOUT(controller()->isDataSourceActive(), 5000);
        // The started program shows the device's state before any connection, once the toasts
        // of its start ended.
        if (!m_standingWarning.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(bannerText(), m_standingWarning, 15000);
        commands()->connectAction()->trigger();
    }
    // As long as a handshake may take on a loaded machine, as the fixture's own connections wait.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 30000);
}

QString TestScenarioCalibrationReconnection::bannerText() const
{
    auto* banner = m_program->window()->findChild<QToolBar*>(QStringLiteral("toastWidget"));
    auto* text = banner ? banner->findChild<QLabel*>(QStringLiteral("labelMessage")) : nullptr;
    return text && banner->isVisible() ? text->text() : QString();
}

QList<QByteArray> TestScenarioCalibrationReconnection::askedSince(int before) const
{
    QList<QByteArray> asked;
    for (const QByteArray& sentence : m_simulator->receivedSentences().mid(before)) {
        if (sentence != "BYE")
            asked << sentence.split(',').first();
    }
    return asked;
}

void TestScenarioCalibrationReconnection::owedStopReachesItsDeviceWhicheverWayBack_data()
{
    QTest::addColumn<QString>("calibration");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("way");
    // The device's answer to the first stop it is sent: "PVR7OK", or a refusal.
    QTest::addColumn<QByteArray>("firstAnswer");
    // Another device (another serial number) answers on the same address first.
    QTest::addColumn<bool>("anotherDeviceFirst");

    const auto row = [](const char* name, const char* calibration, const char* link, const char* way,
                        const QByteArray& firstAnswer, bool anotherDeviceFirst) {
        QTest::newRow(name) << QString::fromLatin1(calibration) << QString::fromLatin1(link) << QString::fromLatin1(way)
                            << firstAnswer << anotherDeviceFirst;
    };
    const QByteArray ok("PVR7OK");
    row("sine, TCP reset, tool bar", "Sinus", "tcp", "tool bar", ok, false);
    row("MLS, serial port gone, tool bar", "MLS", "serial", "tool bar", ok, false);
    row("sine, serial port gone, same recent source", "Sinus", "serial", "recent", ok, false);
    row("MLS, TCP reset, same recent source", "MLS", "tcp", "recent", ok, false);
    row("sine, TCP reset, another source and back", "Sinus", "tcp", "another and back", ok, false);
    row("MLS, TCP reset, connection dialog", "MLS", "tcp", "dialog", ok, false);
    row("sine, TCP reset, restart", "Sinus", "tcp", "restart", ok, false);
    row("MLS, serial port gone, restart", "MLS", "serial", "restart", ok, false);
    row("sine, TCP reset, another device first", "Sinus", "tcp", "tool bar", ok, true);
    row("MLS, serial port gone, another device first", "MLS", "serial", "recent", ok, true);
    row("sine, TCP reset, stop refused", "Sinus", "tcp", "recent", "PVR7ERROR,PARAM", false);
    row("MLS, serial port gone, stop refused on a noisy line", "MLS", "serial", "tool bar", "PVR7ERROR,CHECKSUM",
        false);
}

// A sine or an MLS cut by a lost link leaves the device running its excitation: whichever way
// the operator comes back to that device, its stop is the first thing it is sent once it said
// who it is; never to another device; only its OK settles it.
void TestScenarioCalibrationReconnection::owedStopReachesItsDeviceWhicheverWayBack()
{
    QFETCH(QString, calibration);
    QFETCH(QString, link);
    QFETCH(QString, way);
    QFETCH(QByteArray, firstAnswer);
    QFETCH(bool, anotherDeviceFirst);
    m_standingWarning.clear();
    const bool serial = link == QLatin1String("serial");
    if (serial)
        connectOverAFixedPortName();
    else
        connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = validationDock();
    // Long enough that the device would run it on long after the link was lost.
    if (calibration == QLatin1String("Sinus")) {
        chooseCalibration(validation, calibration,
                          {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 100}});
    } else {
        chooseCalibration(validation, calibration,
                          {{MLSCalibrationParameter::ORDER_KEY, 15}, {MLSCalibrationParameter::REPEAT_KEY, 10}});
    }
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->isCalibrating() && calibrations()->isCalibrationRunning(), 20000);
    const QByteArray owed = m_simulator->state().serialNumber;

    LogCapture log;
    // A TCP reset, or the cable pulled: the terminal and its name go.
    m_simulator->closeConnection();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 10000);
    QCOMPARE(log.count(LogLevels::ErrorToast, QStringLiteral("l'arrêt lui sera envoyé dès la prochaine connexion")), 1);
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
    // The link was lost, not never opened; the stop is owed, not failed.
    QVERIFY(!log.contains(LogLevels::Error, QStringLiteral("connexion non initialisée")));
    QVERIFY(!log.contains(LogLevels::Error, QStringLiteral("PVR7CALSTOP")));
    QVERIFY(m_simulator->isCalibrating());
    // Kept with the plug-in's own settings, for a program started again.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"),
                       QStringLiteral("HALVOREN"));
    settings.beginGroup(QStringLiteral("VR7OwedCalibrationStops"));
    QVERIFY2(settings.childGroups().contains(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(owed)))),
             qPrintable(settings.childGroups().join(QLatin1Char(' '))));
    QCOMPARE(settings.value(QString::fromLatin1(owed) + QStringLiteral("/cause")).toString(), QStringLiteral("link-lost"));
    m_standingWarning = QStringLiteral("L'appareil %1 exécute peut-être encore son excitation d'étalonnage : l'arrêt "
                                       "lui sera envoyé dès la prochaine connexion.")
                            .arg(QString::fromLatin1(owed));
    if (serial)
        plugInAgain();

    if (anotherDeviceFirst) {
        // Another VR7 at the same address: asked who it is, and nothing of the run.
        m_simulator->state().serialNumber = "VR7SIM000077";
        const int before = m_simulator->receivedSentences().size();
        comeBack(way);
        const QList<QByteArray> asked = askedSince(before);
        QVERIFY2(!asked.isEmpty() && !asked.contains("PVR7CALSTOP"), asked.join(' ').constData());
        QVERIFY(m_simulator->isCalibrating());
        disconnectWithTheCommand();
        m_simulator->state().serialNumber = owed;
    }
    if (firstAnswer != "PVR7OK") {
        m_simulator->state().answerBodyOverrides.insert("PVR7CALSTOP", firstAnswer);
        const int before = m_simulator->receivedSentences().size();
        comeBack(way);
        const QList<QByteArray> asked = askedSince(before);
        QVERIFY2(asked.mid(0, 2) == (QList<QByteArray>{"PVR7QID", "PVR7CALSTOP"}), asked.join(' ').constData());
        // Refused: still owed, and the operator hears the device may still be exciting.
        QVERIFY(m_simulator->isCalibrating());
        QVERIFY(!log.contains(LogLevels::InfoToast, QStringLiteral("est arrêté sur le VR7")));
        QCOMPARE(log.count(LogLevels::ErrorToast, QStringLiteral("a refusé l'arrêt de l'étalonnage")), 1);
        m_simulator->state().answerBodyOverrides.remove("PVR7CALSTOP");
        disconnectWithTheCommand();
        way = QStringLiteral("tool bar");
    }
    // Once it said who it is, the device is told to stop before anything else.
    int before = m_simulator->receivedSentences().size();
    comeBack(way);
    QList<QByteArray> asked = askedSince(before);
    QVERIFY2(asked.mid(0, 2) == (QList<QByteArray>{"PVR7QID", "PVR7CALSTOP"}), asked.join(' ').constData());
    QVERIFY(!m_simulator->isCalibrating());
    QCOMPARE(log.count(LogLevels::InfoToast, QStringLiteral("est arrêté sur le VR7")), 1);
    // The banner's words stay true: the device no longer excites (the news of the loss, still
    // shown, end in their time).
    QTRY_VERIFY_WITH_TIMEOUT(bannerText() != m_standingWarning, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!bannerText().contains(QStringLiteral("exécute peut-être encore")), 15000);
    m_standingWarning.clear();
    // Settled: the next connection sends it no more.
    disconnectWithTheCommand();
    before = m_simulator->receivedSentences().size();
    comeBack(QStringLiteral("tool bar"));
    asked = askedSince(before);
    QVERIFY2(!asked.contains("PVR7CALSTOP"), asked.join(' ').constData());
    settings.sync();
    QVERIFY2(settings.childKeys().isEmpty(), qPrintable(settings.childKeys().join(QLatin1Char(' '))));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioCalibrationReconnection)
#include "tst_scenario_calibration_reconnection.moc"
