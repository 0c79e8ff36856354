#ifndef HALVOREN_DATASOURCECONTROLLER_H
#define HALVOREN_DATASOURCECONTROLLER_H

#include "HalvorenCoreExport.h"
#include "IDataSourceController.h"

#include <QScopedPointer>

class IDataManager;
class DataSourceControllerPrivate;

// The one place through which the program uses a device: knows the driver plug-ins,
// holds at most one active data source (running in its own thread), checks and forwards
// the operator's requests to it, turns its events into state signals and hands its
// packets to the data manager. A process-wide singleton.
//
// A connected source is let go without waiting on the caller's thread: its disconnection is
// asked, and it is unloaded once that is announced, or once the bound is reached
// (dataSourceUnloaded()). Meanwhile it takes no request; a new source asked for is made once
// it is gone (the last one asked for), never beside it.
class HALVOREN_CORE_EXPORT DataSourceController : public IDataSourceController
{
    Q_OBJECT
public:
    // How long disposing of a source may wait for its disconnection, and then for its thread;
    // the disconnection may take longer by what the source awaits of its device before its
    // link closes (IDataSource::DisconnectionAwaitProperty).
    static const int DefaultShutdownTimeout = 10000; // ms

    static DataSourceController* instance();

    // Scans the "plugins" folder beside the program's folder; once, after setDataManager.
    void initialize();
    // Scans the given folder instead.
    void initialize(const QString& pluginFolder);

    void setDataManager(IDataManager* dataManager);
    const IDataManager* getDataManager() const;
    DataSourceConnectionConfiguration getDataSourceConnectionConfiguration() const;
    void updateHealthStates();
    void setShutdownTimeout(int msec);
    // Whether the active source's device takes acquisitions and health-state requests now
    // (one whose firmware is missing does not): true unless the source says otherwise.
    bool isDataSourceAcquisitionAvailable() const;

    QString getActiveDataSourceName() const override;
    QString getVersion(const QString& driverName) const override;
    QString getDescription(const QString& driverName) const override;
    QStringList getPlugins() const override;
    IDataSourceConnectionConfigurationWidget* createDataSourceConnectionConfigurationWidget(
        const QString& driverName, QWidget* parent) override;
    void createDataSource(const QString& driverName, bool autoConnect, Configuration settings) override;
    void createDataSource(const QString& driverName, bool autoConnect,
                          DataSourceConnectionConfiguration configuration) override;
    void destroyActiveDataSource() override;
    bool isDataSourceActive() const override;
    // The active source is being let go: its disconnection was asked, and it goes once that
    // is announced or the bound is reached.
    bool isDataSourceUnloading() const;
    bool isDataSourceReady() const override;
    bool isSourceTransferRunning() const override;
    bool isLinkLost() const override;
    QDateTime getDataSourceDeviceTime() const override;
    // Whether the active source tells the steps of its device's clock itself
    // (IDataSource::ClockStepsToldProperty).
    bool dataSourceTellsClockSteps() const;
    QList<IDataSourceInternalWidget*> createDataSourceInternalWidgets(QWidget* parent) override;
    void connectDataSource() override;
    void disconnectDataSource() override;
    QList<DataSourceNode> getDataSourceNodes() const override;
    void startAcquisition(ParamAcquisitionData parameters) override;
    void stopAcquisition(RequestOrigin origin) override;
    void startCalibration(ParamAcquisitionData parameters, CalibrationOperationIdentifier operation,
                          CalibrationConfiguration configuration) override;
    CalibrationState getDataSourceCalibrationState() const override;
    void updateAcquisition() override;
    void sendNewManualCommand(QByteArray command) override;
    ConnectionState getDataSourceConnectedState() const override;
    AcquisitionState getDataSourceAcquisitionState() const override;
    ParamAcquisitionData getCurrentAcquisitionData() const override;
    QList<CalibrationOperationIdentifier> getSupportedCalibrationOperations() const override;
    ICalibrationConfigurationWidget* createCalibrationConfigurationWidget(
        CalibrationOperationIdentifier operation) const override;

Q_SIGNALS:
    // The source being let go is gone (after dataSourceChanged()); a source asked for
    // meanwhile is made next.
    void dataSourceUnloaded();

protected:
    explicit DataSourceController(QObject* parent = nullptr);
    ~DataSourceController() override;

private Q_SLOTS:
    void onDataSourceEvent(DataSourceEventType type, QVariantMap args);
    void onDataSourceConnectionStateChanged();
    void onDataSourceAcquisitionStateChanged();
    void onDataSourceAvailableNodesChanged();
    void onDataSourceCalibrationStateChanged(QVariantMap args);

private:
    static DataSourceController* s_instance;
    friend class DataSourceControllerPrivate;
    QScopedPointer<DataSourceControllerPrivate> d;
};

#endif // HALVOREN_DATASOURCECONTROLLER_H
