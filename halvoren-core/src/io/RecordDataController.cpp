#include "io/RecordDataController.h"

#include "IDataManager.h"
#include "log/LoggerFactory.h"

#include <QMutex>
#include <QMutexLocker>

class RecordDataControllerPrivate
{
public:
    IDataManager* m_dataManager = nullptr;
    HalvorenLogger m_logger =
        Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("RecordDataController"));
    // Guards the record workers; held while a packet is queued.
    QMutex m_workerMutex;
    bool m_isRecording = false;
    bool m_isHealthStateRecordingEnabled = false;
};

RecordDataController::RecordDataController(QObject* parent)
    : QObject(parent)
    , d(new RecordDataControllerPrivate)
{
}

RecordDataController::~RecordDataController() = default;

void RecordDataController::setDataManager(IDataManager* dataManager)
{
    d->m_dataManager = dataManager;
}

bool RecordDataController::isRecording() const
{
    return d->m_isRecording;
}

bool RecordDataController::isHealthStateRecordingEnabled() const
{
    return d->m_isHealthStateRecordingEnabled;
}

void RecordDataController::setHealthStateRecordingEnabled(bool enabled)
{
    d->m_isHealthStateRecordingEnabled = enabled;
}

// No record worker runs until a recording is started; packets are dropped meanwhile.
void RecordDataController::dataRecord(DataPacket packet)
{
    QMutexLocker locker(&d->m_workerMutex);
    Q_UNUSED(packet)
}

void RecordDataController::healthStateRecord(HealthStatePacket packet)
{
    if (!d->m_isHealthStateRecordingEnabled)
        return;
    QMutexLocker locker(&d->m_workerMutex);
    Q_UNUSED(packet)
}
