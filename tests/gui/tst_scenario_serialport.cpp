#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "LogCapture.h"

#include "actions/ActionManager.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Halvoren::Core::Log;

// A serial port the system does not list, as the simulated VR7's pseudo-terminal: the operator
// types its path in the connection dialog, connects, and finds it again among the recent
// connections. A change of source between the links is no error.
class TestScenarioSerialPort : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void typedPortPathConnectsAndIsKept();
    void switchingBetweenTheLinksLogsNoError_data();
    void switchingBetweenTheLinksLogsNoError();
};

void TestScenarioSerialPort::typedPortPathConnectsAndIsKept()
{
    QVERIFY(m_simulator->openPty());
    const QString path = m_simulator->ptyPath();
    m_program->startWindow();
    bool portTyped = false;
    bool refusedWithoutPort = false;
    bool acceptedWithThePath = false;
    m_prompter->answerDialog([&](QDialog* dialog) {
        auto* protocol = child<QComboBox>(dialog, "protocolComboBox");
        protocol->setCurrentIndex(protocol->findText(QStringLiteral("RS232")));
        QLineEdit* port = child<QComboBox>(dialog, "serialPortComboBox")->lineEdit();
        portTyped = port != nullptr;
        if (!portTyped)
            return int(QDialog::Rejected);
        QPushButton* ok = child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
        port->setFocus();
        port->selectAll();
        QTest::keyClick(port, Qt::Key_Delete);
        refusedWithoutPort = !ok->isEnabled();
        QTest::keyClicks(port, path);
        acceptedWithThePath = ok->isEnabled();
        ok->click();
        return dialog->result();
    });
    commands()->selectDataSourceAction()->trigger();
    QVERIFY(portTyped);
    QVERIFY(refusedWithoutPort);
    QVERIFY(acceptedWithThePath);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("LKO"))), 5000);
    QVERIFY(received("PVR7QRUN"));

    // Kept with the recent connections, and reached again from there.
    QTRY_VERIFY_WITH_TIMEOUT(recentMenu() && !recentMenu()->actions().isEmpty(), 5000);
    QVERIFY2(recentMenu()->actions().first()->text().contains(path),
             qPrintable(recentMenu()->actions().first()->text()));
    disconnectWithTheCommand();
    connectFromRecentMenu();
}

void TestScenarioSerialPort::switchingBetweenTheLinksLogsNoError_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("TCP to the serial link") << "tcp" << "serial";
    QTest::newRow("serial link to TCP") << "serial" << "tcp";
    // The terminal typed under "USB", the connection dialog's first link.
    QTest::newRow("TCP to a terminal typed as a USB port") << "tcp" << "usb";
}

// The operator takes the other link to the same device from the recent sources: the former
// source goes and the new one connects, and the log tells no error nor warning (the dock
// counts both among its errors).
void TestScenarioSerialPort::switchingBetweenTheLinksLogsNoError()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    connectOver(from);
    LogCapture log;
    if (to == QLatin1String("usb")) {
        QVERIFY(m_simulator->openPty());
        addRecentSource({{QStringLiteral("Timeout"), 5000},
                         {QStringLiteral("AutoConnect"), true},
                         {QStringLiteral("Protocol"), QStringLiteral("USB")},
                         {QStringLiteral("PortCom"), m_simulator->ptyPath()}});
        connectFromRecentMenu();
    } else {
        connectOver(to);
    }
    QVERIFY(received("PVR7QRUN"));
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("BDF"))), 5000);
    QCoreApplication::sendPostedEvents();
    QVERIFY2(log.linesFrom(LogLevels::Warn).isEmpty(), qPrintable(log.linesFrom(LogLevels::Warn)));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioSerialPort)
#include "tst_scenario_serialport.moc"
