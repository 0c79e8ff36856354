/*
 * Starts and stops recordings and passes incoming packets to the worker of the current one.
 * Starting creates a writer for the chosen format, fills in its folder and nodes, and gives it to
 * a new RecordWorker. Stopping only asks that worker to end: it stays in the list of active
 * workers until it has drained its queue and onWritingFinished() deletes it. A new recording can
 * therefore start while former ones are still being written. The worker mutex guards the list and
 * the current worker.
 */
#include "io/RecordDataController.h"

#include "IDataManager.h"
#include "io/RecordWorker.h"
#include "io/WriterFactory.h"
#include "io/mseed/SaveMSeedData.h"
#include "io/mseed/SaveMSeedSDSData.h"
#include "io/zelvo/SaveZelvoData.h"
#include "io/zelvo/SaveZelvoTreeData.h"
#include "log/LoggerFactory.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

using namespace Halvoren::Core::Log;

class RecordDataControllerPrivate
{
public:
    void setInError(RecordDataController* q, bool inError)
    {
        // Listeners are told of changes only, so a fault reported twice gives one signal.
        if (inError == m_isRecordingInError)
            return;
        m_isRecordingInError = inError;
        emit q->recordingErrorStateChanged();
    }

    AcquisitionNodes recordedNodes() const
    {
        // Without a data manager the set of nodes is empty, and a recording can still start.
        return m_dataManager ? m_dataManager->getDataSourceAcquiredNodes(
                                   IDataSourceNode::NodeFeatures(IDataSourceNode::DATA | IDataSourceNode::HEALTHSTATE))
                             : AcquisitionNodes();
    }

    IDataManager* m_dataManager = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("RecordDataController"));
    WriterFactory m_writerFactory;
    // Guards the two worker fields; held while a packet is queued.
    QMutex m_workerMutex;
    // Holds stopped workers that are still writing as well as the running one; the pointer below
    // names the latest started, until it finishes.
    QList<QPointer<RecordWorker> > m_activeWorkers;
    QPointer<RecordWorker> m_currentRecordWorker;
    bool m_isRecording = false;
    bool m_isRecordingInError = false;
    bool m_isHealthStateRecordingEnabled = false;
    FormatType m_format = ZELVO_SINGLE_FILE;
    QString m_folder;
};

RecordDataController::RecordDataController(QObject* parent)
    : QObject(parent)
    , d(new RecordDataControllerPrivate)
{
    // These are the candidates createWriter() chooses from; a format that none of them matches
    // makes initializeRecording() give up.
    d->m_writerFactory.registerWriter<SaveZelvoData>();
    d->m_writerFactory.registerWriter<SaveZelvoTreeData>();
    d->m_writerFactory.registerWriter<SaveMSeedData>();
    d->m_writerFactory.registerWriter<SaveMSeedSDSData>();
}

RecordDataController::~RecordDataController()
{
    QMutexLocker locker(&d->m_workerMutex);
    for (const QPointer<RecordWorker>& worker : qAsConst(d->m_activeWorkers)) {
        if (!worker)
            continue;
        // The stop comes before the wait because the worker's loop ends only once a stop is
        // required and its queue is empty.
        worker->stopRecording();
        worker->waitFinished();
    }
    // Their finishing can no longer reach this controller: they go with it.
    qDeleteAll(d->m_activeWorkers);
}

void RecordDataController::setDataManager(IDataManager* dataManager)
{
    d->m_dataManager = dataManager;
    if (dataManager)
        connect(dataManager, &IDataManager::selectedNodesChanged, this, &RecordDataController::onSelectedNodesChanged);
}

void RecordDataController::enableRecording(bool enabled)
{
    if (enabled == d->m_isRecording) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     enabled ? QStringLiteral("Impossible de démarrer l'enregistrement, celui-ci est déjà en cours")
                             : QStringLiteral("Impossible d'arrêter l'enregistrement, celui-ci est déjà arrêté"));
        return;
    }
    if (enabled) {
        initializeRecording();
        return;
    }
    // The current worker is not cleared here. Packets that arrive before it finishes still reach
    // it, and it refuses them because its stop is required.
    emit stopRecording();
    d->m_isRecording = false;
    // The recording flag is already false at this point, so a late fault signal from the draining
    // worker is ignored and cannot raise the error state again.
    d->setInError(this, false);
    emit recordingStateChanged();
}

void RecordDataController::initializeRecording()
{
    SaveData* writer = d->m_writerFactory.createWriter(d->m_format);
    // Giving up here leaves isRecording() false and sends no state change.
    if (!writer) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'intialisaliser l'enregistrement des données. Aucun writer ne correspond"));
        return;
    }
    // The writer can be called directly here because no worker thread has it yet. Once the worker
    // runs, a new set of nodes goes through its queue instead.
    writer->setRecordFolder(d->m_folder);
    writer->updateAcquisitionMap(d->recordedNodes());

    auto* worker = new RecordWorker;
    worker->setWriter(writer);
    connect(this, &RecordDataController::stopRecording, worker, &RecordWorker::stopRecording);
    connect(worker, &RecordWorker::workFinished, this, &RecordDataController::onWritingFinished);
    connect(worker, &RecordWorker::writeFaultStateChanged, this, &RecordDataController::onWriteFaultStateChanged);
    {
        // The worker is made current before it starts: packets that come in before its loop runs
        // wait in its queue.
        QMutexLocker locker(&d->m_workerMutex);
        d->m_activeWorkers.append(worker);
        d->m_currentRecordWorker = worker;
    }
    // This controller deletes its workers itself, once each has finished: they are not handed
    // to the runnable-object manager, which would delete them a second time.
    worker->start();
    d->m_isRecording = true;
    emit recordingStateChanged();
}

bool RecordDataController::isRecording() const
{
    return d->m_isRecording;
}

bool RecordDataController::isRecordingInError() const
{
    return d->m_isRecordingInError;
}

bool RecordDataController::isHealthStateRecordingEnabled() const
{
    return d->m_isHealthStateRecordingEnabled;
}

void RecordDataController::setHealthStateRecordingEnabled(bool enabled)
{
    d->m_isHealthStateRecordingEnabled = enabled;
}

// A running recording keeps the writer made for the former format; the new format applies from the
// next start.
void RecordDataController::setFormat(const FormatType& format)
{
    d->m_format = format;
}

FormatType RecordDataController::getFormat() const
{
    return d->m_format;
}

// Given to the writer at the start of a recording, so a change made during one applies to the
// next.
void RecordDataController::setFolder(const QString& folder)
{
    d->m_folder = folder;
}

QString RecordDataController::getFolder() const
{
    return d->m_folder;
}

void RecordDataController::dataRecord(DataPacket packet)
{
    QMutexLocker locker(&d->m_workerMutex);
    if (!d->m_currentRecordWorker)
        return;
    // The overrides go into this copy of the packet before it is queued. Changing them later does
    // not alter packets already waiting to be written.
    if (d->m_dataManager) {
        const OverridingParameters overrides = d->m_dataManager->getOverridingParameters(packet.nodeId);
        if (overrides.isOverriddenUnit)
            packet.unit = overrides.unit;
        if (overrides.isOverriddenSensitivity)
            packet.sensibility = overrides.sensitivity;
    }
    d->m_currentRecordWorker->enqueueDataPacket(packet);
}

void RecordDataController::healthStateRecord(HealthStatePacket packet)
{
    // Checked for each packet, so switching the option takes effect in the middle of a recording.
    if (!d->m_isHealthStateRecordingEnabled)
        return;
    QMutexLocker locker(&d->m_workerMutex);
    if (d->m_currentRecordWorker)
        d->m_currentRecordWorker->enqueueHealthStatePacket(packet);
}

void RecordDataController::onWritingFinished()
{
    QMutexLocker locker(&d->m_workerMutex);
    auto* worker = qobject_cast<RecordWorker*>(sender());
    if (!worker) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Le sender de onWritingFinished n'est pas un RecordWorker"));
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Suppression du worker"));
    d->m_activeWorkers.removeAll(worker);
    // After a stop and a quick restart, the worker that finishes is the former one and the current
    // pointer already names its successor. Clearing it without this test would cut the new
    // recording off from its packets.
    if (d->m_currentRecordWorker == worker) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral(" le worker était le worker actif"));
        d->m_currentRecordWorker.clear();
    }
    delete worker;
}

void RecordDataController::onSelectedNodesChanged()
{
    QMutexLocker locker(&d->m_workerMutex);
    // Nothing is lost when no recording runs: initializeRecording() asks for the nodes afresh.
    if (d->m_currentRecordWorker)
        d->m_currentRecordWorker->updateAcquisitionMap(d->recordedNodes());
}

// Only the running recording's state is shown: a stopped one still draining its queue is not.
void RecordDataController::onWriteFaultStateChanged(bool inError)
{
    bool fromCurrent = false;
    {
        QMutexLocker locker(&d->m_workerMutex);
        fromCurrent = d->m_isRecording && sender() && sender() == d->m_currentRecordWorker.data();
    }
    // Called after the mutex is released: setInError() emits, and a directly connected slot that
    // came back to a method taking this non-recursive mutex would block for good.
    if (fromCurrent)
        d->setInError(this, inError);
}
