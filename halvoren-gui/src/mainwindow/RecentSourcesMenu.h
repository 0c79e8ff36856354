#ifndef RECENTSOURCESMENU_H
#define RECENTSOURCESMENU_H

#include "ILogger.h"

#include <QMenu>

class ConnectionConfigurationManager;

// "Sources de données récentes": one entry per stored connection configuration, newest
// first, each recreating its source; kept in step with the stored list, and disabled while
// it is empty.
class RecentSourcesMenu : public QMenu
{
    Q_OBJECT
public:
    // `recent` may be null (no application): the menu stays empty.
    RecentSourcesMenu(ConnectionConfigurationManager* recent, QWidget* parent);

private:
    void rebuild();

    ConnectionConfigurationManager* const m_recent;
    HalvorenLogger m_logger;
};

#endif // RECENTSOURCESMENU_H
