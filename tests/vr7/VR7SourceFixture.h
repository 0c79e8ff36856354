#ifndef HALVOREN_VR7SOURCEFIXTURE_H
#define HALVOREN_VR7SOURCEFIXTURE_H

#include "VR7LinkMarker.h"
#include "Vr7Simulator.h"

#include "log/LoggerFactory.h"
#include "transports/ISerialPortLister.h"
#include "transports/VR7SerialDevice.h"
#include "Utils/VR7OwedCalibrationStops.h"
#include "VR7Configuration.h"
#include "VR7DataSource.h"
#include "VR7TcpConfiguration.h"

#include <QPair>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTest>

// A VR7 data source driven in the test's own thread against the simulated VR7, over TCP
// or over the simulator's pseudo-terminal seen as a USB port.
class VR7SourceFixture : public QObject
{
public:
    // Qt does not list pseudo-terminals: the fixture says which port exists and which USB
    // identity it shows.
    class PortLister : public ISerialPortLister
    {
    public:
        QList<SerialPortDescription> availablePorts() const override { return ports; }
        QList<SerialPortDescription> ports;
    };

    VR7SourceFixture()
    {
        // The plug-in's stops owed to devices, over a settings file of the fixture's own: a
        // stop an earlier test left owed to the simulated device is no concern of the next.
        restartProgram();
        simulator.reset(new Vr7Simulator);
        simulator->state().speed = 20.0;
        simulator->state().streamTickMs = 20;
    }

    ~VR7SourceFixture() override
    {
        source.reset();
        simulator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool createTcpSource(int timeoutMs = 2000)
    {
        if (!simulator->listenTcp())
            return false;
        createSource(tcpConfiguration(simulator->tcpPort(), timeoutMs));
        return true;
    }

    // The device over its pseudo-terminal (as a USB port showing its own identity) or TCP.
    bool createSourceOver(bool serial, int timeoutMs)
    {
        return serial ? createUsbSource(false, timeoutMs) : createTcpSource(timeoutMs);
    }

    // The pseudo-terminal as a USB port showing the device's own identity, or the boot
    // monitor's.
    bool createUsbSource(bool bootMonitor, int timeoutMs = 2000)
    {
        if (!simulator->openPty())
            return false;
        QSharedPointer<VR7Configuration> configuration(new VR7Configuration);
        configuration->setProtocole(VR7Configuration::USB);
        configuration->setPortCom(simulator->ptyPath());
        configuration->setTimeout(timeoutMs);
        createSource(configuration);
        source->setSerialPortLister(usbPortLister(bootMonitor));
        return true;
    }

    // The simulator's pseudo-terminal as the system lists it: one USB port with the device's
    // identity or the boot monitor's (a device replugged after its factory programming
    // shows the other one).
    QSharedPointer<ISerialPortLister> usbPortLister(bool bootMonitor) const
    {
        QSharedPointer<PortLister> lister(new PortLister);
        SerialPortDescription port;
        port.portName = simulator->ptyPath().section(QLatin1Char('/'), -1);
        port.systemLocation = simulator->ptyPath();
        port.hasVendorIdentifier = true;
        port.hasProductIdentifier = true;
        port.vendorIdentifier =
            bootMonitor ? VR7SerialDevice::BootMonitorVendorIdentifier : VR7SerialDevice::DeviceVendorIdentifier;
        port.productIdentifier =
            bootMonitor ? VR7SerialDevice::BootMonitorProductIdentifier : VR7SerialDevice::DeviceProductIdentifier;
        lister->ports << port;
        return lister;
    }

    // A source on a link the simulator opened already: its TCP port, or its terminal as a
    // plain serial port.
    void createSourceOnOpenLink(bool serial, int timeoutMs)
    {
        if (!serial) {
            createSource(tcpConfiguration(simulator->tcpPort(), timeoutMs));
            return;
        }
        QSharedPointer<VR7Configuration> configuration(new VR7Configuration);
        configuration->setProtocole(VR7Configuration::RS232);
        configuration->setPortCom(simulator->ptyPath());
        configuration->setTimeout(timeoutMs);
        createSource(configuration);
    }

    // A new source object on the same link, as a source chosen again makes: the former one
    // goes, and what it knew with it.
    void renewSource()
    {
        const QSharedPointer<VR7Configuration> configuration = source->getConfiguration().dynamicCast<VR7Configuration>();
        events.clear();
        createSource(configuration);
    }

    // The plug-in's state as a program started again finds it: read from the settings file
    // that the former one wrote. The sources made after it use it.
    void restartProgram() { owedStops.reset(new VR7OwedCalibrationStops(settingsFile())); }

    QString settingsFile() const { return home.filePath(QStringLiteral("HALVOREN.ini")); }

    bool connectSource()
    {
        source->connectDataSource();
        return QTest::qWaitFor([this] { return source->getConnectionState() == CONNECTED; }, 5000);
    }

    // The device takes a configuration sent as the operator's own sentence, which restarts
    // nothing: it is answered as set and put in service at the device's next restart. The
    // source then connects again and finds it waiting.
    bool reconnectWithConfigurationAwaitingRestart(const QByteArray& configurationFields)
    {
        const QByteArray body = "PVR7SCONF," + configurationFields;
        const int before = simulator->receivedSentences().size();
        source->sendManualCommand(Vr7Simulator::controlSentence(body));
        if (!QTest::qWaitFor([&] { return sentencesSince(before).contains(body); }, 5000))
            return false;
        source->disconnectDataSource();
        if (!QTest::qWaitFor([this] { return source->getConnectionState() == DISCONNECTED; }, 5000))
            return false;
        return connectSource();
    }

    // A channel of the device's station in the source's tree; null when it has none.
    DataSourceNode channelNode(const QString& name) const
    {
        const DataSourceNode network = source->getAvailableNodes().value(0);
        const DataSourceNode station = network ? network->getNodes().value(0) : DataSourceNode();
        const DataSourceNode location = station ? station->getNodes().value(0) : DataSourceNode();
        if (!location)
            return DataSourceNode();
        for (const DataSourceNode& channel : location->getNodes()) {
            if (channel->getName() == name)
                return channel;
        }
        return DataSourceNode();
    }

    bool startRealTimeAcquisition()
    {
        ParamAcquisitionData parameters;
        parameters.mode = REAL_TIME_ACQ_MODE;
        source->startAcquisition(parameters, AcquisitionNodes());
        return QTest::qWaitFor(
            [this] { return source->getAcquisitionState() == ACQUISITION_ON && simulator->isStreaming(); }, 5000);
    }

    // The values carried by dataSourceEvent of this type, in order: the state read when
    // it came for connection and acquisition, the argument map for calibration.
    QList<int> states(DataSourceEventType type) const
    {
        QList<int> values;
        for (const auto& event : events) {
            if (event.first == type)
                values << event.second.value(QStringLiteral("State")).toInt();
        }
        return values;
    }

    QList<QVariantMap> calibrationEvents() const
    {
        QList<QVariantMap> values;
        for (const auto& event : events) {
            if (event.first == CalibrationStateChanged)
                values << event.second;
        }
        return values;
    }

    QList<QByteArray> sentencesSince(int first) const { return simulator->receivedSentences().mid(first); }
    // Those sent before a marker sentence sent now: all the source has sent so far.
    QList<QByteArray> sentencesBeforeMarker(int first)
    {
        return VR7LinkMarker::sentencesBefore(*simulator, source.data(), first);
    }

    QTemporaryDir home;
    QSharedPointer<VR7OwedCalibrationStops> owedStops;
    QScopedPointer<Vr7Simulator> simulator;
    QScopedPointer<VR7DataSource> source;
    QList<QPair<DataSourceEventType, QVariantMap>> events;

private:
    void createSource(QSharedPointer<VR7Configuration> configuration)
    {
        source.reset(new VR7DataSource(owedStops));
        source->initialize(Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("VR7DataSource")));
        source->setConfiguration(configuration);
        connect(source.data(), &VR7DataSource::dataSourceEvent, this,
                [this](DataSourceEventType type, const QVariantMap& arguments) {
                    QVariantMap values = arguments;
                    if (type == ConnectionStateChanged)
                        values.insert(QStringLiteral("State"), int(source->getConnectionState()));
                    else if (type == AcquisitionStateChanged)
                        values.insert(QStringLiteral("State"), int(source->getAcquisitionState()));
                    events.append({type, values});
                });
    }
};

#endif // HALVOREN_VR7SOURCEFIXTURE_H
