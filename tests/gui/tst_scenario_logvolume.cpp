#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ShippedLoggingScenarioFixture.h"

#include "actions/ActionManager.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

// The logging the program ships, through a live acquisition of the simulated VR7 at its top
// rate: the file must keep days of history within its rotation, not hours.
class TestScenarioLogVolume : public ShippedLoggingScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void tenMinutesAtTheTopRateLogLessThanAMegabyte();

private:
    // What the log file and its rotated copies hold.
    qint64 logBytes() const;
    int sentRecords(const QByteArray& channel) const;
};

qint64 TestScenarioLogVolume::logBytes() const
{
    const QDir folder(logFolder());
    qint64 bytes = 0;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("halvoren.log*")}, QDir::Files))
        bytes += file.size();
    return bytes;
}

int TestScenarioLogVolume::sentRecords(const QByteArray& channel) const
{
    int records = 0;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords())
        records += record.channel == channel ? 1 : 0;
    return records;
}

void TestScenarioLogVolume::tenMinutesAtTheTopRateLogLessThanAMegabyte()
{
    // Ten minutes of data in fifteen seconds.
    m_simulator->state().sampleRate = "500";
    m_simulator->state().speed = 40.0;
    connectOverTcp();
    selectForAcquisition({QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO")});
    QVERIFY(logBytes() > 0);
    const qint64 beforeAcquisition = logBytes();

    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    const int tenMinutes = 600 * 500 / Vr7SimulatorState().samplesPerRecord;
    QTRY_VERIFY_WITH_TIMEOUT(sentRecords("BDF") >= tenMinutes, 120000);
    QCOMPARE(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON);
    commands()->stopAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);

    const qint64 bytes = logBytes();
    qInfo("Log file: %lld bytes in all, %lld during %d records of 100 samples at 500 Hz", bytes,
          bytes - beforeAcquisition, sentRecords("BDF"));
    QVERIFY2(bytes < 1024 * 1024, qPrintable(QStringLiteral("%1 bytes").arg(bytes)));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioLogVolume)
#include "tst_scenario_logvolume.moc"
