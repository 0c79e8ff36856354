#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "dialogs/ConnectionConfigurationPluginDialog.h"

#include <QAction>
#include <QComboBox>

// The data source's command opens its connection dialog on the source in use, over either
// link: taken again as it stands, it reaches the same device.
class TestScenarioConnectionDialog : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void dialogOpensOnTheSourceInUse_data();
    void dialogOpensOnTheSourceInUse();
};

void TestScenarioConnectionDialog::dialogOpensOnTheSourceInUse_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("TCP") << "tcp";
    QTest::newRow("serial link") << "serial";
}

void TestScenarioConnectionDialog::dialogOpensOnTheSourceInUse()
{
    QFETCH(QString, link);
    connectOver(link);
    const QString inUse = controller()->getDataSourceConnectionConfiguration()->getDescription();
    QString shown;
    QString protocol;
    m_prompter->answerDialog([&shown, &protocol](QDialog* dialog) {
        auto* connection = qobject_cast<ConnectionConfigurationPluginDialog*>(dialog);
        if (connection && connection->getConfiguration())
            shown = connection->getConfiguration()->getDescription();
        if (auto* protocols = child<QComboBox>(dialog, "protocolComboBox"))
            protocol = protocols->currentText();
        return int(QDialog::Rejected);
    });
    commands()->selectDataSourceAction()->trigger();
    QCOMPARE(m_prompter->prompts(ScriptedPrompter::Kind::Dialog).size(), 1);
    QCOMPARE(shown, inUse);
    QVERIFY2(inUse.startsWith(protocol), qPrintable(protocol));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioConnectionDialog)
#include "tst_scenario_connectiondialog.moc"
