/*
 * Holds the tree item a command works on and carries it across a dialog. Before showing the
 * dialog, openDialogForItem trades the pointer for a node reference; the result callback then
 * looks the item up again. Derived actions supply only the dialog and the change to make on
 * acceptance.
 */
#include "NodeAction.h"

#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "selection/SelectionNodeReference.h"

#include "DataSourceController.h"
#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QDialog>

#include <QPointer>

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

void NodeAction::openDialogForItem(QDialog* dialog, std::function<void(SelectionTreeWidgetItem*)> accepted)
{
    const IDataManager* manager = DataSourceController::instance()->getDataManager();
    // The item is referred to rather than held: a refresh or a disconnection while the dialog
    // is open deletes it.
    const SelectionNodeReference node = SelectionNodeReference::of(d->m_item, manager);
    // Copied now, since the warning below needs the name when the item itself is gone.
    const QString name = d->m_item ? d->m_item->text(0) : QString();
    // The action may be destroyed while the dialog is open; the pointer then reads null and the
    // result is dropped.
    const QPointer<NodeAction> self(this);
    Prompter::instance().open(dialog, [self, node, name, accepted](int result) {
        if (!self || result != QDialog::Accepted)
            return;
        // The manager of now: the source may have changed meanwhile.
        self->d->m_item = node.find(DataSourceController::instance()->getDataManager());
        // The lookup has already replaced the kept item, even with null, so a later trigger can't
        // reach the deleted one.
        if (!self->d->m_item) {
            HALVOREN_LOG(self->d->m_logger, LogLevels::WarnToast,
                         tr("Le noeud %1 n'est plus disponible : la modification n'est pas appliquée").arg(name));
            return;
        }
        accepted(self->d->m_item);
    });
}
