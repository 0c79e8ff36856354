/*
 * Checks that the plugin's data types can travel between threads through Qt's queued connections.
 * A data-driven test looks type names up in the Qt meta-type system once CoreSetup has registered
 * them. The other test emits a DataPacket from an object living in a worker thread, receives it in
 * the test's own thread and compares the fields that arrive.
 */
#include "TestSetup.h"

#include "CoreSetup.h"
#include "HalvorenPluginTypes.h"

#include <QMetaType>
#include <QThread>

class TestCoreSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void crossThreadTypesAreRegistered_data();
    void crossThreadTypesAreRegistered();
    void packetsCrossThreadsThroughQueuedSignals();
};

void TestCoreSetup::crossThreadTypesAreRegistered_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const char* name : {"DataSourceEventType", "NodeIdentifier", "AcquisitionNodes", "DataPacket",
                             "HealthStatePacket", "ParamAcquisitionData", "DataSourceConnectionConfiguration",
                             "CalibrationOperationIdentifier", "CalibrationConfiguration"})
        QTest::newRow(name) << QByteArray(name);
}

void TestCoreSetup::crossThreadTypesAreRegistered()
{
    QFETCH(QByteArray, name);
    CoreSetup::registerMetaTypes();
    QVERIFY2(QMetaType::type(name.constData()) != QMetaType::UnknownType, name.constData());
}

// Carries a DataPacket through a queued signal, as the data-source thread does.
class PacketSender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void dataAvailable(DataPacket packet);
};

class PacketReceiver : public QObject
{
    Q_OBJECT
public:
    DataPacket received;
    QThread* receivedIn = nullptr;
public Q_SLOTS:
    void onDataAvailable(DataPacket packet)
    {
        received = packet;
        receivedIn = QThread::currentThread();
    }
};

void TestCoreSetup::packetsCrossThreadsThroughQueuedSignals()
{
    QThread thread;
    PacketSender sender;
    sender.moveToThread(&thread);
    // The receiver stays in the test's thread. A queued connection made from signature text must
    // find DataPacket by name in the meta-type system; otherwise connect fails.
    PacketReceiver receiver;
    // Connected by signature text, as the core connects a data source.
    QVERIFY(connect(&sender, SIGNAL(dataAvailable(DataPacket)), &receiver, SLOT(onDataAvailable(DataPacket)),
                    Qt::QueuedConnection));
    thread.start();

    DataPacket packet;
    packet.nodeId = 5;
    packet.frequency = 20.0;
    packet.timestamp = 1.5e12;
    packet.unit = QStringLiteral("Pa/s");
    packet.sensibility = 0.25;
    packet.values = {1.0, -2.0, 3.5};
    // The sender is the context object, so the functor runs in the worker thread's event loop and
    // the signal is emitted there. It holds its own copy of the packet.
    QMetaObject::invokeMethod(&sender, [&sender, packet] { Q_EMIT sender.dataAvailable(packet); });

    // Retrying processes this thread's events, which is what lets the queued slot run. Slot and
    // checks share one thread, so once nodeId reads 5 the whole slot has finished.
    QTRY_COMPARE_WITH_TIMEOUT(receiver.received.nodeId, 5u, 5000);
    QCOMPARE(receiver.receivedIn, QThread::currentThread());
    QCOMPARE(receiver.received.values, packet.values);
    QCOMPARE(receiver.received.unit, packet.unit);
    QCOMPARE(receiver.received.timestamp, packet.timestamp);
    // A QThread must not be destroyed while it runs, so its loop is ended and waited for before
    // the locals go.
    thread.quit();
    thread.wait();
}

HALVOREN_TEST_MAIN(TestCoreSetup)
#include "tst_coresetup.moc"
