/*
 * Fills a menu with one action per stored connection configuration. It is rebuilt whole at
 * construction and after each change of the list, never patched entry by entry.
 */
#include "RecentSourcesMenu.h"

#include "actions/CreateDataSourceAction.h"

#include "ConnectionConfigurationManager.h"
#include "log/LoggerFactory.h"

#include <QApplication>
#include <QFontMetrics>

using namespace Halvoren::Core::Log;

RecentSourcesMenu::RecentSourcesMenu(ConnectionConfigurationManager* recent, QWidget* parent)
    : QMenu(tr("Sources de données récentes"), parent)
    , m_recent(recent)
    , m_logger(LoggerFactory::instance().getLogger(QStringLiteral("RecentSourcesMenu")))
{
    setIcon(QIcon(QStringLiteral(":/icones/setting.png")));
    if (m_recent) {
        // Queued: the entry the operator chose is still running its trigger when the list
        // changes, and the rebuild deletes it.
        connect(m_recent, &ConnectionConfigurationManager::recentConfigurationsChanged, this,
                &RecentSourcesMenu::rebuild, Qt::QueuedConnection);
    }
    rebuild();
}

void RecentSourcesMenu::rebuild()
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Mise a jour du menu des sources de données récentes"));
    // clear() deletes the actions this menu owns, which is why each is created below with the menu
    // as its parent.
    clear();
    const QList<ConfigurationObject> recent =
        m_recent ? m_recent->getConnectionConfigurationInfos() : QList<ConfigurationObject>();
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("%1 sources de données dispos").arg(recent.size()));

    const QFontMetrics metrics(QApplication::font());
    for (const ConfigurationObject& configuration : recent) {
        // Only the description is shortened, to 500 pixels in the application's font; the name
        // stays whole.
        const QString text = configuration.name + QStringLiteral(": ")
            + metrics.elidedText(configuration.description, Qt::ElideRight, 500);
        auto* action = new CreateDataSourceAction(text, this);
        // The manager cannot be null here: without one the list is empty and the loop does not
        // run.
        action->setConnectionConfigurationManager(m_recent);
        action->setConfiguration(configuration);
        addAction(action);
    }
    setEnabled(!actions().isEmpty());
}
