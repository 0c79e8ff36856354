#include "HalvorenGuiTest.h"
#include "OperationEndTable.h"

// The ends of the operations of the device's maintenance pages, over TCP: a configuration
// written, the LED switched and a firmware update.
class TestScenarioOperationEndTablePages : public OperationEndTable
{
    Q_OBJECT

private Q_SLOTS:
    void everyEndLeavesDeviceAndWindowAsBefore_data();
};

void TestScenarioOperationEndTablePages::everyEndLeavesDeviceAndWindowAsBefore_data()
{
    addColumns();
    addRows("tcp", {QStringLiteral("configuration"), QStringLiteral("led"), QStringLiteral("firmware")},
            {QStringLiteral("completion"), QStringLiteral("disconnection"), QStringLiteral("switch"),
             QStringLiteral("quit")});
}

HALVOREN_GUI_TEST_MAIN(TestScenarioOperationEndTablePages)
#include "tst_scenario_operationendtable_pages.moc"
