#ifndef VR7DATASOURCE_H
#define VR7DATASOURCE_H

#include "IDataSource.h"

#include <QDateTime>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QStringList>

class ISerialPortLister;
class VR7DataSourcePrivate;
class VR7InternalConfiguration;
class VR7InternalState;
class VR7OwedCalibrationStops;
class VR7PeriodicCalibrationParameters;

// The VR7 as the core sees it: owns the link, the codec, the device's records and the one
// active command sequence, keeps the connection and acquisition states and relays data and
// health-state packets. Its calibration, memory transfers and device actions are duties of
// their own (VR7CalibrationRunner, VR7MemoryTransfers, VR7DeviceActions) that it hands the
// requests to. Lives and works in the data-source thread; its state getters answer from
// any thread.
class VR7DataSource : public IDataSource
{
    Q_OBJECT
public:
    // owedStops: the calibration stops owed to devices, one object for every source of the
    // plug-in.
    explicit VR7DataSource(QSharedPointer<VR7OwedCalibrationStops> owedStops, QObject* parent = nullptr);
    ~VR7DataSource() override;

    // The device's records, filled by its answers; the same objects for the source's life.
    QSharedPointer<VR7InternalConfiguration> getInternalConfiguration() const;
    VR7InternalState* getVR7InternalState() const;
    VR7PeriodicCalibrationParameters* getVR7PeriodicCalibrationParameters() const;
    // Connected, no acquisition, no download and no firmware update running.
    bool isAvailable() const;
    bool isUploadingFirmware() const;
    bool isDownloadingData() const;
    // A download asked for and not begun yet (VR7MemoryTransfers::isDownloadAsked). Read from
    // any thread.
    bool isDownloadAsked() const;
    // The operator closed the link himself (a disconnection, a change of source, the
    // program's end) and has not connected again: a request it ended did not fail. Read
    // from any thread.
    bool isClosedOnRequest() const;
    // How far the device's clock ran ahead of the computer's (ms, negative behind) when it last
    // told its time on this connection; false while it did not. Read from any thread.
    bool deviceClockAhead(qint64* aheadMs) const;
    // Debugging aids, for the data-source thread.
    QByteArray getBufferContent() const;
    void dumpState();
    // The ports the serial links see, with their USB identifiers; the system's by default.
    void setSerialPortLister(QSharedPointer<ISerialPortLister> lister);

public Q_SLOTS:
    QVariant getProperty(IDataSource::DataSourceProperty property) const override;
    void setConfiguration(DataSourceConnectionConfiguration configuration) override;
    DataSourceConnectionConfiguration getConfiguration() const override;
    void connectDataSource() override;
    void disconnectDataSource() override;
    ConnectionState getConnectionState() const override;
    AcquisitionState getAcquisitionState() const override;
    QList<DataSourceNode> getAvailableNodes() const override;
    void startAcquisition(ParamAcquisitionData paramAcquisition, AcquisitionNodes nodes) override;
    void stopAcquisition() override;
    void updateAcquisition(AcquisitionNodes nodes) override;
    void setListenedHealthStateNodes(AcquisitionNodes nodes) override;
    void updateHealthStates() override;
    void sendManualCommand(QByteArray command) override;
    void initialize(HalvorenLogger logger) override;
    CalibrationState getCalibrationState() const override;
    void startCalibration(ParamAcquisitionData paramAcquisition, AcquisitionNodes nodes,
                          CalibrationOperationIdentifier calibrationOperationIdentifier,
                          CalibrationConfiguration calibrationConfiguration) override;

    // Device actions of the plug-in's own pages, invoked across threads.

    // Writes the configuration into the device, then reboots it; the source disconnects
    // once the device took it.
    void applyNewConfiguration(QSharedPointer<VR7InternalConfiguration> configuration, bool changeSerialNumber);
    void changeLEDState(bool ledEnable);
    // Asks the device's status, which tells where the magnet stands.
    void updateBQTLCardState();
    void refreshPeriodicCalibrationParameters();
    // Asks the device's time, which the start proposed for its records follows.
    void askDeviceTime();
    void applyPeriodicCalibrationParameters(QSharedPointer<VR7PeriodicCalibrationParameters> periodicCalibrationParameters);
    void rebootDevice();
    void rebootPPSCard();
    void rebootK4RCard();
    void eraseVR7DataMemory();
    void eraseVR7AllMemory();
    // Writes the raw records of the chosen channels over the window to the file.
    void downloadData(QStringList selectedChannels, QDateTime startDateTime, double durationMs, QString outputFilePath);
    // As downloadData, but once the device's time is known and the window judged, a window the
    // device can serve waits for the asker's word on replacing the file: downloadHeld(requestId),
    // then startHeldDownload(requestId) or dropHeldDownload(requestId) (VR7MemoryTransfers).
    void holdDownload(quint64 requestId, QStringList selectedChannels, QDateTime startDateTime, double durationMs,
                      QString outputFilePath);
    void startHeldDownload(quint64 requestId);
    void dropHeldDownload(quint64 requestId);
    // The callback object's slots onUploadStarted(), onUploadProgressionChanged(QString,float),
    // onUploadFinished() and onUploadError() follow the update.
    void uploadFirmware(const QString& firmwareFilePath, QObject* callbackObject);

Q_SIGNALS:
    void availableStateChanged();
    void dataSourceEvent(DataSourceEventType eventType, QVariantMap eventArgs);
    // By reference: a packet crosses each signal hop of its road in this thread uncopied.
    void dataAvailable(const DataPacket& data);
    void healthStateAvailable(HealthStatePacket healtState);
    void acquisitionStopRequired();
    // unanswered: the device may have taken the configuration, its answer did not come in time.
    void configureSequenceFailed(bool unanswered);
    // answered: the device sent its configuration back after the change.
    void changeLEDStateFinished(bool answered);
    // The device told its time, or did not answer when asked it (deviceClockAhead).
    void deviceClockTold();
    // The window of a held download can be served: it waits for its asker's word.
    void downloadHeld(quint64 requestId);

private Q_SLOTS:
    void onDeviceDisconnected();
    void onDataAvailable(QByteArray dataBloc);
    void onAvailableNodesChanged();
    void onConnectionSequenceFinished();
    void onConnectionSequenceError();
    void onAcqStarted();
    void onAcqFinished();

private:
    friend class VR7DataSourcePrivate;
    QScopedPointer<VR7DataSourcePrivate> d;
};

#endif // VR7DATASOURCE_H
