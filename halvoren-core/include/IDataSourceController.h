#ifndef HALVOREN_IDATASOURCECONTROLLER_H
#define HALVOREN_IDATASOURCECONTROLLER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "ICalibrationConfiguration.h"
#include "IDataSource.h"
#include "IDataSourceConnectionConfiguration.h"
#include "IDataSourceNode.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class ICalibrationConfigurationWidget;
class IDataSourceConnectionConfigurationWidget;
class IDataSourceInternalWidget;
class QWidget;

// How the rest of the system uses the active device.
class HALVOREN_CORE_EXPORT IDataSourceController : public QObject
{
    Q_OBJECT
public:
    // Who asks for an end of the acquisition, and why: the operator (through any command of
    // his), or a calibration run of a kind, for one of its own steps, whose end is no one
    // else's. Every stop names its origin: a stop of unknown origin is refused.
    class RequestOrigin
    {
    public:
        enum class Reason
        {
            // No one said: what a default-made origin holds.
            Unknown,
            // Any command of the operator's, a cancel of his run included.
            OperatorCommand,
            // A run that measures a time window of the device's takes the stream for it.
            RunTakesItsWindow,
            // A real-time run stops a deferred acquisition, which it cannot run beside.
            RunMakesWayForRealTime,
            // The program gave the run up: stopping its acquisition stops what the device
            // runs for it (its excitation).
            RunGivenUp
        };

        static RequestOrigin operatorCommand() { return RequestOrigin(UnknownCalibratonIdentifier, Reason::OperatorCommand); }
        static RequestOrigin calibrationRun(CalibrationOperationIdentifier run, Reason reason)
        {
            return RequestOrigin(run, reason);
        }
        // For Qt's value handling (queued signals) only: an origin no one named, which a stop
        // refuses.
        RequestOrigin() = default;

        bool isKnown() const { return m_reason != Reason::Unknown; }
        bool isOperator() const { return m_reason == Reason::OperatorCommand; }
        // The run's kind; unknown for the operator's stops.
        CalibrationOperationIdentifier run() const { return m_run; }
        Reason reason() const { return m_reason; }

    private:
        RequestOrigin(CalibrationOperationIdentifier run, Reason reason) : m_run(run), m_reason(reason) {}

        CalibrationOperationIdentifier m_run = UnknownCalibratonIdentifier;
        Reason m_reason = Reason::Unknown;
    };

    explicit IDataSourceController(QObject* parent = nullptr) : QObject(parent) {}
    ~IDataSourceController() override = default;

    virtual QString getActiveDataSourceName() const = 0;
    virtual QString getVersion(const QString& driverName) const = 0;
    virtual QString getDescription(const QString& driverName) const = 0;
    virtual QStringList getPlugins() const = 0;
    virtual IDataSourceConnectionConfigurationWidget* createDataSourceConnectionConfigurationWidget(
        const QString& driverName, QWidget* parent) = 0;
    virtual void createDataSource(const QString& driverName, bool autoConnect, Configuration settings) = 0;
    virtual void createDataSource(const QString& driverName, bool autoConnect,
                                  DataSourceConnectionConfiguration configuration) = 0;
    virtual void destroyActiveDataSource() = 0;
    virtual bool isDataSourceActive() const = 0;
    // An active source, connected and not being let go: one that takes the device's commands.
    virtual bool isDataSourceReady() const = 0;
    virtual QList<IDataSourceInternalWidget*> createDataSourceInternalWidgets(QWidget* parent) = 0;
    virtual void connectDataSource() = 0;
    virtual void disconnectDataSource() = 0;
    virtual QList<DataSourceNode> getDataSourceNodes() const = 0;
    virtual void startAcquisition(ParamAcquisitionData parameters) = 0;
    virtual void stopAcquisition(RequestOrigin origin) = 0;
    virtual void startCalibration(ParamAcquisitionData parameters, CalibrationOperationIdentifier operation,
                                  CalibrationConfiguration configuration) = 0;
    virtual CalibrationState getDataSourceCalibrationState() const = 0;
    virtual void updateAcquisition() = 0;
    virtual void sendNewManualCommand(QByteArray command) = 0;
    virtual ConnectionState getDataSourceConnectedState() const = 0;
    virtual AcquisitionState getDataSourceAcquisitionState() const = 0;
    virtual ParamAcquisitionData getCurrentAcquisitionData() const = 0;
    virtual QList<CalibrationOperationIdentifier> getSupportedCalibrationOperations() const = 0;
    virtual ICalibrationConfigurationWidget* createCalibrationConfigurationWidget(
        CalibrationOperationIdentifier operation) const = 0;
    // The source streams on its own behalf (a device's memory download), not for an
    // acquisition of ours: nothing it sends reaches the data nodes or a recording.
    virtual bool isSourceTransferRunning() const = 0;
    // The source's last disconnection was a lost link, not one closed on request; until it
    // connects again.
    virtual bool isLinkLost() const = 0;
    // The device's time now (UTC), as its source knows it; invalid while it told none.
    virtual QDateTime getDataSourceDeviceTime() const = 0;

Q_SIGNALS:
    void dataSourceChanged();
    // The active source is now being let go: it takes no request until it is gone.
    void dataSourceUnloading();
    void dataSourceConnectionStateChanged();
    void dataSourceAcquisitionStateChanged();
    // Someone asked to stop the acquisition, or to disconnect: the coming end of that kind is
    // wanted, not a fault. The stop says who asked.
    void dataSourceStopRequested(IDataSourceController::RequestOrigin origin);
    void dataSourceDisconnectionRequested();
    void paramAcquisitionChanged();
    void dataSourceCalibrationStateChanged(QVariantMap args);
    // A calibration's time window waits on a device whose time is unknown: it may reach the
    // window up to doubtMs later than the computer's clock does.
    void dataSourceCalibrationWindowAwaited(qint64 doubtMs);
    // The devices (serial numbers) the source's driver still owes a calibration stop, which
    // may still run their excitation; empty once none is owed.
    void dataSourceCalibrationStopsOwed(QStringList devices);
    // The channels a time window still waits for once another channel's records reached its
    // end; empty once none is awaited.
    void dataSourceAwaitedChannelsChanged(QStringList channels);
    // A transfer of the source's own reached that time of its window [start, end], on the
    // device's clock (ms since 1970-01-01 UTC).
    void dataSourceTransferReached(qint64 reachedMs, qint64 windowStartMs, qint64 windowEndMs);
    // The device told its time, or left it unanswered and it is no longer known (see
    // getDataSourceDeviceTime).
    void dataSourceDeviceClockTold();
};

Q_DECLARE_METATYPE(IDataSourceController::RequestOrigin)

#endif // HALVOREN_IDATASOURCECONTROLLER_H
