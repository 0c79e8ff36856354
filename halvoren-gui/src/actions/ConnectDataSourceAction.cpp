/*
 * Toggles the connection of the active data source, with a check mark that follows the controller.
 * A click asks the controller to connect or disconnect; its state signal then comes back to
 * updateConnectionState, which sets the mark. Whether the command is enabled is a separate matter,
 * settled in updateState from the source being active and not unloading. No connection state is
 * kept here: each handler reads it from the controller.
 */
#include "ConnectDataSourceAction.h"

#include "DataSourceController.h"
#include "log/LoggerFactory.h"

using namespace Halvoren::Core::Log;

class ConnectDataSourceActionPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ConnectDataSourceAction"));
};

ConnectDataSourceAction::ConnectDataSourceAction(QObject* parent)
    : QAction(parent)
    , d(new ConnectDataSourceActionPrivate)
{
    setCheckable(true);
    setText(tr("Connecter la source de données"));
    setIcon(QIcon(QStringLiteral(":/icones/connect.png")));
    DataSourceController* controller = DataSourceController::instance();
    connect(this, &QAction::triggered, this, &ConnectDataSourceAction::onActionTriggered);
    connect(controller, &IDataSourceController::dataSourceChanged, this, &ConnectDataSourceAction::updateState);
    connect(controller, &IDataSourceController::dataSourceUnloading, this, &ConnectDataSourceAction::updateState);
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this,
            &ConnectDataSourceAction::updateConnectionState);
    // The signals report later changes only, so the enabled state is taken once at construction.
    updateState();
}

ConnectDataSourceAction::~ConnectDataSourceAction() = default;

void ConnectDataSourceAction::updateState()
{
    // A source being let go is disconnecting already, and takes no connection.
    const DataSourceController* controller = DataSourceController::instance();
    setEnabled(controller->isDataSourceActive() && !controller->isDataSourceUnloading());
}

void ConnectDataSourceAction::updateConnectionState()
{
    const ConnectionState state = DataSourceController::instance()->getDataSourceConnectedState();
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("updateConnectionState -> %1").arg(state));
    // Any state other than DISCONNECTED shows the mark. setChecked emits toggled but not
    // triggered, so setting the mark here does not run onActionTriggered and start another
    // request.
    setChecked(state != DISCONNECTED);
}

void ConnectDataSourceAction::onActionTriggered()
{
    // Acts on the controller's state, not on the mark the click has just flipped; the next
    // state signal sets the mark to what really happened.
    DataSourceController* controller = DataSourceController::instance();
    const ConnectionState state = controller->getDataSourceConnectedState();
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("onActionTriggered -> %1").arg(state));
    // Only DISCONNECTED leads to a connection; a click in any other state, such as while still
    // connecting, asks for a disconnection.
    if (state == DISCONNECTED)
        controller->connectDataSource();
    else
        controller->disconnectDataSource();
}
