#include "CalibrationScenarioFixture.h"
#include "HalvorenGuiTest.h"
#include "KeyboardOperator.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "SimulatedVr7Memory.h"

#include "Recording/RecordingController.h"
#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "calibration/CalibrationManager.h"
#include "mainwindow/MainWindow.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "validation/ValidationManager.h"
#include "validation/ValidationWidget.h"
#include "widgets/docks/CustomDockWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFileInfo>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

using namespace Halvoren::Core::Log;
using namespace KeyboardOperator;

namespace {

// Whether the connection's dock is behind another of its tab group, as the group's tab bar
// shows it.
bool connectionCovered(QWidget* window, QDockWidget* connection)
{
    for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
        bool holdsIt = false;
        for (int tab = 0; tab < tabs->count(); ++tab)
            holdsIt = holdsIt || tabs->tabText(tab) == connection->windowTitle();
        if (holdsIt && tabs->isVisible())
            return tabs->tabText(tabs->currentIndex()) != connection->windowTitle();
    }
    return false;
}

// What is wrong with a stop of Tab: nothing focused, a control out of sight, or no ring
// around it.
QString troublesOfAStop(QWidget* stop, QWidget* window, QDockWidget* connection)
{
    if (!stop)
        return QStringLiteral("no focus");
    const QString name = QStringLiteral("%1 (%2)").arg(stop->objectName(), stop->metaObject()->className());
    if (!stop->isVisible())
        return QStringLiteral("hidden: %1").arg(name);
    if (stop->window() == window && connection->isAncestorOf(stop) && connectionCovered(window, connection))
        return QStringLiteral("under the spectra: %1").arg(name);
    for (QFocusFrame* ring : stop->window()->findChildren<QFocusFrame*>())
        if (ring->isVisible() && ring->widget() == stop)
            return QString();
    return QStringLiteral("no ring: %1").arg(name);
}

// A picture of the active window, left for review.
void takePicture(const QString& name)
{
    QWidget* shown = QApplication::activeWindow();
    if (!shown)
        return;
    QTest::qWaitForWindowExposed(shown);
    Screenshots::save(shown->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                      QStringLiteral("keyboard-") + name);
}

} // namespace

// The operator who works with the keyboard alone, on a real X server.
class TestScenarioKeyboardXvfb : public CalibrationScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void keyboardAloneFromTheStartToADownload();
};

// From the program's start to a memory download, by keys alone, with the spectra's dock over
// the connection's as after a first calibration: the connection dialog, the device's
// configuration written, the recording's folder and format, a recorded acquisition, a sine
// run, its validation saved, its report, and an hour of the device's memory. Every control is
// reached by Tab, a menu's mnemonic or a command's key where the keyboard is; at every stop
// the focus is on a control the operator sees, ringed; pictures of the main steps are left
// for review.
void TestScenarioKeyboardXvfb::keyboardAloneFromTheStartToADownload()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    emptyTheSaveFolder();
    SimulatedVr7Memory::fill(m_simulator->state(), SimulatedVr7Memory::utcMs(0, 0),
                             SimulatedVr7Memory::utcMs(0, 0) + 60 * 60 * 1000, SimulatedVr7Memory::PressureOnly);
    QVERIFY(m_simulator->listenTcp());
    startWindow();
    MainWindow* window = m_program->window();
    auto* connectionDock = child<CustomDockWidget>(window, "connectionDockWidget");
    auto* spectraDock = child<CustomDockWidget>(window, "dspDockWidget");
    spectraDock->show();
    QVERIFY(KeyboardOperator::activate(window));
    QVERIFY(connectionCovered(window, connectionDock));
    QStringList stopTroubles;
    watchStops([&stopTroubles, window, connectionDock](QWidget* stop) {
        const QString troubles = troublesOfAStop(stop, window, connectionDock);
        if (!troubles.isEmpty() && stopTroubles.size() < 20)
            stopTroubles << troubles;
    });

    // The data source's menu by its mnemonic, its first command, the connection typed.
    QString trouble;
    const QString port = QString::number(m_simulator->tcpPort());
    m_prompter->answerDialog([&trouble, port](QDialog* dialog) {
        return driveDialog(dialog, trouble, [&] {
            auto* protocol = child<QComboBox>(dialog, "protocolComboBox");
            if (!tabTo(protocol) || !chooseByKeys(protocol, QStringLiteral("TCP/IP"))) {
                trouble = QStringLiteral("protocol not chosen by keys");
                return;
            }
            auto* address = child<QLineEdit>(dialog, "ipAddressLineEdit");
            if (!tabTo(address)) {
                trouble = QStringLiteral("address not reached by Tab");
                return;
            }
            press(Qt::Key_Home);
            QTest::keyClicks(address, QStringLiteral("127.0.0.1"));
            auto* tcpPort = child<QSpinBox>(dialog, "tcpPortSpinBox");
            if (!tabTo(tcpPort)) {
                trouble = QStringLiteral("port not reached by Tab");
                return;
            }
            press(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), port);
            press(Qt::Key_Return);
        });
    });
    QVERIFY(chooseInMenu(Qt::Key_S, commands()->selectDataSourceAction()));
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    QCOMPARE(m_prompter->prompts(ScriptedPrompter::Kind::Dialog).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("BDF"))), 10000);
    QVERIFY(KeyboardOperator::activate(window));

    takePicture(QStringLiteral("1-connected"));

    // The device's configuration, from its page's tab: the station renamed and applied, the
    // device restarted and connected again from the data source's menu.
    auto* central = child<QTabWidget>(window, "tabWidget");
    QVERIFY(tabTo(central->tabBar()));
    for (int presses = 0; presses < central->count() && central->tabText(central->currentIndex()) != "Gestion VR7D";
         ++presses)
        press(Qt::Key_Right);
    QCOMPARE(central->tabText(central->currentIndex()), QStringLiteral("Gestion VR7D"));
    QWidget* management = page("VR7InternalWidget");
    QVERIFY(management);
    auto* pageList = child<QListWidget>(management, "listWidget");
    // Right after the page's tab.
    QVERIFY(tabTo(pageList, 3));
    press(Qt::Key_Home);
    QWidget* configuration = page("VR7InternalConfigurationWidget");
    QTRY_VERIFY(configuration->isVisible());
    auto* apply = child<QPushButton>(configuration, "applyPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled(), 20000);
    auto* station = child<QLineEdit>(configuration, "stationMidLineEdit");
    // Through the channel table and out of it.
    QVERIFY(tabTo(station, 40));
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(station, QStringLiteral("KB"));
    takePicture(QStringLiteral("2-configuration"));
    QVERIFY(tabTo(apply, 20));
    m_simulator->clearHistory();
    press(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7BOOT"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 20000);
    QCOMPARE(m_simulator->state().station, QByteArray("KB"));
    QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isEnabled() && !commands()->connectAction()->isChecked(),
                             5000);
    QVERIFY(chooseInMenu(Qt::Key_S, commands()->connectAction()));
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("BDF"))), 20000);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(KeyboardOperator::activate(window));

    // The recording's format and folder, typed in its dialog; the recording switched on.
    const QString records = folder(QStringLiteral("records"));
    m_prompter->answerDialog([&trouble, records](QDialog* dialog) {
        return driveDialog(dialog, trouble, [&] {
            auto* format = child<QComboBox>(dialog, "recordingFormatComboBox");
            if (!tabTo(format) || !chooseByKeys(format, QStringLiteral("Fichier miniSeed"))) {
                trouble = QStringLiteral("format not chosen by keys");
                return;
            }
            auto* where = child<QLineEdit>(dialog, "recordingFolderLineEdit");
            if (!tabTo(where)) {
                trouble = QStringLiteral("folder not reached by Tab");
                return;
            }
            press(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(where, records);
            press(Qt::Key_Return);
        });
    });
    QVERIFY(tabTo(child<QToolButton>(window, "configureRecordingToolButton")));
    press(Qt::Key_Space);
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    RecordingController* recording = m_program->application()->getRecordingController();
    QCOMPARE(recording->getFormat(), MSEED_SINGLE_FILE);
    QCOMPARE(recording->getFolder(), records);
    QVERIFY(KeyboardOperator::activate(window));
    auto* activate = child<QToolButton>(window, "activateRecordingToolButton");
    QVERIFY(tabTo(activate));
    press(Qt::Key_Space);
    QVERIFY(commands()->activateRecordingAction()->isChecked());

    // The pressure channel, walked to in the tree and ticked.
    SelectionTreeWidgetItem* pressure = deviceItem(channelPath(QStringLiteral("BDF")));
    QTreeWidget* tree = pressure->treeWidget();
    QVERIFY(tabTo(tree));
    for (int presses = 0; presses < 40 && tree->currentItem() != pressure; ++presses) {
        QTreeWidgetItem* current = tree->currentItem();
        press(current && current->childCount() > 0 && !current->isExpanded() ? Qt::Key_Right : Qt::Key_Down);
    }
    QCOMPARE(tree->currentItem(), static_cast<QTreeWidgetItem*>(pressure));
    press(Qt::Key_Space);
    QCOMPARE(pressure->checkState(0), Qt::Checked);

    // A recorded acquisition, started and stopped by its key.
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
    press(Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    waitForRecords(QStringLiteral("BDF"), 3);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->stopAcquisitionAction()->isEnabled(), 20000);
    press(Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!filesUnder(records).isEmpty(), 20000);
    takePicture(QStringLiteral("3-recorded"));

    // A sine of 2 Hz, once, chosen and set in the validation dock, run by its button.
    ValidationWidget* validation = validationDock();
    QVERIFY(validation);
    auto* calibration = child<QComboBox>(validation, "calibrationComboBox");
    // The dock shown from the display menu.
    CustomDockWidget* validationDockWidget = nullptr;
    for (QWidget* up = validation; up && !validationDockWidget; up = up->parentWidget())
        validationDockWidget = qobject_cast<CustomDockWidget*>(up);
    QVERIFY(validationDockWidget);
    if (!validation->isVisible())
        QVERIFY(chooseInMenu(Qt::Key_A, validationDockWidget->toggleShowAction()));
    QTRY_VERIFY(calibration->isVisible());
    // The window the menu came from is active again, as the window system makes it.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(KeyboardOperator::activate(window));
    QVERIFY(tabTo(calibration));
    QVERIFY(chooseByKeys(calibration, QStringLiteral("Sinus")));
    // The sine's editor, shown once the dock is back in its event loop.
    QTableWidget* table = nullptr;
    QTRY_VERIFY(table = [validation]() -> QTableWidget* {
        for (QTableWidget* shown : validation->findChildren<QTableWidget*>(QStringLiteral("tableWidget")))
            if (shown->isVisible())
                return shown;
        return nullptr;
    }());
    QVERIFY(tabTo(table));
    // The frequency, whatever an earlier run left there: 2 Hz.
    press(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(table->item(table->currentRow(), 0)->text(), QStringLiteral("Fréquence"));
    press(Qt::Key_Right);
    press(Qt::Key_F2);
    QTRY_VERIFY(table->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    press(Qt::Key_Return);
    QTRY_VERIFY(table->hasFocus());
    press(Qt::Key_Home, Qt::ControlModifier);
    while (table->currentRow() < table->rowCount() - 1
           && table->item(table->currentRow(), 0)->text() != QStringLiteral("Répétition"))
        press(Qt::Key_Down);
    QCOMPARE(table->item(table->currentRow(), 0)->text(), QStringLiteral("Répétition"));
    press(Qt::Key_Right);
    QCOMPARE(table->currentColumn(), 1);
    press(Qt::Key_F2);
    QTRY_VERIFY(table->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    press(Qt::Key_Return);
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QSignalSpy state(calibrations(), &CalibrationManager::calibrationStateChanged);
    m_simulator->clearHistory();
    QVERIFY(tabTo(execute));
    press(Qt::Key_Space);
    const bool started = QTest::qWaitFor([this] { return received("PVR7CALSINSTART"); }, 30000);
    QStringList told;
    for (const ScriptedPrompter::Prompt& prompt : m_prompter->prompts(ScriptedPrompter::Kind::Warning))
        told << prompt.text;
    QVERIFY2(started, qPrintable(QStringLiteral("no sine asked; focus on %1; told: %2")
                                     .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                      : QStringLiteral("nothing"),
                                          told.join(QLatin1String(" | ")))));
    QByteArray start;
    for (const QByteArray& sentence : m_simulator->receivedSentences())
        if (sentence.startsWith("PVR7CALSINSTART"))
            start = sentence;
    QVERIFY2(start.startsWith("PVR7CALSINSTART,2000,") && start.endsWith(",1"), start.constData());
    QTRY_VERIFY_WITH_TIMEOUT(state.size() >= 2 && !calibrations()->isCalibrationRunning(), 90000);

    // Its validation commented, accepted and saved.
    auto* comment = child<QTextEdit>(validation, "commentaryTextEdit");
    QVERIFY(tabTo(comment));
    QTest::keyClicks(comment, QStringLiteral("Tout au clavier"));
    QVERIFY(tabTo(child<QCheckBox>(validation, "validateCheckBox")));
    press(Qt::Key_Space);
    QVERIFY(child<QCheckBox>(validation, "validateCheckBox")->isChecked());
    auto* save = child<QPushButton>(validation, "savePushButton");
    QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 20000);
    QVERIFY(tabTo(save));
    takePicture(QStringLiteral("4-validation"));
    press(Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);

    // Its report: the validation ticked in the report's dialog, the file named in the save
    // dialog (the system's own), the report opened once written.
    const QString report = m_folder->filePath(QStringLiteral("clavier.rtf"));
    m_prompter->answerFile(report);
    m_prompter->answerDialog([&trouble](QDialog* dialog) {
        return driveDialog(dialog, trouble, [&] {
            auto* choices = child<QTreeWidget>(dialog, "validationTreeWidget");
            if (!tabTo(choices)) {
                trouble = QStringLiteral("validations not reached by Tab");
                return;
            }
            if (!choices->currentItem())
                press(Qt::Key_Down);
            press(Qt::Key_Space);
            if (choices->topLevelItemCount() == 0 || choices->topLevelItem(0)->checkState(0) != Qt::Checked) {
                trouble = QStringLiteral("validation not ticked by Space");
                return;
            }
            press(Qt::Key_Return);
        });
    });
    auto* generate = child<QPushButton>(validation, "generateReportPushButton");
    // Offered once the save folder, read again off the window's thread, lists the validation.
    QTRY_VERIFY_WITH_TIMEOUT(generate->isEnabled(), 30000);
    LogCapture reportLog;
    QVERIFY(tabTo(generate));
    press(Qt::Key_Space);
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    // A report under the sanitizers on a loaded machine takes tens of seconds.
    QTRY_VERIFY2_WITH_TIMEOUT(m_prompter->openedUrls() == QList<QUrl>{QUrl::fromLocalFile(report)},
                              qPrintable(reportLog.linesFrom(LogLevels::InfoToast)), 120000);
    QVERIFY(contentsOf(report).contains("Tout au clavier"));
    QVERIFY(KeyboardOperator::activate(window));

    // An hour of the device's memory, its pressure channel, into a file named by keys, once
    // the run's acquisition is stopped by its key.
    if (controller()->getDataSourceAcquisitionState() != ACQUISITION_OFF) {
        QTRY_VERIFY_WITH_TIMEOUT(commands()->stopAcquisitionAction()->isEnabled(), 20000);
        press(Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    }
    QVERIFY(tabTo(central->tabBar()));
    QVERIFY(tabTo(pageList, 3));
    press(Qt::Key_End);
    QWidget* memory = page("VR7MemoryWidget");
    QTRY_VERIFY(memory->isVisible());
    auto* memoryStart = child<QDateTimeEdit>(memory, "startDateTimeEdit");
    QVERIFY(tabTo(memoryStart, 20));
    press(Qt::Key_A, Qt::ControlModifier);
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(SimulatedVr7Memory::utcMs(0, 0), Qt::UTC);
    QTest::keyClicks(memoryStart, QLocale().toString(first, memoryStart->displayFormat()));
    auto* duration = child<QSpinBox>(memory, "durationSpinBox");
    QVERIFY(tabTo(duration, 10));
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(duration, QStringLiteral("1"));
    auto* output = child<QLineEdit>(memory, "lineEditOutput");
    QVERIFY(tabTo(output, 10));
    const QString downloaded = m_folder->filePath(QStringLiteral("memoire.mseed"));
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(output, downloaded);
    auto* channels = child<QTreeWidget>(memory, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(channels->topLevelItemCount() > 0, 20000);
    QVERIFY(tabTo(channels, 10));
    // Each channel ticked or not by Space, the pressure alone kept.
    for (int presses = 0; presses < 40; ++presses) {
        QTreeWidgetItem* current = channels->currentItem();
        if (!current) {
            press(Qt::Key_Down);
            continue;
        }
        if (current->childCount() > 0 && !current->isExpanded()) {
            press(Qt::Key_Right);
            continue;
        }
        if (current->childCount() == 0
            && (current->checkState(0) == Qt::Checked) != (current->text(0) == QStringLiteral("BDF")))
            press(Qt::Key_Space);
        if (channels->itemBelow(current) == nullptr)
            break;
        press(Qt::Key_Down);
    }
    QStringList ticked;
    for (QTreeWidgetItem* item : channels->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
        if (item->childCount() == 0 && item->checkState(0) == Qt::Checked)
            ticked << item->text(0);
    QCOMPARE(ticked, QStringList{QStringLiteral("BDF")});
    auto* download = child<QPushButton>(memory, "downloadPushButton");
    QTRY_VERIFY2_WITH_TIMEOUT(download->isEnabled(), qPrintable(download->toolTip()), 20000);
    QVERIFY(tabTo(download, 10));
    takePicture(QStringLiteral("5-memory"));
    LogCapture log;
    press(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::InfoToast, QStringLiteral("Téléchargement terminé")), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    QVERIFY(QFileInfo(downloaded).size() > 0);

    watchStops({});
    QVERIFY2(stopTroubles.isEmpty(), qPrintable(stopTroubles.join(QLatin1String("\n"))));
}


HALVOREN_GUI_TEST_MAIN(TestScenarioKeyboardXvfb)
#include "tst_scenario_keyboard_xvfb.moc"
