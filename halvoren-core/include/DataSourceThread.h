#ifndef HALVOREN_DATASOURCETHREAD_H
#define HALVOREN_DATASOURCETHREAD_H

#include "HalvorenCoreExport.h"
#include "IDataSource.h"
#include "IDataSourceDriver.h"

#include <QScopedPointer>

class DataSourceThreadPrivate;

// The active data source as the GUI thread sees it: runs the driver's source in its own
// thread, "Data Source Thread", sends it every command as a queued call, answers the
// getters directly, and re-emits the source's signals in the GUI thread.
class HALVOREN_CORE_EXPORT DataSourceThread : public IDataSource
{
    Q_OBJECT
public:
    // How long destruction may block the calling thread while the source thread ends.
    static const int DefaultShutdownTimeout = 10000; // ms

    explicit DataSourceThread(QObject* parent = nullptr);
    // Ends the source thread: the plug-in source is deleted in it, then the thread is
    // joined. A thread still busy after the shutdown time-out is left to end on its own
    // (and is freed then), so a stuck driver never hangs the caller.
    ~DataSourceThread() override;

    // Creates the driver's source in the source thread, blocking until it exists. Must not
    // be called from the source thread. False when the driver gave no source.
    bool createDataSource(IDataSourceDriver* driver, DataSourceConnectionConfiguration configuration);
    void setShutdownTimeout(int msec);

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

    virtual IDataSourceDriver* getDriver() const;
    // The plug-in's own data source, for the driver's pages that talk to it directly.
    virtual IDataSource* getDataSource() const;

Q_SIGNALS:
    void dataSourceEvent(DataSourceEventType type, QVariantMap args);
    void dataAvailable(DataPacket packet);
    void healthStateAvailable(HealthStatePacket packet);

private:
    QScopedPointer<DataSourceThreadPrivate> d;
};

#endif // HALVOREN_DATASOURCETHREAD_H
