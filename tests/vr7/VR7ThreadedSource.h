#ifndef HALVOREN_VR7THREADEDSOURCE_H
#define HALVOREN_VR7THREADEDSOURCE_H

#include "VR7LinkMarker.h"
#include "Vr7Simulator.h"

#include "log/LoggerFactory.h"
#include "VR7Configuration.h"
#include "Utils/VR7OwedCalibrationStops.h"
#include "VR7DataSource.h"
#include "VR7DataSourceDriver.h"
#include "VR7TcpConfiguration.h"

#include <QScopedPointer>
#include <QTest>
#include <QThread>

// A VR7 data source living in its own "Data Source Thread", as the program runs it, talking
// to the simulated VR7 of the test's thread over TCP. The pages under test stay in the
// test's (GUI) thread, so every call between them crosses threads as in the field.
class VR7ThreadedSource
{
public:
    VR7ThreadedSource()
        : simulator(new Vr7Simulator)
    {
        simulator->state().speed = 20.0;
        simulator->state().streamTickMs = 20;
        m_thread.setObjectName(QStringLiteral("Data Source Thread"));
        m_context.moveToThread(&m_thread);
        m_thread.start();
    }

    // Quitting ends every event loop of the thread, also those of a command awaiting its
    // answer, so the source is deleted once nothing of it runs any more: as the program does
    // it, directly in the thread's last moments, where what the source hands to deleteLater
    // is still deleted (a deferred source would leave its own deferred deletions behind).
    ~VR7ThreadedSource()
    {
        if (source)
            QObject::connect(&m_thread, &QThread::finished, &m_context, [this] { delete source; },
                             Qt::DirectConnection);
        m_thread.quit();
        m_thread.wait();
        source = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool createTcpSource(int timeoutMs = 2000)
    {
        if (!simulator->listenTcp())
            return false;
        const QSharedPointer<VR7Configuration> configuration = tcpConfiguration(simulator->tcpPort(), timeoutMs);
        QMetaObject::invokeMethod(
            &m_context,
            [this, configuration] {
                source = new VR7DataSource(QSharedPointer<VR7OwedCalibrationStops>::create());
                source->initialize(
                    Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("VR7DataSource")));
                source->setConfiguration(configuration);
            },
            Qt::BlockingQueuedConnection);
        return source != nullptr;
    }

    bool connectSource()
    {
        QMetaObject::invokeMethod(source, "connectDataSource", Qt::QueuedConnection);
        return QTest::qWaitFor([this] { return source->getConnectionState() == CONNECTED; }, 5000);
    }

    bool disconnectSource()
    {
        QMetaObject::invokeMethod(source, "disconnectDataSource", Qt::QueuedConnection);
        return QTest::qWaitFor([this] { return source->getConnectionState() == DISCONNECTED; }, 5000);
    }

    bool startRealTimeAcquisition()
    {
        ParamAcquisitionData parameters;
        parameters.mode = REAL_TIME_ACQ_MODE;
        QMetaObject::invokeMethod(source, "startAcquisition", Qt::QueuedConnection,
                                  Q_ARG(ParamAcquisitionData, parameters), Q_ARG(AcquisitionNodes, AcquisitionNodes()));
        return QTest::qWaitFor(
            [this] { return source->getAcquisitionState() == ACQUISITION_ON && simulator->isStreaming(); }, 5000);
    }

    // The sentences the simulator accepted from the `first` on.
    QList<QByteArray> sentencesSince(int first) const { return simulator->receivedSentences().mid(first); }
    int sentenceCount() const { return simulator->receivedSentences().size(); }
    // Those sent before a marker sentence sent now: all the source has sent so far, the
    // calls the pages made to it included.
    QList<QByteArray> sentencesBeforeMarker(int first)
    {
        return VR7LinkMarker::sentencesBefore(*simulator, source, first);
    }

    QScopedPointer<Vr7Simulator> simulator;
    VR7DataSource* source = nullptr;

private:
    // As in the program, the driver exists before any page: it registers the types the
    // pages send across threads.
    VR7DataSourceDriver m_driver;
    QThread m_thread;
    QObject m_context;
};

#endif // HALVOREN_VR7THREADEDSOURCE_H
