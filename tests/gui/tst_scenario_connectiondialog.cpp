/*
 * Drives the connection dialog through the window's own command, with scripted answers standing in
 * for the operator. Each test brings the program to a starting state, hands the prompter a
 * callback that inspects or edits the dialog, then triggers the command that opens it. The
 * callback copies what it sees into locals of the test, and the assertions run on those once the
 * command has returned. Both callbacks answer Rejected, so the checks bear on what the open dialog
 * holds, not on a connection made from it.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "dialogs/ConnectionConfigurationPluginDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// The data source's command opens its connection dialog on the source in use, over either
// link: taken again as it stands, it reaches the same device. OK follows what the fields hold
// as it is typed, never a value left behind in a field.
class TestScenarioConnectionDialog : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a test with its rows by name: the slot with the suffix _data fills the table,
    // and the test then runs once per row. Rename both together, or QFETCH finds no columns.
    void dialogOpensOnTheSourceInUse_data();
    void dialogOpensOnTheSourceInUse();
    void okFollowsTheTyping_data();
    void okFollowsTheTyping();
};

void TestScenarioConnectionDialog::dialogOpensOnTheSourceInUse_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("disconnected");
    QTest::newRow("TCP") << "tcp" << false;
    QTest::newRow("serial link") << "serial" << false;
    QTest::newRow("TCP, disconnected by the operator") << "tcp" << true;
}

void TestScenarioConnectionDialog::dialogOpensOnTheSourceInUse()
{
    QFETCH(QString, link);
    QFETCH(bool, disconnected);
    connectOver(link);
    // The operator's disconnection must not make the dialog forget the source: the same
    // description is expected as for a live link.
    if (disconnected)
        disconnectWithTheCommand();
    const QString inUse = controller()->getDataSourceConnectionConfiguration()->getDescription();
    QString shown;
    QString protocol;
    // The answer has to be registered before the command is triggered. It captures locals by
    // reference, so it must also have run before this function returns.
    m_prompter->answerDialog([&shown, &protocol](QDialog* dialog) {
        auto* connection = qobject_cast<ConnectionConfigurationPluginDialog*>(dialog);
        if (connection && connection->getConfiguration())
            shown = connection->getConfiguration()->getDescription();
        if (auto* protocols = child<QComboBox>(dialog, "protocolComboBox"))
            protocol = protocols->currentText();
        return int(QDialog::Rejected);
    });
    commands()->selectDataSourceAction()->trigger();
    // Proves that the dialog opened, and only once, before the values copied from it are judged.
    QCOMPARE(m_prompter->prompts(ScriptedPrompter::Kind::Dialog).size(), 1);
    QCOMPARE(shown, inUse);
    QVERIFY2(inUse.startsWith(protocol), qPrintable(protocol));
}

void TestScenarioConnectionDialog::okFollowsTheTyping_data()
{
    QTest::addColumn<bool>("sourceInUse");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    // Holds a number or a text according to the row; the final comparison turns both into strings.
    QTest::addColumn<QVariant>("value");

    QTest::newRow("TCP port") << false << "TCP/IP" << "tcpPortSpinBox" << "18501" << "TCPPort" << QVariant(18501);
    QTest::newRow("TCP address") << false << "TCP/IP" << "ipAddressLineEdit" << "10.1.2.3" << "IPAddress"
                                 << QVariant(QStringLiteral("10.1.2.3"));
    QTest::newRow("time-out") << false << "TCP/IP" << "timeoutSpinBox" << "3000" << "Timeout" << QVariant(3000);
    QTest::newRow("serial port") << false << "RS232" << "serialPortComboBox" << "/dev/pts/77" << "PortCom"
                                 << QVariant(QStringLiteral("/dev/pts/77"));
    QTest::newRow("TCP port of the source in use")
        << true << "TCP/IP" << "tcpPortSpinBox" << "18502" << "TCPPort" << QVariant(18502);
    QTest::newRow("time-out of the source in use")
        << true << "TCP/IP" << "timeoutSpinBox" << "2500" << "Timeout" << QVariant(2500);
}

// A field typed whole and still focused: OK is enabled at once and the configuration holds
// what the field shows; a text the field refuses or a field emptied holds OK back.
void TestScenarioConnectionDialog::okFollowsTheTyping()
{
    QFETCH(bool, sourceInUse);
    QFETCH(QString, protocol);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QVariant, value);

    if (sourceInUse)
        connectOverTcp();
    else
        startWindow();
    // Failures are gathered here because QVERIFY and QCOMPARE expand to a bare return, which a
    // callback returning an int can't hold. One run can so report several of them.
    QStringList failures;
    QVariant taken;
    m_prompter->answerDialog([&](QDialog* dialog) {
        auto* connection = qobject_cast<ConnectionConfigurationPluginDialog*>(dialog);
        QPushButton* ok = child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
        const auto check = [&](bool enabled, const QString& when) {
            // The message names the state found, the opposite of the one expected.
            if (ok->isEnabled() != enabled)
                failures << QStringLiteral("OK %1 %2").arg(enabled ? "disabled" : "enabled", when);
        };
        auto* protocols = child<QComboBox>(dialog, "protocolComboBox");
        protocols->setCurrentIndex(protocols->findText(protocol));
        if (!sourceInUse && protocol == QLatin1String("TCP/IP")) {
            // The other fields hold a usable link.
            if (field != QLatin1String("ipAddressLineEdit"))
                child<QLineEdit>(dialog, "ipAddressLineEdit")->setText(QStringLiteral("127.0.0.1"));
            if (field != QLatin1String("tcpPortSpinBox"))
                child<QSpinBox>(dialog, "tcpPortSpinBox")->setValue(18500);
        }
        QWidget* edited = child<QWidget>(dialog, qPrintable(field));
        QLineEdit* line = qobject_cast<QLineEdit*>(edited);
        // A spin box or an editable combo box types through an inner line edit, which is where the
        // keys must go.
        if (!line)
            line = edited->findChild<QLineEdit*>();
        edited->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        // Puts the cursor ahead of any text the field keeps, such as a spin box's suffix.
        line->home(false);
        check(false, QStringLiteral("with the field emptied"));
        QTest::keyClicks(line, typed);
        // No Tab, no Return: the field keeps the focus.
        check(true, QStringLiteral("once \"%1\" is typed").arg(typed));
        const DataSourceConnectionConfiguration shown = connection->getConfiguration();
        // Read before the excess digits below, while the field still has the focus. Without a
        // configuration the value stays invalid and compares as an empty string.
        taken = shown ? shown->getConfiguration().value(key) : QVariant();
        if (qobject_cast<QSpinBox*>(edited)) {
            // A digit more than the field takes.
            QTest::keyClicks(line, QStringLiteral("99999"));
            check(false, QStringLiteral("with a number beyond the field's range"));
            // One Backspace for each 9: 1850199999 is 18501 again.
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(line, Qt::Key_Backspace);
            check(true, QStringLiteral("once mended"));
        }
        return int(QDialog::Rejected);
    });
    commands()->selectDataSourceAction()->trigger();
    // Checked first, since an unopened dialog would leave the list of failures empty too.
    QCOMPARE(m_prompter->prompts(ScriptedPrompter::Kind::Dialog).size(), 1);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QCOMPARE(taken.toString().trimmed(), value.toString());
}

HALVOREN_GUI_TEST_MAIN(TestScenarioConnectionDialog)
#include "tst_scenario_connectiondialog.moc"
