#ifndef TESTSOURCES_H
#define TESTSOURCES_H

#include "HalvorenPluginTypes.h"
#include "ICalibrationConfiguration.h"
#include "IDataSourceNode.h"

#include <QFlags>
#include <QStringList>

class CalibrationManager;
class IFakeDataSourceControl;
class SelectionTreeWidgetItem;
class TestInstallation;
class VisualizationController;

// The data sources the views are tried with, made the active source of the program's own
// controller: the fake driver, whose node tree and packets a test scripts, and the staged VR7
// plug-in talking to the simulated VR7. Each helper waits for what it asks (with a time-out)
// and reports failure by its result, so a test checks it with QVERIFY.
class TestSources
{
public:
    enum Driver
    {
        FakeDriver = 0x1,
        Vr7Driver = 0x2
    };
    Q_DECLARE_FLAGS(Drivers, Driver)

    // Puts the built drivers into the installation's plug-in folder, before the application
    // is initialised over it.
    static void installDrivers(const TestInstallation& installation, Drivers drivers);

    // The fake driver's source, active and connected; null when it could not be made.
    static IFakeDataSourceControl* connectFakeSource();
    // A VR7 source reaching the simulator on 127.0.0.1 at that port, active and connected.
    static bool connectVr7(quint16 tcpPort);

    // One device as the fake source offers it: device / network / station, then location "00"
    // with the given data channels when there are any; every level typed as a VR7's.
    static DataSourceNode device(const QString& name, const QString& network, const QString& station,
                                 int stationFeatures, const QStringList& channels = {});
    // Offers those devices on the fake source and waits for their trees in the selection.
    static bool offer(IFakeDataSourceControl* source, const QList<DataSourceNode>& devices);

    // The item at that path of the active source's selection tree ("VR7", "NX", ...), or null.
    static SelectionTreeWidgetItem* sourceItem(const QStringList& path);

    // Sends 40 samples at 10 Hz from t0 to every acquired data channel of the fake source,
    // waits until they are stored, and sets the plots' view over them.
    static bool feedAcquiredChannels(IFakeDataSourceControl* source, double t0,
                                     VisualizationController* visualization);

    // A sine run of the calibration manager over the fake source, completed with its data
    // announced from start to end (ms since the epoch). Run before the channels are fed:
    // its acquisition starts them empty.
    static bool completeCalibrationRun(IFakeDataSourceControl* source, CalibrationManager* calibrations,
                                       double start, double end, const CalibrationConfiguration& parameters = {});

private:
    TestSources() = delete;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TestSources::Drivers)

#endif // TESTSOURCES_H
