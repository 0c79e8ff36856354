#include "HalvorenGuiTest.h"
#include "OperationEndTable.h"

// The ends of the operations that stream from the device: a memory download and a sine run
// over TCP, and the download over the serial link too, which keeps what it was sent when the
// port closes: the device must have heard the end before.
class TestScenarioOperationEndTable : public OperationEndTable
{
    Q_OBJECT

private Q_SLOTS:
    void everyEndLeavesDeviceAndWindowAsBefore_data();
};

void TestScenarioOperationEndTable::everyEndLeavesDeviceAndWindowAsBefore_data()
{
    addColumns();
    addRows("tcp", {QStringLiteral("download"), QStringLiteral("sine")},
            {QStringLiteral("completion"), QStringLiteral("stop"), QStringLiteral("disconnection"),
             QStringLiteral("switch"), QStringLiteral("quit")});
    addRows("serial", {QStringLiteral("download")},
            {QStringLiteral("stop"), QStringLiteral("disconnection"), QStringLiteral("switch"), QStringLiteral("quit")});
}

HALVOREN_GUI_TEST_MAIN(TestScenarioOperationEndTable)
#include "tst_scenario_operationendtable.moc"
