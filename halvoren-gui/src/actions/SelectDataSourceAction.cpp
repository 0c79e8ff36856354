#include "SelectDataSourceAction.h"

#include "dialogs/ConnectionConfigurationPluginDialog.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "dialogs/SelectionPluginDialog.h"

#include "DataSourceController.h"

SelectDataSourceAction::SelectDataSourceAction(QObject* parent)
    : QAction(parent)
{
    setText(tr("Sélectionner la source de données"));
    setIcon(QIcon(QStringLiteral(":/icones/setting.png")));
    connect(this, &QAction::triggered, this, &SelectDataSourceAction::onActionTriggered);
}

void SelectDataSourceAction::onActionTriggered()
{
    const QStringList plugins = DataSourceController::instance()->getPlugins();
    if (plugins.size() == 1) {
        execConnectionConfigurationPluginDialog(plugins.first());
        return;
    }
    SelectionPluginDialog dialog;
    if (Prompter::instance().execDialog(&dialog) != QDialog::Accepted)
        return;
    const QString driverName = dialog.getSelectedDataSourceName();
    if (!driverName.isEmpty())
        execConnectionConfigurationPluginDialog(driverName);
}

void SelectDataSourceAction::execConnectionConfigurationPluginDialog(const QString& driverName)
{
    ConnectionConfigurationPluginDialog dialog;
    dialog.setDriverName(driverName);
    // The dialog opens on the source in use, to be changed or taken again as it is.
    DataSourceController* active = DataSourceController::instance();
    if (active->isDataSourceActive() && active->getActiveDataSourceName() == driverName)
        dialog.setConfiguration(active->getDataSourceConnectionConfiguration());
    if (Prompter::instance().execDialog(&dialog) != QDialog::Accepted)
        return;
    // Only a configuration that made a source joins the recent ones: a driver that fails to
    // load keeps the former source active, which must not count as a success.
    DataSourceController* controller = DataSourceController::instance();
    bool created = false;
    const QMetaObject::Connection watch = connect(controller, &IDataSourceController::dataSourceChanged, this,
                                                  [&created, controller] { created = controller->isDataSourceActive(); });
    controller->createDataSource(driverName, true, dialog.getConfiguration());
    disconnect(watch);
    if (created)
        dialog.recordRecentConfiguration();
}
