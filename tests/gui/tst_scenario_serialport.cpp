#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// A serial port the system does not list, as the simulated VR7's pseudo-terminal: the operator
// types its path in the connection dialog, connects, and finds it again among the recent
// connections.
class TestScenarioSerialPort : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void typedPortPathConnectsAndIsKept();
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

HALVOREN_GUI_TEST_MAIN(TestScenarioSerialPort)
#include "tst_scenario_serialport.moc"
