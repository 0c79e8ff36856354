#include "HalvorenGuiTest.h"
#include "OperationEndTable.h"

// The ends of the link's opening, while the device is slow to answer: the connection's
// handshake and the stream's opening that ▶ sends, over TCP and over the serial link, whose
// device keeps its state when the port closes.
class TestScenarioOperationEndTableOpening : public OperationEndTable
{
    Q_OBJECT

private Q_SLOTS:
    void everyEndLeavesDeviceAndWindowAsBefore_data();
};

void TestScenarioOperationEndTableOpening::everyEndLeavesDeviceAndWindowAsBefore_data()
{
    addColumns();
    for (const char* link : {"tcp", "serial"}) {
        addRows(link, {QStringLiteral("handshake"), QStringLiteral("opening")},
                {QStringLiteral("disconnection"), QStringLiteral("switch"), QStringLiteral("quit")});
    }
}

HALVOREN_GUI_TEST_MAIN(TestScenarioOperationEndTableOpening)
#include "tst_scenario_operationendtable_opening.moc"
