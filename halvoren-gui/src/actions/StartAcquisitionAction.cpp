#include "StartAcquisitionAction.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "log/LoggerFactory.h"
#include "utils/qt/RefusedFields.h"

#include <QPointer>
#include <QWidget>

using namespace Halvoren::Core::Log;

class StartAcquisitionActionPrivate
{
public:
    ParamAcquisitionData paramAcquisition;
    QPointer<QWidget> m_windowFields;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("StartAcquisitionAction"));
};

StartAcquisitionAction::StartAcquisitionAction(QObject* parent)
    : QAction(parent)
    , d(new StartAcquisitionActionPrivate)
{
    setText(tr("Démarrer l'acquisition"));
    setIcon(QIcon(QStringLiteral(":/icones/start.png")));
    setShortcut(QKeySequence(Qt::Key_F5));
    // Holding F5 on an idle source sends one start.
    setAutoRepeat(false);
    connect(this, &QAction::triggered, this, &StartAcquisitionAction::onActionTriggered);
    DataSourceController* controller = DataSourceController::instance();
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this,
            &StartAcquisitionAction::updateState);
    connect(controller, &IDataSourceController::dataSourceUnloading, this, &StartAcquisitionAction::updateState);
    connect(controller, &IDataSourceController::dataSourceAcquisitionStateChanged, this,
            &StartAcquisitionAction::updateState);
    updateState();
}

StartAcquisitionAction::~StartAcquisitionAction() = default;

void StartAcquisitionAction::setAcquisitionMode(AcquisitionMode mode)
{
    d->paramAcquisition.mode = mode;
}

void StartAcquisitionAction::setStartTime(const QDateTime& startTime)
{
    d->paramAcquisition.startDateTime = startTime;
}

void StartAcquisitionAction::setDurationTime(const QTime& durationTime)
{
    d->paramAcquisition.durationTime = durationTime.msecsSinceStartOfDay();
}

void StartAcquisitionAction::setWindowFields(QWidget* fields)
{
    d->m_windowFields = fields;
}

void StartAcquisitionAction::onActionTriggered()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("État de l'action acquisition, %1' !").arg(int(isChecked())));
    DataSourceController* controller = DataSourceController::instance();
    // Of the channels the source offers, none ticked: it would stream for views and a
    // recording that keep none of it.
    const IDataManager* data = controller->getDataManager();
    if (data && !data->getDataSourceAvailableNodesItemsRoot().isEmpty()
        && data->getDataSourceAcquiredNodes(IDataSourceNode::DATA).isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("Impossible de démarrer l'acquisition : aucune voie choisie, cochez les voies à acquérir"));
        return;
    }
    // The window as typed (its fields tell the change when the typing ends), or nothing
    // with a word naming the field that refuses its text.
    if (d->paramAcquisition.mode == DIFFERED_TIME_ACQ_MODE && d->m_windowFields) {
        const QString refused = RefusedFields::afterTyping(d->m_windowFields);
        if (!refused.isEmpty()) {
            HALVOREN_LOG(d->m_logger, LogLevels::WarnToast, tr("Impossible de démarrer l'acquisition : %1").arg(refused));
            return;
        }
    }
    controller->startAcquisition(d->paramAcquisition);
}

void StartAcquisitionAction::updateState()
{
    const DataSourceController* controller = DataSourceController::instance();
    // The device's state is told with each connection: a board without firmware is
    // connected as such, a device programmed since is connected anew.
    setEnabled(controller->isDataSourceReady()
               && controller->getDataSourceAcquisitionState() != ACQUISITION_ON
               && controller->isDataSourceAcquisitionAvailable());
}
