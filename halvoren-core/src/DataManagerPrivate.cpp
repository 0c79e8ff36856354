/*
 * Turns the check or uncheck of a tree item into an acquired node and its data container, for the
 * three origins of nodes. A change enters through updateOriginNodeSelected, which files the node
 * under a new identifier, has createContainers build a container with the item's unit, sensitivity
 * and filter settings, then tells the origin's controller to refresh its acquisition. The lookups
 * ask the origins one after the other, and the first that answers wins. Acquired nodes and m_datas
 * are changed here under m_mapsLock; the lookups take no lock of their own.
 */
#include "DataManagerPrivate.h"

#include "IDataSourceController.h"
#include "data/DataContainer.h"
#include "io/ImportDataController.h"
#include "io/SaveDataController.h"
#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QMutexLocker>

using namespace Halvoren::Core::Log;

namespace
{
// A health state is enough to be acquired: such a node gets an identifier, but createContainers
// makes no data container for it.
bool isAcquirable(const DataSourceNode& node)
{
    return DataManagerPrivate::hasFeature(node, IDataSourceNode::DATA)
        || DataManagerPrivate::hasFeature(node, IDataSourceNode::HEALTHSTATE);
}
}

// m_logger is declared before m_selectionLimit in the class, so it is already built when passed on
// here; swapping the two declarations would hand over an unbuilt logger.
DataManagerPrivate::DataManagerPrivate(DataManager* manager)
    : QObject(manager),
      q(manager),
      m_logger(LoggerFactory::instance().getLogger(QStringLiteral("DataManager"))),
      m_selectionLimit(manager, m_logger),
      m_treeBuilder(this)
{
}

bool DataManagerPrivate::hasFeature(const DataSourceNode& node, IDataSourceNode::NodeFeatures feature)
{
    return !node.isNull() && FlagsUtils::testFlag(node->getFeatures(), feature);
}

void DataManagerPrivate::createAcquiredNode(DataNodesManager& origin, const DataSourceNode& node)
{
    // The counter is raised before use, so the first identifier is 1, and a node released and
    // checked again gets a new one.
    const NodeIdentifier id = createNodeIdentifier();
    {
        QMutexLocker locker(&m_mapsLock);
        origin.addAcquiredNode(id, node);
    }
    // Called with the lock released, since createContainers takes m_mapsLock itself and a plain
    // QMutex locked twice by one thread deadlocks.
    createContainers(id, node);
}

void DataManagerPrivate::createContainers(NodeIdentifier id, const DataSourceNode& node)
{
    if (!hasFeature(node, IDataSourceNode::DATA))
        return;

    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("Création d'un conteneur de données pour le noeud %1").arg(id));
    PDataContainer container(new DataContainer(nullptr));
    container->setNodeIdentifier(id);
    QObject::connect(container.data(), &DataContainer::maxNumberOfDrawablePointsReached, q,
                     &IDataManager::maxNumberOfDrawablePointsReached);

    // Settings are reached through the tree item, so a node without one still gets its container,
    // only with no override and no filter.
    if (SelectionTreeWidgetItem* item = getItem(node)) {
        const OverridingParameters overriding = q->getOverridingParameters(item);
        if (overriding.isOverriddenUnit) {
            HALVOREN_LOG(m_logger, LogLevels::Trace,
                         QStringLiteral("Container du noeud d'identifiant %1 créé avec une surcharge d'unité").arg(id));
            container->setOverriddenUnit(overriding.unit);
        }
        if (overriding.isOverriddenSensitivity) {
            HALVOREN_LOG(m_logger, LogLevels::Trace,
                         QStringLiteral("Container du noeud d'identifiant %1 créé avec une surcharge de sensisbilité").arg(id));
            container->setOverriddenSensitivity(overriding.sensitivity);
        }
        const FilteringParameters filtering = q->getFilteringParameters(item);
        if (filtering.isFilteringEnabled) {
            HALVOREN_LOG(m_logger, LogLevels::Trace,
                         QStringLiteral("Container du noeud d'identifiant %1 créé avec un filtre").arg(id));
            if (IFilter* filter = m_filterFactory.createFilter(filtering))
                container->setFilter(filter);
        }
    } else {
        HALVOREN_LOG(m_logger, LogLevels::Trace,
                     QStringLiteral("impossible de trouver l'item correspondant au noeud d'identifiant %1 pour une "
                                    "surcharge d'unité et de sensibilité eventuelle")
                         .arg(id));
    }

    QMutexLocker locker(&m_mapsLock);
    m_datas.insert(id, container);
}

bool DataManagerPrivate::contains(NodeIdentifier id) const
{
    return m_dataSourceNodeManager.contains(id) || m_importNodeManager.contains(id) || m_saveNodeManager.contains(id);
}

// Finds the item of an acquired node only, as each origin resolves the identifier through its
// acquired nodes; the overload below searches the trees, acquired or not.
SelectionTreeWidgetItem* DataManagerPrivate::getItem(NodeIdentifier id) const
{
    for (const DataNodesManager* origin : origins()) {
        if (SelectionTreeWidgetItem* item = origin->getItem(id))
            return item;
    }
    return nullptr;
}

SelectionTreeWidgetItem* DataManagerPrivate::getItem(const DataSourceNode& node) const
{
    for (const DataNodesManager* origin : origins()) {
        if (SelectionTreeWidgetItem* item = origin->getItem(node))
            return item;
    }
    return nullptr;
}

DataNodesManager* DataManagerPrivate::originOfItem(SelectionTreeWidgetItem* item) const
{
    for (DataNodesManager* origin : origins()) {
        if (origin->containsItem(item))
            return origin;
    }
    return nullptr;
}

DataNodesManager* DataManagerPrivate::originOfIdentifier(NodeIdentifier id) const
{
    for (DataNodesManager* origin : origins()) {
        if (origin->contains(id))
            return origin;
    }
    return nullptr;
}

// The const_cast lets const lookups and callers that change an origin share one list. Its order
// decides which origin answers first.
QList<DataNodesManager*> DataManagerPrivate::origins() const
{
    auto* self = const_cast<DataManagerPrivate*>(this);
    return {&self->m_dataSourceNodeManager, &self->m_importNodeManager, &self->m_saveNodeManager};
}

void DataManagerPrivate::updateOriginNodeSelected(DataNodesManager& origin, SelectionTreeWidgetItem* item, bool selected)
{
    // Origins are told apart by address, so the argument must be one of this object's own three
    // managers.
    const bool isDataSource = &origin == &m_dataSourceNodeManager;
    if (!item) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     isDataSource ? DataManager::tr("Impossible de mettre l'acquisition de la source de données à jour à partir d'un item qui vaut null !")
                                  : DataManager::tr("Impossible de mettre l'acquisition d'import de fichier à jour à partir d'un item qui vaut null !"));
        return;
    }
    const DataSourceNode node = item->getDataSourceNode();
    if (node.isNull()) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     isDataSource ? DataManager::tr("Impossible de mettre l'acquisition de la source de données à jour à partir d'un noeud qui vaut null !")
                                  : DataManager::tr("Impossible de mettre l'acquisition d'import de fichier à jour à partir d'une source de données qui vaut null !"));
        return;
    }
    if (isDataSource)
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("updateDataSourceNodeSelected for %1 with %2").arg(item->text(0)).arg(selected ? 1 : 0));
    if (!isAcquirable(node))
        return;

    // Stays false when a checked node is already acquired or an unchecked one was not, so a
    // repeated change neither counts the node twice nor calls the controller again.
    bool changed = false;
    if (selected) {
        if (origin.contains(node)) {
            if (isDataSource)
                HALVOREN_LOG(m_logger, LogLevels::Debug,
                             QStringLiteral("Le noeud %1 est déjà dans la liste des noeuds acquis").arg(item->text(0)));
        } else {
            if (isDataSource)
                HALVOREN_LOG(m_logger, LogLevels::Debug,
                             QStringLiteral("Ajout du noeud %1 dans la liste des noeuds en acquisition").arg(item->text(0)));
            createAcquiredNode(origin, node);
            changed = true;
        }
    } else {
        const NodeIdentifier id = origin.getAcquiredNodeIdentifier(node);
        if (id != UnknownNodeIdentifier) {
            if (isDataSource)
                HALVOREN_LOG(m_logger, LogLevels::Debug,
                             QStringLiteral("Suppression du noeud %1 de la liste des noeuds en acquisition").arg(item->text(0)));
            // Node and container leave under one lock, so the data worker does not meet a
            // container whose node is gone. The lock ends with this block, before controllers and
            // listeners run.
            QMutexLocker locker(&m_mapsLock);
            origin.removeAcquiredNode(id);
            m_datas.remove(id);
            changed = true;
        }
    }
    if (!changed)
        return;

    // The maps are up to date by now, which matters as DataSourceController rereads the acquired
    // nodes in updateAcquisition. The signal goes last, so listeners find the count already
    // changed.
    q->updateCountAcquirableNodeSelected(item, selected);
    if (isDataSource) {
        if (m_dataSourceController)
            m_dataSourceController->updateAcquisition();
    } else if (&origin == &m_importNodeManager) {
        if (m_importDataController)
            m_importDataController->updateAcquisition();
    } else if (m_saveDataController) {
        m_saveDataController->updateAcquisition();
    }
    Q_EMIT q->selectedNodesChanged();
}
