#ifndef IDATASOURCE_H
#define IDATASOURCE_H

#include "HalvorenPluginTypes.h"
#include "ICalibrationConfiguration.h"
#include "IDataSourceConnectionConfiguration.h"
#include "IDataSourceNode.h"
#include "ILogger.h"

#include <QByteArray>
#include <QObject>
#include <QVariantMap>

enum ConnectionState
{
    DISCONNECTED = 0,
    INITIALISING_CONNECTION = 1,
    CONNECTED = 2
};

// The "on" values are 0.
enum AcquisitionState
{
    ACQUISITION_ON = 0,
    ACQUISITION_OFF = 1
};

enum CalibrationState
{
    CALIBRATION_ON = 0,
    CALIBRATION_OFF = 1
};

enum DataSourceEventType
{
    ConnectionStateChanged = 0,
    AcquisitionStateChanged = 1,
    AvailableNodesChanged = 2,
    CalibrationStateChanged = 3,
    // A time window's progress as the stream delivered it; see AcquisitionProgressChangedArgs.
    AcquisitionProgressChanged = 4,
    // A calibration's time window was asked of a device whose time the source does not know:
    // the device may reach the window later than the computer's clock does, by as much as
    // CalibrationWindowAwaitedArgs::DOUBT_KEY; its first records will tell.
    CalibrationWindowAwaited = 5,
    // The devices owed a calibration stop (left running an excitation when their link was
    // lost, or their stop refused) changed; see CalibrationStopsOwedArgs.
    CalibrationStopsOwed = 6,
    // The device told its time, or left it unanswered: IDataSource::DeviceTimeProperty may
    // follow another difference from the computer's clock, or none.
    DeviceClockTold = 7
};

// Keys of the argument map of a ConnectionStateChanged event.
namespace ConnectionStateChangedArgs
{
// With a disconnection and true: the link was lost (the device, the cable or the network
// failed), not closed on request (the operator's, or the source's own after a restart it sent).
static const QString LINK_LOST_KEY = QStringLiteral("LinkLost");
}

// Keys of the argument map of a CalibrationStateChanged event.
namespace CalibrationStateChangedArgs
{
static const QString STATE_KEY = QStringLiteral("State");
static const QString TIMESTAMP_KEY = QStringLiteral("Timestamp");
// With an end (CALIBRATION_OFF) and true: the operator gave the calibration up through the
// driver's own means (a box of its own), not the run failing.
static const QString CANCELED_KEY = QStringLiteral("Canceled");
// With an end (CALIBRATION_OFF) and true: the source refused the calibration before sending
// anything, or the device refused its start; nothing of it runs, and the operator was told why.
static const QString REFUSED_KEY = QStringLiteral("Refused");
// With an end (CALIBRATION_OFF) and true: the link was lost before the device could be told to
// stop, and it may still run what it runs for the calibration (an excitation) until the
// source tells it to stop, at its next connection to that device.
static const QString LEFT_RUNNING_KEY = QStringLiteral("LeftRunning");
// With an end (CALIBRATION_OFF) and true: the link to the device was lost, which ended the
// calibration. Told with the end, which may reach its listeners before the link's own news.
static const QString LINK_LOST_KEY = QStringLiteral("LinkLost");
// With a start (CALIBRATION_ON), whenever the device told a time: the device's own time as
// the source announced the start (ms since 1970-01-01 UTC), by which it serves a time window.
// While the device's time is unknown, the least time the window's first records show it has
// reached; absent when nothing told a time of the device's.
static const QString DEVICE_TIME_KEY = QStringLiteral("DeviceTime");
}

// Keys of the argument map of a CalibrationWindowAwaited event.
namespace CalibrationWindowAwaitedArgs
{
// qint64: how much later than the computer's clock the device may reach the window (ms).
static const QString DOUBT_KEY = QStringLiteral("Doubt");
}

// Keys of the argument map of a CalibrationStopsOwed event.
namespace CalibrationStopsOwedArgs
{
// QStringList: the serial numbers of the devices still owed a calibration stop, which may
// still run their excitation; empty once every one took its stop.
static const QString DEVICES_KEY = QStringLiteral("Devices");
}

// Keys of the argument map of an AcquisitionProgressChanged event.
namespace AcquisitionProgressChangedArgs
{
// QStringList: the channels whose records have not reached the window's end yet while
// another's did, which the device still waits for before it closes the window; empty
// otherwise.
static const QString AWAITED_CHANNELS_KEY = QStringLiteral("AwaitedChannels");
// qint64, during a transfer of the source's own (a download of the device's memory): the
// time its records reached on the device's clock (ms since 1970-01-01 UTC), with the
// window's start and end (TRANSFER_START_KEY, TRANSFER_END_KEY) it goes through. Absent
// from an event that tells awaited channels only, as AWAITED_CHANNELS_KEY is from one that
// tells the time reached only.
static const QString TRANSFER_REACHED_KEY = QStringLiteral("TransferReached");
static const QString TRANSFER_START_KEY = QStringLiteral("TransferStart");
static const QString TRANSFER_END_KEY = QStringLiteral("TransferEnd");
}

// A device data source. It has no meta-object of its own: every implementation declares
//   dataSourceEvent(DataSourceEventType, QVariantMap)
//   dataAvailable(DataPacket)
//   healthStateAvailable(HealthStatePacket)
// as signals, which the core connects by their signature text.
class IDataSource : public QObject
{
public:
    enum DataSourceProperty
    {
        // bool: whether the connected device takes acquisitions and health-state requests
        // now; false while only the loader of its missing firmware answers. A source that
        // answers an invalid QVariant always takes them.
        AcquisitionAvailableProperty = 0,
        // QStringList: the serial numbers of the devices the driver still owes a calibration
        // stop (see CalibrationStopsOwed), as the source last knew them; read when the source
        // is made. Invalid for a source that never owes one.
        CalibrationStopsOwedProperty = 1,
        // int, milliseconds: how long a requested disconnection may await the device's
        // answers before its link closes (a running calibration's stop, whose answer alone
        // settles it); the core waits that long beyond its own bound. Invalid: none.
        DisconnectionAwaitProperty = 2,
        // qint64, ms since 1970-01-01 UTC: the device's time now, as the computer's clock
        // runs from the difference the device last told between the two; invalid while the
        // device told none on this connection, or for a source without a clock of its own.
        DeviceTimeProperty = 3,
        // bool: whether the source itself tells the operator each step of the device's clock
        // that its live streams show; the core then tells none of its own for them. Invalid:
        // a source that tells none (the core does).
        ClockStepsToldProperty = 4
    };

    explicit IDataSource(QObject* parent = nullptr) : QObject(parent) {}
    ~IDataSource() override = default;

    virtual QVariant getProperty(DataSourceProperty property) const = 0;
    virtual void setConfiguration(DataSourceConnectionConfiguration configuration) = 0;
    virtual DataSourceConnectionConfiguration getConfiguration() const = 0;
    virtual void connectDataSource() = 0;
    virtual void disconnectDataSource() = 0;
    virtual ConnectionState getConnectionState() const = 0;
    virtual AcquisitionState getAcquisitionState() const = 0;
    virtual QList<DataSourceNode> getAvailableNodes() const = 0;
    virtual void startAcquisition(ParamAcquisitionData parameters, AcquisitionNodes nodes) = 0;
    virtual void stopAcquisition() = 0;
    virtual void updateAcquisition(AcquisitionNodes nodes) = 0;
    virtual void setListenedHealthStateNodes(AcquisitionNodes nodes) = 0;
    virtual void updateHealthStates() = 0;
    virtual void sendManualCommand(QByteArray command) = 0;
    virtual void initialize(HalvorenLogger logger) = 0;
    virtual CalibrationState getCalibrationState() const = 0;
    virtual void startCalibration(ParamAcquisitionData parameters, AcquisitionNodes nodes,
                                  CalibrationOperationIdentifier operation,
                                  CalibrationConfiguration configuration) = 0;
};

Q_DECLARE_METATYPE(DataSourceEventType)

#endif // IDATASOURCE_H
