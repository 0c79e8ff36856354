#include "SelectDataSourceAction.h"

#include "dialogs/ConnectionConfigurationPluginDialog.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "dialogs/SelectionPluginDialog.h"

#include "DataSourceController.h"
#include <QPointer>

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
        openConnectionConfigurationPluginDialog(plugins.first());
        return;
    }
    auto* dialog = new SelectionPluginDialog;
    const QPointer<SelectDataSourceAction> self(this);
    Prompter::instance().open(dialog, [self, dialog](int result) {
        if (!self || result != QDialog::Accepted)
            return;
        const QString driverName = dialog->getSelectedDataSourceName();
        if (!driverName.isEmpty())
            self->openConnectionConfigurationPluginDialog(driverName);
    });
}

void SelectDataSourceAction::openConnectionConfigurationPluginDialog(const QString& driverName)
{
    auto* dialog = new ConnectionConfigurationPluginDialog;
    dialog->setDriverName(driverName);
    // The dialog opens on the source in use, to be changed or taken again as it is.
    DataSourceController* active = DataSourceController::instance();
    if (active->isDataSourceActive() && active->getActiveDataSourceName() == driverName)
        dialog->setConfiguration(active->getDataSourceConnectionConfiguration());
    const QPointer<SelectDataSourceAction> self(this);
    Prompter::instance().open(dialog, [self, dialog, driverName](int result) {
        if (self && result == QDialog::Accepted)
            self->createDataSource(driverName, dialog);
    });
}

void SelectDataSourceAction::createDataSource(const QString& driverName, ConnectionConfigurationPluginDialog* dialog)
{
    // Only a configuration that made a source joins the recent ones: a driver that fails to
    // load keeps the former source active, which must not count as a success. A source that
    // still lets its device go is replaced once gone, unless another was asked for meanwhile.
    DataSourceController* controller = DataSourceController::instance();
    const DataSourceConnectionConfiguration configuration = dialog->getConfiguration();
    bool created = false;
    const QMetaObject::Connection watch = connect(controller, &IDataSourceController::dataSourceChanged, this,
                                                  [&created, controller] { created = controller->isDataSourceActive(); });
    controller->createDataSource(driverName, true, configuration);
    disconnect(watch);
    if (created) {
        dialog->recordRecentConfiguration();
        return;
    }
    if (!controller->isDataSourceUnloading() || !configuration)
        return;
    auto* later = new QObject(this);
    // Queued: the source asked for is made right after the former one is told gone.
    connect(
        controller, &DataSourceController::dataSourceUnloaded, later,
        [later, controller, driverName, configuration] {
            const DataSourceConnectionConfiguration made = controller->getDataSourceConnectionConfiguration();
            if (made && controller->getActiveDataSourceName() == driverName
                && made->getConfiguration() == configuration->getConfiguration())
                ConnectionConfigurationPluginDialog::recordRecent(driverName, configuration);
            later->deleteLater();
        },
        Qt::QueuedConnection);
}
