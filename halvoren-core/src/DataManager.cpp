/*
 * Files incoming samples and health states by node, and keeps the selection trees of three
 * origins: the data source, imported files and saved data. A packet goes from onDataAvailable() to
 * a worker, whose loop calls processDataPackets() to fill the node's container and emit
 * dataChanged(). Selection gestures enter through computeNewState(), which hands the item, its
 * ancestors and its descendants to the origin holding each one. The worker shares the container
 * map, so m_mapsLock guards it, while a container has its own lock for its contents. Overrides and
 * filters are stored with the origin and reach a container only while its node is acquired.
 */
#include "DataManager.h"

#include "DataManagerPrivate.h"
#include "HealthStateContainer.h"
#include "IDataSourceController.h"
#include "acq/DataWorker.h"
#include "data/DataContainer.h"
#include "io/ImportDataController.h"
#include "io/RecordDataController.h"
#include "io/SaveDataController.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "utils/qt/RunnableObjectManager.h"
#include "utils/timeConversion/UtcText.h"

#include <QMutexLocker>

#include <cmath>

using namespace Halvoren::Core::Log;

namespace
{
// The descendants of an item that are node items: a child, its subtree, then the next child.
QList<SelectionTreeWidgetItem*> getOrdonnedChildrenRecursive(SelectionTreeWidgetItem* item)
{
    QList<SelectionTreeWidgetItem*> descendants;
    for (int i = 0; i < item->childCount(); ++i) {
        // A child of another item type is skipped with its whole subtree, since the recursion
        // happens only inside this cast. For children A (with A1 and A2) and B the result is A,
        // A1, A2, B.
        if (auto* child = dynamic_cast<SelectionTreeWidgetItem*>(item->child(i))) {
            descendants.append(child);
            descendants += getOrdonnedChildrenRecursive(child);
        }
    }
    return descendants;
}
}

DataManager::DataManager(QObject* parent)
    : IDataManager(parent)
    , d(new DataManagerPrivate(this))
{
    // Created without a parent because the runnable-object manager, not this object, deletes it.
    auto* worker = new DataWorker(nullptr);
    d->m_acqWorker = worker;
    RunnableObjectManager::instance()->registerRunnable(worker);
    worker->setObjectName(QStringLiteral("Data worker"));
    // Set before start(), so that the loop has its target from its first pass.
    worker->setDataManager(this);
    worker->start();
}

// The worker's loop may be inside processDataPackets: wait for it to return before this
// object goes. The runnable-object manager deletes the worker once it has finished.
DataManager::~DataManager()
{
    // stopWork() comes first: waitFinished() alone would wait for a loop that nobody has told to
    // end.
    if (d->m_acqWorker) {
        d->m_acqWorker->stopWork();
        d->m_acqWorker->waitFinished();
    }
    // Root items that no tree widget took would otherwise be lost.
    for (DataNodesManager* origin : d->origins()) {
        // Deleting a root deletes its children as well, so walking the roots is enough. A root
        // already placed in a tree widget belongs to that widget and is left to it.
        for (SelectionTreeWidgetItem* item : origin->getAvailableNodesItemsRoot()) {
            if (!item->treeWidget())
                delete item;
        }
    }
}

void DataManager::setDataSourceController(IDataSourceController* controller)
{
    // A null controller is accepted: the methods that use the pointer test it first, and there is
    // then nothing to connect.
    d->m_dataSourceController = controller;
    if (!controller)
        return;
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this,
            &DataManager::updateConnectionState);
    connect(controller, &IDataSourceController::dataSourceChanged, this, &DataManager::onDataSourceChanged);
}

void DataManager::setImportDataController(ImportDataController* controller)
{
    d->m_importDataController = controller;
}

void DataManager::setSaveDataController(SaveDataController* controller)
{
    d->m_saveDataController = controller;
}

void DataManager::setRecordDataController(RecordDataController* controller)
{
    d->m_recordDataController = controller;
}

// ---- Packet intake ----

void DataManager::onDataAvailable(DataPacket data)
{
    // Only the log text replaces a non-finite timestamp by 0; the packet itself goes on unchanged.
    HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                 QStringLiteral("Nouveau DataPacket reçu, nodeId = %1, tstart = %2, nbSamples = %3, fe = %4")
                     .arg(data.nodeId)
                     .arg(UtcText::toMillisecond(std::isfinite(data.timestamp) ? data.timestamp : 0.0))
                     .arg(data.values.size())
                     .arg(data.frequency));

    // Queued before the recorder is looked at, so samples still reach the containers when there is
    // no recorder or no recording.
    if (d->m_acqWorker)
        d->m_acqWorker->push(data);

    if (!d->m_recordDataController) {
        HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                     QStringLiteral("Impossible d'enregistrer la nouvelle donnée acquise ca le controller de sauvegarde vaut null"));
        return;
    }
    // Only live packets of the source's acquired nodes are recorded.
    if (d->m_recordDataController->isRecording() && isDataSourceAcquiredNode(data.nodeId))
        d->m_recordDataController->dataRecord(data);
}

void DataManager::processDataPackets(const QList<DataPacket>& packets)
{
    // Grouped by node, ascending, in arrival order within a node: one dataChanged per node and batch.
    QMap<NodeIdentifier, QList<DataPacket> > byNode;
    for (const DataPacket& packet : packets)
        byNode[packet.nodeId].append(packet);

    for (auto it = byNode.begin(); it != byNode.end(); ++it) {
        const NodeIdentifier id = it.key();
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Traitement des paquets pour le container %1").arg(id));

        PDataContainer container;
        bool acquired = false;
        {
            // The lock covers the lookup only. The shared pointer keeps the container alive
            // afterwards, even if prepareAcquisition() erases it from the map, and other users of
            // the map need not wait while samples are added.
            QMutexLocker locker(&d->m_mapsLock);
            container = d->m_datas.value(id);
            // Looked up only when the container is missing, to choose between the two warnings
            // below; in both cases the node's packets are dropped.
            if (!container)
                acquired = getNodesToVisualizes(IDataSourceNode::DATA).contains(id);
        }

        if (container) {
            // The whole group goes in before the signal: a batch holding nodes 4, 2, 4 gives one
            // dataChanged for 2, then one for 4 covering both of its packets.
            container->addPackets(it.value());
            Q_EMIT dataChanged(id);
        } else if (!acquired) {
            HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Données associées au noeud %1, noeud inexistant pour l'acquisition").arg(id));
        } else {
            HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Conteneur de données inexistant pour le noeud %1").arg(id));
        }
    }
}

void DataManager::onHealthStateAvailable(HealthStatePacket healtState)
{
    const NodeIdentifier id = healtState.nodeId;
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("État de santé reçu pour le noeud %1").arg(id));
    // A state can arrive after its node was deselected or its source cleaned. It is then neither
    // stored nor recorded.
    if (!d->contains(id)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Le healthStatePacket d'Id %1 est produit alors qu'il n'est plus dans la map d'acquisition").arg(id));
        return;
    }

    // A new container for each packet: readers keep the packet they were given.
    PHealthStatContainer container(new HealthStateContainer);
    container->setPacket(healtState);
    // Replaces the node's previous state: only the latest one is kept here, and any history is
    // left to the recorder.
    d->m_healthStateContainer.insert(id, container);
    if (d->m_recordDataController)
        d->m_recordDataController->healthStateRecord(healtState);
    Q_EMIT healthStateChanged(id);
}

void DataManager::prepareAcquisition()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Préparation du datamanager pour l'acquisition"));

    // Containers of nodes that no origin holds any more (the former source's, after a
    // disconnection) are released here: a view that still shows one keeps its own reference.
    {
        // The braces end this lock before the loop below, where getData() takes the same mutex.
        QMutexLocker locker(&d->m_mapsLock);
        for (auto it = d->m_datas.begin(); it != d->m_datas.end();) {
            if (d->contains(it.key()))
                ++it;
            else
                it = d->m_datas.erase(it);
        }
    }

    // Only the data source's nodes are emptied for the new acquisition. Imported and saved nodes
    // keep their samples.
    const AcquisitionNodes nodes = d->m_dataSourceNodeManager.getAcquiredNodes(IDataSourceNode::DATA);
    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Nettoyage des données du noeud %1").arg(it.key()));
        // The container is emptied, not replaced, so views holding a reference to it go on showing
        // the right object. The signal follows even when there is no container.
        if (const PDataContainer container = getData(it.key()))
            container->clear();
        Q_EMIT dataChanged(it.key());
    }
    Q_EMIT selectedNodesChanged();
}

PDataContainer DataManager::getData(NodeIdentifier id) const
{
    // Locks on its own, so callers should not already hold m_mapsLock. An unknown identifier gives
    // a null pointer, and a container that is found stays valid for the caller after the lock is
    // released.
    QMutexLocker locker(&d->m_mapsLock);
    return d->m_datas.value(id);
}

PHealthStatContainer DataManager::getHealthState(NodeIdentifier id) const
{
    // Null until a first state has been stored for the node.
    return d->m_healthStateContainer.value(id);
}

QString DataManager::getCompleteName(NodeIdentifier id) const
{
    DataNodesManager* origin = d->originOfIdentifier(id);
    // An identifier that no origin holds gives an empty name, with no log entry.
    return origin ? origin->getCompleteName(id) : QString();
}

int DataManager::getNumberOfAcquirabletNodesSelected() const
{
    return d->m_selectionLimit.selected();
}

int DataManager::getMaxAcquirableNodeSelected() const
{
    return d->m_selectionLimit.maximum();
}

void DataManager::waitForHealthState()
{
    // Holds no wait of its own: it emits the request and the state comes in later through
    // onHealthStateAvailable().
    Q_EMIT healthStateRequested();
}

void DataManager::updateSavePath()
{
    // Read here, not by whoever listens: a report asked once the reading ends finds what it lists.
    if (d->m_saveDataController)
        d->m_saveDataController->loadSaveNodes();
    Q_EMIT updateSavePathRequested();
}

// ---- Reaction to the data source ----

void DataManager::updateConnectionState()
{
    // Any state other than DISCONNECTED leaves the selection alone, so the trees survive the
    // intermediate steps of a connection.
    if (!d->m_dataSourceController || !d->m_dataSourceController->isDataSourceActive())
        return;
    if (d->m_dataSourceController->getDataSourceConnectedState() != DISCONNECTED)
        return;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Suppression des données lié à la source de données déconnecté"));
    cleanSelection();
}

void DataManager::onDataSourceChanged()
{
    // Covers the case that updateConnectionState() returns from early: a controller that no longer
    // has an active source.
    if (d->m_dataSourceController && !d->m_dataSourceController->isDataSourceActive())
        cleanSelection();
}

// Packets still queued for the former source's nodes are filed into their containers, which
// stay: dropping the worker's queue here would also lose queued packets of imported files.
void DataManager::cleanSelection()
{
    {
        // processDataPackets() reads the acquired nodes under this same lock from the worker, so
        // their removal must not overlap that reading.
        QMutexLocker locker(&d->m_mapsLock);
        d->m_dataSourceNodeManager.removeAllAcquiredNodes();
    }
    d->m_dataSourceNodeManager.cleanAvailableNodeItemRoot();
    d->m_dataSourceNodeManager.cleanAvailableNodes();
    // Recounted after the source's nodes are gone and over every origin, since imported and saved
    // nodes share the same limit.
    d->m_selectionLimit.recount(d->origins());
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("AcquiriableNodeSelected count = %1").arg(d->m_selectionLimit.selected()));
    Q_EMIT availableNodesChanged();
    Q_EMIT selectedNodesChanged();
}

// ---- Selection trees ----

QList<DataSourceNode> DataManager::getNodes() const
{
    return d->m_dataSourceNodeManager.getAvailableNodes();
}

AcquisitionNodes DataManager::getNodesToVisualizes(IDataSourceNode::NodeFeatures features) const
{
    AcquisitionNodes nodes;
    // Identifiers never collide between origins.
    for (const DataNodesManager* origin : d->origins()) {
        // The feature filter is applied by each origin, so the merged map holds matching nodes
        // only.
        const AcquisitionNodes acquired = origin->getAcquiredNodes(features);
        for (auto it = acquired.constBegin(); it != acquired.constEnd(); ++it)
            nodes.insert(it.key(), it.value());
    }
    return nodes;
}

AcquisitionNodes DataManager::getDataSourceAcquiredNodes(IDataSourceNode::NodeFeatures features) const
{
    return d->m_dataSourceNodeManager.getAcquiredNodes(features);
}

DataSourceNode DataManager::getDataSourceAcquiredNode(NodeIdentifier id) const
{
    return d->m_dataSourceNodeManager.getAcquiredNode(id);
}

bool DataManager::isDataSourceAcquiredNode(NodeIdentifier id) const
{
    // Asks the data source's origin alone; onDataAvailable() relies on this to keep imported
    // packets out of a recording.
    return d->m_dataSourceNodeManager.contains(id);
}

QList<SelectionTreeWidgetItem*> DataManager::getDataSourceAvailableNodesItemsRoot() const
{
    return d->m_dataSourceNodeManager.getAvailableNodesItemsRoot();
}

AcquisitionNodes DataManager::getImportAcquiredNodes(IDataSourceNode::NodeFeatures features) const
{
    return d->m_importNodeManager.getAcquiredNodes(features);
}

DataSourceNode DataManager::getImportAcquiredNode(NodeIdentifier id) const
{
    return d->m_importNodeManager.getAcquiredNode(id);
}

QList<SelectionTreeWidgetItem*> DataManager::getImportAvailableNodesItemsRoot() const
{
    return d->m_importNodeManager.getAvailableNodesItemsRoot();
}

AcquisitionNodes DataManager::getSaveAcquiredNodes(IDataSourceNode::NodeFeatures features) const
{
    return d->m_saveNodeManager.getAcquiredNodes(features);
}

DataSourceNode DataManager::getSaveAcquiredNode(NodeIdentifier id) const
{
    return d->m_saveNodeManager.getAcquiredNode(id);
}

QList<SelectionTreeWidgetItem*> DataManager::getSaveAvailableNodesItemsRoot() const
{
    return d->m_saveNodeManager.getAvailableNodesItemsRoot();
}

void DataManager::updateDataSourceNodes()
{
    onDataSourceAvailableNodesChanged();
}

void DataManager::onDataSourceAvailableNodesChanged()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("data source Nodes available..."));
    // The node list is replaced first because the tree items are then built from it; the signal
    // comes last, once both agree. Without a controller the list becomes empty.
    d->m_dataSourceNodeManager.setAvailableNodes(d->m_dataSourceController ? d->m_dataSourceController->getDataSourceNodes()
                                                                           : QList<DataSourceNode>());
    updateDataSourceAvailableNodesItemRoot();
    Q_EMIT availableNodesChanged();
}

void DataManager::onImportAvailableNodesChanged()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("import nodes available..."));
    // Same order as for the data source: list, tree items, signal.
    d->m_importNodeManager.setAvailableNodes(d->m_importDataController ? d->m_importDataController->getImportDataNodes()
                                                                       : QList<DataSourceNode>());
    updateImportAvailableNodesItemRoot();
    Q_EMIT availableNodesChanged();
}

void DataManager::onSaveAvailableNodesChanged()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("save nodes available..."));
    // For this origin the nodes come from the save controller, through a method that also bears
    // the import name.
    d->m_saveNodeManager.setAvailableNodes(d->m_saveDataController ? d->m_saveDataController->getImportDataNodes()
                                                                   : QList<DataSourceNode>());
    updateSaveAvailableNodesItemRoot();
    Q_EMIT availableNodesChanged();
}

void DataManager::updateDataSourceAvailableNodesItemRoot()
{
    // One builder serves the three origins; the item kind passed with the manager is what tells
    // their trees apart.
    d->m_treeBuilder.update(d->m_dataSourceNodeManager, SelectionTreeBuilder::DataSourceItem);
}

void DataManager::updateImportAvailableNodesItemRoot()
{
    d->m_treeBuilder.update(d->m_importNodeManager, SelectionTreeBuilder::ImportItem);
}

void DataManager::updateSaveAvailableNodesItemRoot()
{
    d->m_treeBuilder.update(d->m_saveNodeManager, SelectionTreeBuilder::SaveItem);
}

void DataManager::computeNewState(SelectionTreeWidgetItem* item, QVariant state)
{
    if (!item)
        return;
    // Lives until the method returns, so a single gesture spans the item, its ancestors and its
    // descendants.
    const SelectionLimit::Gesture gesture(d->m_selectionLimit);
    const int checkState = state.toInt();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("computeNewState for %1 with %2").arg(item->text(0)).arg(checkState));
    // A partly checked item counts as selected; only Qt::Unchecked deselects.
    const bool selected = checkState == Qt::Checked || checkState == Qt::PartiallyChecked;

    // The clicked item is handled first. If the limit refuses it, the ancestors and descendants
    // are still gone through.
    if (d->m_selectionLimit.mayUpdate(item, checkState))
        updateNodeSelected(item, selected);

    // An ancestor (a station carrying health states) follows whether any of its children shows checked.
    for (QTreeWidgetItem* ancestor = item->parent(); ancestor; ancestor = ancestor->parent()) {
        auto* selectionAncestor = dynamic_cast<SelectionTreeWidgetItem*>(ancestor);
        // An ancestor that is not a node item is passed over, but the climb goes on above it.
        if (!selectionAncestor)
            continue;
        // Stops at the first checked child. Unchecking one of two checked channels therefore
        // leaves their station selected, and unchecking the second one deselects it.
        bool any = false;
        for (int i = 0; i < ancestor->childCount() && !any; ++i)
            any = SelectionLimit::showsChecked(ancestor->child(i));
        // Ancestors are updated without asking mayUpdate(), unlike the item and its descendants.
        updateNodeSelected(selectionAncestor, any);
    }

    // Descendants in tree order, until the limit of sample nodes is reached.
    const QList<SelectionTreeWidgetItem*> descendants = getOrdonnedChildrenRecursive(item);
    for (SelectionTreeWidgetItem* descendant : descendants) {
        // Items without a node only group others and have nothing to select. The limit is asked
        // again for each descendant, because each selection may use up a place.
        if (!descendant->getDataSourceNode().isNull() && d->m_selectionLimit.mayUpdate(descendant, checkState))
            updateNodeSelected(descendant, selected);
    }
}

void DataManager::updateNodeSelected(SelectionTreeWidgetItem* item, bool selected)
{
    // The first origin that knows the item takes it; an item known to none changes nothing and
    // leaves only a debug line.
    if (d->m_dataSourceNodeManager.containsItem(item))
        updateDataSourceNodeSelected(item, selected);
    else if (d->m_importNodeManager.containsItem(item))
        updateImportedNode(item, selected);
    else if (d->m_saveNodeManager.containsItem(item))
        updateSavedNode(item, selected);
    else
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Le noeud n'appartient à aucun manager..."));
}

void DataManager::updateDataSourceNodeSelected(SelectionTreeWidgetItem* item, bool selected)
{
    // The three origins share one routine in the private class; only the manager passed to it
    // differs.
    d->updateOriginNodeSelected(d->m_dataSourceNodeManager, item, selected);
}

void DataManager::updateImportedNode(SelectionTreeWidgetItem* item, bool selected)
{
    d->updateOriginNodeSelected(d->m_importNodeManager, item, selected);
}

void DataManager::updateSavedNode(SelectionTreeWidgetItem* item, bool selected)
{
    d->updateOriginNodeSelected(d->m_saveNodeManager, item, selected);
}

void DataManager::updateCountAcquirableNodeSelected(SelectionTreeWidgetItem* item, bool selected)
{
    d->m_selectionLimit.count(item, selected);
}

bool DataManager::isAcquiredItem(const SelectionTreeWidgetItem* item) const
{
    if (!item) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de savoir si l'item est en dans la map d'acquisition car il vaut null"));
        return false;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Demande de l'état d'acquisition de l'item %1").arg(item->text(0)));
    const DataSourceNode node = item->getDataSourceNode();
    // A grouping item carries no node and so is never acquired.
    if (node.isNull())
        return false;
    for (const DataNodesManager* origin : d->origins()) {
        if (origin->contains(node))
            return true;
    }
    return false;
}

void DataManager::removeNodesFromAcquisition(QList<unsigned int> ids)
{
    for (unsigned int id : qAsConst(ids)) {
        SelectionTreeWidgetItem* item = d->getItem(NodeIdentifier(id));
        if (!item) {
            HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Noeud %1 nul").arg(id));
            continue;
        }
        // Works through the item's check state, the same thing a user's click changes, and touches
        // no node list directly.
        item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    }
    // Emitted once for the whole batch, also when some identifiers were not found.
    Q_EMIT selectedNodesChanged();
}

void DataManager::removeSaveItems(QList<SelectionTreeWidgetItem*> items)
{
    if (items.isEmpty())
        return;

    // Nodes are collected before anything is deleted: the items received may be parents of one
    // another, and their pointers may no longer be valid once the second loop has begun.
    QList<DataSourceNode> leaves;
    for (SelectionTreeWidgetItem* item : qAsConst(items)) {
        for (const DataSourceNode& leaf : d->m_saveNodeManager.getLeavesNodesRecurse(item)) {
            // Selecting a day together with one of its validations reaches that validation twice;
            // it must be listed once.
            if (!leaves.contains(leaf))
                leaves.append(leaf);
        }
    }

    for (const DataSourceNode& leaf : qAsConst(leaves)) {
        // Looked up again from the node for each leaf, so no item pointer from the caller is used
        // after the deletions start.
        SelectionTreeWidgetItem* item = d->m_saveNodeManager.getItem(leaf);
        if (!item) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Impossible de trouver l'item (save) associé au node %1").arg(leaf ? leaf->getName() : QString()));
            continue;
        }
        // Unchecked while the manager still knows the item, so that the deselection can find its
        // origin.
        item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
        // Read before the deletion, after which the item can no longer be asked.
        QTreeWidgetItem* parent = item->parent();
        // The manager forgets the item before it is deleted; otherwise it would keep a dangling
        // pointer. The item's destructor then takes it out of its parent, which is what lowers
        // childCount() for the loop below.
        d->m_saveNodeManager.removeAvailableNodeItem(item);
        delete item;
        // The station, day, month or year left without a validation goes with it: nothing
        // would be left under it to show or to remove.
        while (parent && parent->childCount() == 0) {
            // Climbs one level per turn and stops at the first parent that still has a child:
            // removing the only validation of a day in a month with two days deletes the day and
            // keeps the month.
            QTreeWidgetItem* above = parent->parent();
            if (auto* emptied = dynamic_cast<SelectionTreeWidgetItem*>(parent))
                d->m_saveNodeManager.removeAvailableNodeItem(emptied);
            delete parent;
            parent = above;
        }
    }

    // Called last, once the tree is up to date, and with every leaf, including those whose item
    // was not found.
    if (d->m_saveDataController)
        d->m_saveDataController->removeValidation(leaves);
}

// ---- Unit, sensitivity and filter settings ----

OverridingParameters DataManager::getOverridingParameters(NodeIdentifier id) const
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Demande des paramètres de surcharge pour le noeud d'identifiant %1").arg(id));
    // Finds the origin by identifier, then the node through its acquired nodes, whereas the
    // overload below starts from the item and its own node.
    DataNodesManager* origin = d->originOfIdentifier(id);
    if (!origin) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de récupérer les paramètres de surcharge du noeud d'identifiant %1 car il n'a pas été trouvé").arg(id));
        // Default parameters stand for "not found"; the caller can tell the difference only from
        // the log.
        return OverridingParameters();
    }
    return origin->getOverridingParameters(origin->getAcquiredNode(id));
}

OverridingParameters DataManager::getOverridingParameters(SelectionTreeWidgetItem* item) const
{
    if (!item) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de récupérer les paramètres de surcharge pour un item nul"));
        return OverridingParameters();
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Demande des paramètres de surcharge pour l'item %1").arg(item->text(0)));
    DataNodesManager* origin = d->originOfItem(item);
    if (!origin) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de récupérer les paramètres de surcharge de l'item %1 car il n'a pas été trouvé").arg(item->text(0)));
        return OverridingParameters();
    }
    // Read from the origin rather than from the container, so the settings of a node that is not
    // selected can be shown too.
    return origin->getOverridingParameters(item->getDataSourceNode());
}

FilteringParameters DataManager::getFilteringParameters(SelectionTreeWidgetItem* item) const
{
    if (!item) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de déterminer les paramètres de filtrage d'un item nul"));
        return FilteringParameters();
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Récupération des paramètres de filtrage pour le noeud %1").arg(item->text(0)));
    DataNodesManager* origin = d->originOfItem(item);
    if (!origin) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de déterminer les paramètres de filtrage pour le noeud %1 car il n'a pas été trouvé").arg(item->text(0)));
        return FilteringParameters();
    }
    // Like the overrides, filter settings are kept by node in the origin and do not need a
    // container.
    return origin->getFilteringParameters(item->getDataSourceNode());
}

void DataManager::setOverridingParameters(SelectionTreeWidgetItem* item, OverridingParameters parameters)
{
    if (!item) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de surcharger l'unité d'un item null"));
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Modification des paramètres de surcharge pour le noeud %1").arg(item->text(0)));
    // First step: the origin remembers the parameters. The rest of the method applies them to
    // samples already held.
    if (DataNodesManager* origin = d->originOfItem(item))
        origin->setOverridingParameters(item->getDataSourceNode(), parameters);
    else
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de modifier les paramètres de surcharge pour le noeud %1 car il n'a pas été trouvé").arg(item->text(0)));

    // Reverse lookup from node to identifier among the acquired nodes of all origins;
    // UnknownNodeIdentifier comes back if the node is not acquired.
    const NodeIdentifier id = getNodesToVisualizes(IDataSourceNode::DATA).key(item->getDataSourceNode(), UnknownNodeIdentifier);
    if (item->getDataSourceNode().isNull() || id == UnknownNodeIdentifier)
        return; // kept for the node's next selection
    const PDataContainer container = getData(id);
    if (!container) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Le noeud d'identifiant %1 ne correspond à aucun conteneur de données").arg(id));
        return;
    }
    // Unit and sensitivity change under one lock, so a reader that takes it never sees one without
    // the other. No scope guard releases it: a return added before unlock() would leave the
    // container locked.
    container->lockForWrite();
    // Without an override the unit is reset, which undoes one applied earlier; the sensitivity
    // follows the same rule.
    if (parameters.isOverriddenUnit)
        container->setOverriddenUnit(parameters.unit);
    else
        container->resetUnit();
    if (parameters.isOverriddenSensitivity)
        container->setOverriddenSensitivity(parameters.sensitivity);
    else
        container->resetSensitivity();
    // Released before the signal, since a slot called directly may want to lock the container to
    // read it.
    container->unlock();
    Q_EMIT dataChanged(id);
}

void DataManager::setFilteringParameters(SelectionTreeWidgetItem* item, FilteringParameters parameters)
{
    if (!item) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible d'appliquer des paramètres de filtrage à un item nul"));
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Application des paramètres de filtrage pour le noeud %1").arg(item->text(0)));
    // Stored with the origin first, as for the overrides, then applied below if the node is
    // acquired.
    if (DataNodesManager* origin = d->originOfItem(item))
        origin->setFilteringParameters(item->getDataSourceNode(), parameters);
    else
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'appliquer les paramètres de filtrage au noeud %1 car il n'a pas été trouvé").arg(item->text(0)));

    const NodeIdentifier id = getNodesToVisualizes(IDataSourceNode::DATA).key(item->getDataSourceNode(), UnknownNodeIdentifier);
    if (item->getDataSourceNode().isNull() || id == UnknownNodeIdentifier)
        return; // kept for the node's next selection
    const PDataContainer container = getData(id);
    if (!container) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("le noeud d'identifiant %1 ne correspond à aucun conteneur de données").arg(id));
        return;
    }
    container->lockForWrite();
    // A null filter means either that filtering is off or that the factory returned none; both end
    // in removeFilter(), so no earlier filter stays in place.
    IFilter* filter = parameters.isFilteringEnabled ? d->m_filterFactory.createFilter(parameters) : nullptr;
    if (filter)
        container->setFilter(filter);
    else
        container->removeFilter();
    // Unlocked before dataChanged() for the same reason as in setOverridingParameters().
    container->unlock();
    Q_EMIT dataChanged(id);
}
