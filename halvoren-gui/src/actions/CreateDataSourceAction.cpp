/*
 * Recreates a stored connection configuration as the data source when its entry is clicked, then
 * moves that configuration to the top of the recent list. The entry is filled through its setters
 * beforehand, and onActionTriggered reads them all at the click. Because the creation may lead to
 * the entry's own deletion, the click handler copies what it needs into locals first and touches
 * no member afterwards.
 */
#include "CreateDataSourceAction.h"

#include "ConnectionConfigurationManager.h"
#include "DataSourceController.h"
#include "log/LoggerFactory.h"

#include <QPointer>

using namespace Halvoren::Core::Log;

class CreateDataSourceActionPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("CreateDataSourceAction"));
    ConnectionConfigurationManager* m_connectionConfigurationManager = nullptr;
    ConfigurationObject m_configuration;
    bool m_useAutoConnect = true;
};

CreateDataSourceAction::CreateDataSourceAction(const QString& text, QObject* parent)
    : QAction(QIcon(QStringLiteral(":/icones/setting.png")), text, parent)
    , d(new CreateDataSourceActionPrivate)
{
    connect(this, &QAction::triggered, this, &CreateDataSourceAction::onActionTriggered);
}

CreateDataSourceAction::~CreateDataSourceAction() = default;

void CreateDataSourceAction::setConnectionConfigurationManager(ConnectionConfigurationManager* manager)
{
    d->m_connectionConfigurationManager = manager;
}

void CreateDataSourceAction::setConfiguration(const ConfigurationObject& configuration)
{
    // Read only at the click, so a later call retargets the entry; the text given to the
    // constructor stays as it was.
    d->m_configuration = configuration;
}

void CreateDataSourceAction::setUseAutoConnect(bool useAutoConnect)
{
    d->m_useAutoConnect = useAutoConnect;
}

ConfigurationObject CreateDataSourceAction::configuration() const
{
    return d->m_configuration;
}

void CreateDataSourceAction::onActionTriggered()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Création de la source de données récente %1").arg(d->m_configuration.name));
    // The source's change is told within the call (or later, once a connected former source
    // let its device go), upon which the recent menu may be rebuilt and this entry deleted:
    // the call and what follows use only copies.
    const HalvorenLogger logger = d->m_logger;
    // The position as it stood at the click, taken before the creation because the entry holding
    // it may be gone afterwards.
    const int index = d->m_configuration.idx;
    // A guarded pointer rather than the raw member: should the manager be destroyed during the
    // creation, it reads null and the list is left alone.
    const QPointer<ConnectionConfigurationManager> manager = d->m_connectionConfigurationManager;
    const QString driverName = d->m_configuration.name;
    const Configuration connection = d->m_configuration.config;
    DataSourceController::instance()->createDataSource(driverName, d->m_useAutoConnect, connection);
    // Tested after the creation, so a missing manager costs only the reordering and the source is
    // still requested. The error branch uses the copied logger and the static tr, hence nothing of
    // the action itself.
    if (manager)
        manager->moveConfigurationObjectToTop(index);
    else
        HALVOREN_LOG(logger, LogLevels::Error,
                     tr("Impossible de mettre à jour les sources de données récentes : aucun gestionnaire de configurations"));
}
