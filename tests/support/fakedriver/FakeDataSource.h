/*
 * Declares one object with two sides: the program drives it as an IDataSource, while a test
 * scripts and inspects the same object through IFakeDataSourceControl. Q_INTERFACES lets
 * qobject_cast reach that second side from a plain QObject pointer, such as the one the driver
 * hands out. As the two sides may run in different threads, the fields they share are guarded by
 * the mutex, atomic or constant.
 */
#ifndef HALVOREN_FAKEDATASOURCE_H
#define HALVOREN_FAKEDATASOURCE_H

#include "IDataSource.h"
#include "IFakeDataSourceControl.h"

#include <QMap>
#include <QMutex>
#include <QSemaphore>

#include <atomic>

// A data source the tests script through IFakeDataSourceControl. It lives in the thread
// that created it, as a driver's source does.
class FakeDataSource : public IDataSource, public IFakeDataSourceControl
{
    Q_OBJECT
    Q_INTERFACES(IFakeDataSourceControl)
public:
    explicit FakeDataSource(DataSourceConnectionConfiguration configuration);
    ~FakeDataSource() override;

    QVariant getProperty(IDataSource::DataSourceProperty property) const override;
    void setConfiguration(DataSourceConnectionConfiguration configuration) override;
    DataSourceConnectionConfiguration getConfiguration() const override;
    // A command runs in whichever thread calls it, and that is the thread it records; it does not
    // move to the source's thread by itself.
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

    QStringList receivedCommands() const override;
    QStringList commandThreads() const override;
    QString creationThread() const override;
    void setAnswering(bool answering) override;
    void changeConnectionState(ConnectionState state) override;
    void changeAcquisitionState(AcquisitionState state) override;
    void changeCalibrationState(CalibrationState state, double timestamp) override;
    void announceAvailableNodesChanged() override;
    void sendEvent(DataSourceEventType type, const QVariantMap& args) override;
    void setAvailableNodes(const QList<DataSourceNode>& nodes) override;
    void setSourceProperty(IDataSource::DataSourceProperty property, const QVariant& value) override;
    void sendPacket(const DataPacket& packet) override;
    void sendHealthState(const HealthStatePacket& packet) override;
    void blockThread() override;
    void releaseThread() override;

Q_SIGNALS:
    void dataSourceEvent(DataSourceEventType type, QVariantMap args);
    void dataAvailable(DataPacket packet);
    void healthStateAvailable(HealthStatePacket packet);

private:
    // Locks m_mutex itself, so it must not be called with the mutex held.
    void record(const QString& command);
    // Runs the call in the source's thread, after everything asked for before it.
    template <typename Call>
    void inSourceThread(Call call)
    {
        // Queued even when the caller is already in the source's thread, so the effect never shows
        // before the method returns. Qt drops calls still pending when the source is destroyed.
        QMetaObject::invokeMethod(this, call, Qt::QueuedConnection);
    }
    // These three emit in the calling thread: commands call them directly, while control methods
    // go through inSourceThread.
    void setConnection(ConnectionState state);
    void setAcquisition(AcquisitionState state);
    void setCalibration(CalibrationState state, double timestamp);
    static QString nodeIds(const AcquisitionNodes& nodes);

    // Guards the lists, the property map and the configuration; mutable so that const getters can
    // lock it. It is not recursive, so no locking method may be called while it is held.
    mutable QMutex m_mutex;
    QStringList m_commands;
    QStringList m_commandThreads;
    QList<DataSourceNode> m_nodes;
    QMap<IDataSource::DataSourceProperty, QVariant> m_properties;
    // Set once at construction and constant, so it is read without the lock.
    const QString m_creationThread;
    DataSourceConnectionConfiguration m_configuration;
    // May be unset when a command arrives, so record tests it before logging.
    HalvorenLogger m_logger;
    // The states are held as integers and cast back by their getters; being atomic, they can be
    // read from another thread without the mutex.
    std::atomic<int> m_connectionState{DISCONNECTED};
    std::atomic<int> m_acquisitionState{ACQUISITION_OFF};
    std::atomic<int> m_calibrationState{CALIBRATION_OFF};
    std::atomic<bool> m_answering{true};
    // Starts at zero, so a block waits until a release has been made for it.
    QSemaphore m_threadRelease;
};

#endif // HALVOREN_FAKEDATASOURCE_H
