/*
 * Keeps the number of selected sample channels within a limit and reports refusals. mayUpdate
 * decides from the manager's figures whether a check may select, while count and recount maintain
 * the tally kept here. A refusal only sets a flag; the outermost Gesture turns it into one message
 * when it ends.
 */
#include "SelectionLimit.h"

#include "DataManager.h"
#include "DataNodesManager.h"
#include "tree/SelectionTreeWidgetItem.h"

using namespace Halvoren::Core::Log;

namespace
{
bool hasSamples(const DataSourceNode& node)
{
    return !node.isNull() && FlagsUtils::testFlag(node->getFeatures(), IDataSourceNode::DATA);
}

int countChecked(const DataNodesManager& origin, const QList<DataSourceNode>& nodes)
{
    int count = 0;
    for (const DataSourceNode& node : nodes) {
        if (node.isNull())
            continue;
        // A node without samples is not counted itself, but its children are still visited below.
        if (hasSamples(node)) {
            SelectionTreeWidgetItem* item = origin.getItem(node);
            if (item && SelectionLimit::showsChecked(item))
                ++count;
        }
        count += countChecked(origin, node->getNodes());
    }
    return count;
}
}

SelectionLimit::SelectionLimit(DataManager* manager, HalvorenLogger logger) : q(manager), m_logger(std::move(logger)) {}

bool SelectionLimit::showsChecked(QTreeWidgetItem* item)
{
    const int state = item->data(0, Qt::CheckStateRole).toInt();
    return state == Qt::Checked || state == Qt::PartiallyChecked;
}

bool SelectionLimit::mayUpdate(SelectionTreeWidgetItem* item, int state)
{
    // With a maximum of 8, a channel is accepted at 7 selected and refused at 8.
    if (state == Qt::Unchecked || !hasSamples(item->getDataSourceNode())
        || q->getNumberOfAcquirabletNodesSelected() < q->getMaxAcquirableNodeSelected())
        return true;
    // An item already acquired is turned down as well, but without noting a refusal to tell.
    if (!q->isAcquiredItem(item))
        m_refusedAtLimit = true;
    return false;
}

void SelectionLimit::count(SelectionTreeWidgetItem* item, bool selected)
{
    if (item && hasSamples(item->getDataSourceNode())) {
        if (!selected) {
            // Releasing at 0 gives -1, which is logged and then set back to 0.
            if (--m_selected < 0) {
                HALVOREN_LOG(m_logger, LogLevels::Debug,
                             QStringLiteral("Attention: le nombre de noeud sélectionnée (%1) est passé en dessous de 0, il est "
                                            "automatiquement remise à 0 ")
                                 .arg(m_selected));
                m_selected = 0;
            }
        } else if (m_selected < m_maximum) {
            ++m_selected;
        }
    }
    // Selecting stops at the maximum above, so only recount, which has no cap, can bring the tally
    // over it.
    if (m_selected > m_maximum)
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Attention: le nombre de noeud sélectionnée (%1) est supérieur au nombre maximum de "
                                    "noeuds sélectionnables (%2)")
                         .arg(m_selected)
                         .arg(m_maximum));
}

void SelectionLimit::recount(const QList<DataNodesManager*>& origins)
{
    m_selected = 0;
    for (const DataNodesManager* origin : origins)
        m_selected += countChecked(*origin, origin->getAvailableNodes());
}

SelectionLimit::Gesture::Gesture(SelectionLimit& limit) : m_limit(limit)
{
    ++m_limit.m_gestureDepth;
}

SelectionLimit::Gesture::~Gesture()
{
    // Of two nested gestures, the inner one lowers the depth from 2 to 1 and stays silent; the
    // outer one reaches 0 and tells.
    if (--m_limit.m_gestureDepth > 0 || !m_limit.m_refusedAtLimit)
        return;
    m_limit.m_refusedAtLimit = false;
    HALVOREN_LOG(m_limit.m_logger, LogLevels::WarnToast,
                 DataManager::tr("Voie non sélectionnée : %1 voies au plus sont sélectionnées à la fois. "
                                 "Décochez une voie pour libérer une place.")
                     .arg(m_limit.m_maximum));
}
