#include "NodeAction.h"

#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"

using namespace Halvoren::Core::Log;

class NodeActionPrivate
{
public:
    SelectionTreeWidgetItem* m_item = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("NodeAction"));
};

NodeAction::NodeAction(QObject* parent)
    : QAction(parent)
    , d(new NodeActionPrivate)
{
}

NodeAction::~NodeAction() = default;

void NodeAction::setSelectionTreeWidgetItem(SelectionTreeWidgetItem* item)
{
    if (!item) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible d'associer un SelectionTreeWidgetItem qui vaut null à l'action"));
        return;
    }
    d->m_item = item;
}

SelectionTreeWidgetItem* NodeAction::getSelectionTreeWidgetItem() const
{
    return d->m_item;
}
