#ifndef HALVOREN_THREADABLEDATASOURCE_H
#define HALVOREN_THREADABLEDATASOURCE_H

#include "HalvorenCoreExport.h"
#include "IDataSource.h"
#include "IDataSourceDriver.h"

#include <QScopedPointer>

class ThreadableDataSourcePrivate;

// Lives in the data-source thread: creates the driver's data source there and forwards
// every command to it. Its slots are invoked by name from the DataSourceThread facade.
class HALVOREN_CORE_EXPORT ThreadableDataSource : public IDataSource
{
    Q_OBJECT
public:
    static const int ReleaseRetryMs = 20;

    explicit ThreadableDataSource(QObject* parent = nullptr);
    ~ThreadableDataSource() override;

    void setDriver(IDataSourceDriver* driver);
    virtual IDataSourceDriver* getDriver() const;
    // The plug-in's own data source; null until created.
    virtual IDataSource* getDataSource() const;

public Q_SLOTS:
    QVariant getProperty(IDataSource::DataSourceProperty property) const override;
    void setConfiguration(DataSourceConnectionConfiguration configuration) override;
    DataSourceConnectionConfiguration getConfiguration() const override;
    void connectDataSource() override;
    void disconnectDataSource() override;
    ConnectionState getConnectionState() const override;
    AcquisitionState getAcquisitionState() const override;
    QList<DataSourceNode> getAvailableNodes() const override;
    void startAcquisition(ParamAcquisitionData parameters, AcquisitionNodes nodes) override;
    void stopAcquisition() override;
    void updateAcquisition(AcquisitionNodes nodes) override;
    void setListenedHealthStateNodes(AcquisitionNodes nodes) override;
    void updateHealthStates() override;
    void sendManualCommand(QByteArray command) override;
    void initialize(HalvorenLogger logger) override;
    CalibrationState getCalibrationState() const override;
    void startCalibration(ParamAcquisitionData parameters, AcquisitionNodes nodes,
                          CalibrationOperationIdentifier operation,
                          CalibrationConfiguration configuration) override;

    // Runs in the data-source thread: creates the driver's source from the stored
    // configuration and hands it the "DriverLogger" logger.
    void createDataSource();
    // Runs in the data-source thread after the commands queued before it: ends the
    // thread's event loop, so that the plug-in source is deleted on the way out; once the
    // command awaiting its device in a nested loop, if any, returned (looked at every
    // ReleaseRetryMs).
    void releaseDataSource();

public:
    // Called in the data-source thread once its event loop has returned: the source is
    // never deleted inside one of its own nested waits.
    void deleteDataSource();

private:
    QScopedPointer<ThreadableDataSourcePrivate> d;
};

#endif // HALVOREN_THREADABLEDATASOURCE_H
