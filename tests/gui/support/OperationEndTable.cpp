#include "OperationEndTable.h"

#include "FirmwareImageFiles.h"
#include "LogCapture.h"
#include "MessageBoxAnswerer.h"
#include "ProgramFixture.h"
#include "SimulatedVr7Memory.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "calibration/CalibrationManager.h"
#include "mainwindow/AcquisitionProgressWidget.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>

using namespace Halvoren::Core::Log;
using SimulatedVr7Memory::utcMs;

CalibrationManager* OperationEndTable::calibrations() const
{
    return m_program->application()->getCalibrationManager();
}

void OperationEndTable::addColumns()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("end");
}

void OperationEndTable::addRows(const char* link, const QStringList& operations, const QStringList& ends)
{
    for (const QString& operation : operations) {
        const bool stoppable = operation == QLatin1String("download") || operation == QLatin1String("sine");
        for (const QString& end : ends) {
            if (end == QLatin1String("stop") && !stoppable)
                continue;
            QTest::addRow("%s, %s, %s", link, qPrintable(operation), qPrintable(end))
                << QString::fromLatin1(link) << operation << end;
        }
    }
}

QAbstractButton* OperationEndTable::startButton(const QString& operation) const
{
    if (operation == QLatin1String("download"))
        return child<QAbstractButton>(page("VR7MemoryWidget"), "downloadPushButton");
    if (operation == QLatin1String("configuration"))
        return child<QAbstractButton>(page("VR7InternalConfigurationWidget"), "applyPushButton");
    if (operation == QLatin1String("led"))
        return child<QAbstractButton>(page("VR7InternalConfigurationWidget"), "ledPushButton");
    if (operation == QLatin1String("firmware"))
        return child<QAbstractButton>(page("VR7FirmwareWidget"), "uploadFirmwarePushButton");
    return child<QAbstractButton>(m_program->window()->findChild<ValidationWidget*>(), "executeToolButton");
}

QProgressBar* OperationEndTable::acquisitionProgress() const
{
    auto* progress = m_program->window()->findChild<AcquisitionProgressWidget*>();
    return progress ? progress->findChild<QProgressBar*>() : nullptr;
}

bool OperationEndTable::opensTheLink(const QString& operation)
{
    return operation == QLatin1String("handshake") || operation == QLatin1String("opening");
}

void OperationEndTable::freezeUntilTheLinkCloses(const QByteArray& word)
{
    // The sentence is held unanswered, with all that follows it; the next connection's finds
    // the device awake.
    const QSharedPointer<bool> frozenOnce(new bool(false));
    connect(m_simulator.data(), &Vr7Simulator::sentenceReceived, m_simulator.data(),
            [this, word, frozenOnce](const QByteArray& body) {
                if (*frozenOnce || !body.startsWith(word))
                    return;
                *frozenOnce = true;
                m_simulator->state().frozen = true;
            });
    // The device takes what it was sent, in order, once the link that waited for it is
    // closed: before a change of source connects again.
    connect(controller(), &DataSourceController::dataSourceConnectionStateChanged, m_simulator.data(), [this] {
        if (controller()->getDataSourceConnectedState() == DISCONNECTED && m_simulator->state().frozen)
            m_simulator->thaw();
    });
}

void OperationEndTable::start(const QString& operation, bool slow)
{
    // The device is slow to answer: the link waits for it when the operator ends it.
    if (operation == QLatin1String("handshake")) {
        disconnectWithTheCommand();
        m_simulator->clearHistory();
        freezeUntilTheLinkCloses("PVR7QCONF");
        commands()->connectAction()->trigger();
        return;
    }
    if (operation == QLatin1String("opening")) {
        selectForAcquisition({QStringLiteral("BDF")});
        m_simulator->clearHistory();
        freezeUntilTheLinkCloses("HELLO");
        commands()->startAcquisitionAction()->trigger();
        return;
    }
    if (operation == QLatin1String("download")) {
        // The memory holds the whole hour downloaded.
        SimulatedVr7Memory::fill(m_simulator->state(), utcMs(0, 0), utcMs(0, 0) + 60 * 60 * 1000,
                                 SimulatedVr7Memory::PressureOnly);
        if (slow)
            m_simulator->state().windowRecordsPerTick = 1;
        downloadFromTheMemoryPage({QStringLiteral("BDF")}, QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC),
                                  m_folder->filePath(QStringLiteral("memory.mseed")));
        return;
    }
    if (operation == QLatin1String("configuration") || operation == QLatin1String("led")) {
        // The device takes its time to answer: the end comes while it is awaited.
        if (slow)
            m_simulator->state().answerDelaysMs.insert("PVR7SCONF", 3000);
        QWidget* configuration = page("VR7InternalConfigurationWidget");
        QVERIFY(configuration);
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(configuration, "applyPushButton")->isEnabled(), 20000);
        if (operation == QLatin1String("configuration"))
            child<QLineEdit>(configuration, "stationMidLineEdit")->setText(QStringLiteral("SY"));
        QTest::mouseClick(startButton(operation), Qt::LeftButton);
        return;
    }
    if (operation == QLatin1String("firmware")) {
        QWidget* firmware = page("VR7FirmwareWidget");
        QVERIFY(firmware);
        // A short image completes soon; a long one is still on its way when ended.
        const QString path = m_folder->filePath(QStringLiteral("firmware.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(FirmwareImageFiles::image(slow ? 60000 : 600));
        file.close();
        child<QLineEdit>(firmware, "firmwarePathLineEdit")->setText(path);
        QTRY_VERIFY_WITH_TIMEOUT(startButton(operation)->isEnabled(), 20000);
        MessageBoxAnswerer yes(QMessageBox::Yes);
        QTest::mouseClick(startButton(operation), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(yes.answered(), 10000);
        return;
    }
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = m_program->window()->findChild<ValidationWidget*>();
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, slow ? 1000 : 2000},
                       {SinusCalibrationParameter::REPEAT_KEY, slow ? 60 : 2}});
    QTRY_VERIFY_WITH_TIMEOUT(startButton(operation)->isEnabled(), 20000);
    QTest::mouseClick(startButton(operation), Qt::LeftButton);
}

void OperationEndTable::waitUntilUnderWay(const QString& operation)
{
    if (operation == QLatin1String("handshake")) {
        QTRY_VERIFY_WITH_TIMEOUT(received("PVR7QCONF"), 20000);
    } else if (operation == QLatin1String("opening")) {
        QTRY_VERIFY_WITH_TIMEOUT(received("HELLO"), 20000);
    } else if (operation == QLatin1String("download")) {
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->sentRecords().size() >= 3, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(acquisitionProgress()->isVisible(), 10000);
    } else if (operation == QLatin1String("configuration") || operation == QLatin1String("led")) {
        QTRY_VERIFY_WITH_TIMEOUT(received("PVR7SCONF"), 20000);
    } else if (operation == QLatin1String("firmware")) {
        QTRY_VERIFY_WITH_TIMEOUT(received("PVR7WDFC"), 20000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->isCalibrating() && calibrations()->isCalibrationRunning(), 20000);
    }
}

void OperationEndTable::waitForCompletion(const QString& operation)
{
    if (operation == QLatin1String("download")) {
        QTRY_VERIFY_WITH_TIMEOUT(received("BYE"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    } else if (operation == QLatin1String("configuration") || operation == QLatin1String("firmware")) {
        // The device restarts on what it took: the link goes.
        QTRY_VERIFY_WITH_TIMEOUT(received(operation == QLatin1String("firmware") ? "PVR7CFW" : "PVR7BOOT"), 90000);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 20000);
    } else if (operation == QLatin1String("led")) {
        QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->state().ledEnabled, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(startButton(operation)->text() == QStringLiteral("Désactivée"), 20000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSINSTART"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->isCalibrating() && !calibrations()->isCalibrationRunning(), 30000);
        // The live acquisition the run started goes on after it, as the window shows: the
        // operator ends it with ■.
        QTRY_VERIFY_WITH_TIMEOUT(commands()->stopAcquisitionAction()->isEnabled(), 10000);
        QVERIFY(m_simulator->isStreaming());
        commands()->stopAcquisitionAction()->trigger();
    }
}

QString OperationEndTable::failuresAndRepeats(const LogCapture& log)
{
    QStringList lines;
    QStringList toasts;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level >= LogLevels::Warn)
            lines << entry.loggerName + QStringLiteral(": ") + entry.message;
        if (entry.level == LogLevels::InfoToast || entry.level == LogLevels::WarnToast
            || entry.level == LogLevels::ErrorToast) {
            if (toasts.contains(entry.message))
                lines << QStringLiteral("told twice: ") + entry.message;
            toasts << entry.message;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void OperationEndTable::everyEndLeavesDeviceAndWindowAsBefore()
{
    QFETCH(QString, link);
    QFETCH(QString, operation);
    QFETCH(QString, end);
    connectOver(link);
    const bool completion = end == QLatin1String("completion");
    const bool ledBefore = m_simulator->state().ledEnabled;

    LogCapture log;
    start(operation, !completion);
    if (QTest::currentTestFailed())
        return;
    if (completion) {
        waitForCompletion(operation);
    } else {
        waitUntilUnderWay(operation);
        endByTheOperator(end);
    }

    // (a) The device: idle, out of SeedLink, nothing half-done left for it to finish.
    QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->isStreaming() && !m_simulator->isInSeedLink()
                                 && !m_simulator->isCalibrating(),
                             20000);
    if (operation == QLatin1String("firmware") && !completion)
        QVERIFY2(!received("PVR7CFW"), "a firmware image sent in part was committed");
    if (operation == QLatin1String("led") && !completion && end != QLatin1String("switch"))
        QVERIFY(m_simulator->state().ledEnabled == ledBefore || received("PVR7SCONF"));

    // (b) The window, unless the program ended.
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning()
                                 && calibrations()->findChildren<QThread*>().isEmpty(),
                             20000);
    if (end != QLatin1String("quit")) {
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
        const bool connected = controller()->getDataSourceConnectedState() == CONNECTED;
        QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isChecked() == connected, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!acquisitionProgress()->isVisible(), 10000);
        QVERIFY(!commands()->stopAcquisitionAction()->isEnabled());
        QVERIFY(commands()->activateRecordingAction()->isEnabled());
        // A new source's pages start afresh, without the choices made on the former ones.
        if (operation != QLatin1String("led") && !opensTheLink(operation) && end != QLatin1String("switch")) {
            // The operation's own command is offered again wherever the device is there.
            QTRY_VERIFY_WITH_TIMEOUT(startButton(operation)->isEnabled() == connected, 20000);
        }
        if (operation == QLatin1String("firmware")) {
            QWidget* firmware = page("VR7FirmwareWidget");
            auto* step = child<QLabel>(firmware, "uploadFirmwareStepLabel");
            auto* bar = child<QProgressBar>(firmware, "uploadFirmwareProgressBar");
            QVERIFY2(!step->styleSheet().contains(QStringLiteral("red")), qPrintable(step->text()));
            QVERIFY(!bar->styleSheet().contains(QStringLiteral("#f00000")));
            QVERIFY(!bar->isVisible() || bar->value() == 100);
        }
    }
    if (opensTheLink(operation)) {
        // BYE reached the device after HELLO, over either link.
        if (operation == QLatin1String("opening")) {
            const auto byeAfterHello = [this] {
                const QList<QByteArray> sent = m_simulator->receivedSentences();
                return sent.mid(sent.indexOf("HELLO")).contains("BYE");
            };
            QTRY_VERIFY2_WITH_TIMEOUT(byeAfterHello(), m_simulator->receivedSentences().join(' ').constData(), 5000);
        }
        // The next connection works at once: it waits out no answer's time-out.
        if (controller()->getDataSourceConnectedState() != CONNECTED) {
            QElapsedTimer connecting;
            connecting.start();
            connectFromRecentMenu();
            QVERIFY2(connecting.elapsed() < AnswerTimeoutMs, qPrintable(QString::number(connecting.elapsed())));
        }
    }
    QCoreApplication::sendPostedEvents();
    const QString failures = failuresAndRepeats(log);
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
}
