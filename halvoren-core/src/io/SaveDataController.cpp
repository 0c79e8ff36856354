#include "io/SaveDataController.h"

#include "IDataManager.h"
#include "io/ImportFileNode.h"
#include "io/SaveFolderReading.h"
#include "io/SavedValidationRemoval.h"
#include "io/mseed/ImportSaveMSeedData.h"
#include "io/mseed/SaveMSeedViewNode.h"
#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "utils/qt/OffWindowWork.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include <memory>

using namespace Halvoren::Core::Log;

class SaveDataControllerPrivate
{
public:
    explicit SaveDataControllerPrivate(SaveDataController* controller)
        : q(controller)
    {
    }

    // Takes what a reading of the save folder found: the trees of the files in use at its start
    // stay as they are while their files do, the others are replaced. Announces a change once,
    // when there was one, and tells the validations another program removed.
    void takeReading(const SaveFolderReading& reading, const QStringList& filesInUse)
    {
        const QStringList listedBefore = listedFiles();
        bool changed = !reading.fileTrees().isEmpty();
        QList<DataSourceNode> kept;
        QHash<QString, QString> descriptions = reading.descriptions();
        for (const DataSourceNode& root : qAsConst(m_saveDataNodes)) {
            const auto fileNode = root.dynamicCast<ImportFileNode>();
            if (!fileNode || !filesInUse.contains(fileNode->getCompleteFileName())
                || reading.goneFilesInUse().contains(fileNode->getCompleteFileName())) {
                changed = true;
                continue;
            }
            kept.append(root);
            const QString folder = validationFolder(fileNode);
            if (!descriptions.contains(folder) && m_descriptions.contains(folder))
                descriptions.insert(folder, m_descriptions.value(folder));
        }
        for (const QString& gone : reading.goneFilesInUse())
            m_validationOnAcquisition.removeAll(gone);
        m_saveDataNodes = kept + reading.fileTrees();
        m_descriptions = descriptions;

        const QStringList listedNow = listedFiles();
        QStringList vanished;
        for (const QString& file : listedBefore) {
            const QString folder = QDir::toNativeSeparators(QFileInfo(file).path());
            if (!listedNow.contains(file) && !m_removedHere.contains(file) && !vanished.contains(folder))
                vanished.append(folder);
        }
        m_removedHere.clear();
        if (!vanished.isEmpty())
            HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                         SaveDataController::tr("%n validation(s) ne sont plus dans le dossier de sauvegarde, "
                                                "supprimées par un autre programme : %1",
                                                nullptr, vanished.size())
                             .arg(vanished.join(QStringLiteral(", "))));
        if (changed) {
            computeViewDataNodes();
            Q_EMIT q->saveAvailableNodesChanged();
        }
    }

    // The miniSEED files the listed validations stand for.
    QStringList listedFiles() const
    {
        QStringList files;
        for (const DataSourceNode& root : qAsConst(m_saveDataNodes)) {
            // A file whose tree holds nothing is no listed validation.
            const auto fileNode = root.dynamicCast<ImportFileNode>();
            if (fileNode && !root->getNodes().isEmpty())
                files.append(fileNode->getCompleteFileName());
        }
        return files;
    }

    // The folder of a node's miniSEED file, from its path alone.
    static QString validationFolder(const QSharedPointer<ImportFileNode>& fileNode)
    {
        return QFileInfo(fileNode->getCompleteFileName()).absolutePath();
    }

    // Merges the per-file trees into the view trees, then takes out the view nodes no file
    // stands for any more: what another program removed is no longer shown.
    void computeViewDataNodes();
    void computeViewDataNodesChildRecurse(QSharedPointer<SaveMSeedViewNode> node,
                                          QList<QSharedPointer<ImportFileNode> > nodesGroup);
    QSharedPointer<SaveMSeedViewNode> getViewDataNode(const QString& nodeName);
    QSharedPointer<SaveMSeedViewNode> getChildViewNode(QSharedPointer<SaveMSeedViewNode> node, const QString& nodeName);
    void pruneUnmerged(const QSharedPointer<SaveMSeedViewNode>& node);

    SaveDataController* q;
    IDataManager* m_dataManager = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SaveDataController"));
    QList<DataSourceNode> m_saveDataNodes;
    QList<DataSourceNode> m_viewDataNodes;
    AcquisitionNodes m_nodeIdsToNodes;
    QList<QString> m_validationOnAcquisition;
    // The descriptions read with the trees, by validation folder.
    QHash<QString, QString> m_descriptions;
    // The view nodes the current merge reached.
    QSet<const IDataSourceNode*> m_merged;
    // The files this program removed since the last reading: no other program's doing.
    QStringList m_removedHere;
    QString m_saveDirectoryPath;
    bool m_reading = false;
    bool m_readAgain = false;
    // A removal started while the folder was being read: that reading still holds the files
    // removed, and is dropped for the one the removal makes once done.
    bool m_readingOutdated = false;
    // Readings and removals of the save folder, one after another, off the window's thread;
    // the last member, so that it waits for its work before the others go.
    OffWindowWork m_diskWork;
};

namespace
{
// A view node takes the file name, type and features of the first per-file node of its group.
void copyAttributes(const QSharedPointer<SaveMSeedViewNode>& viewNode, const QSharedPointer<ImportFileNode>& fileNode)
{
    viewNode->setCompletFileName(fileNode->getCompleteFileName());
    viewNode->setProperty(IDataSourceNode::NodeTypeProperty, fileNode->getProperty(IDataSourceNode::NodeTypeProperty));
    viewNode->setFeatures(fileNode->getFeatures());
}

// The nodes of the list that bear the name, in list order; they leave the list.
QList<QSharedPointer<ImportFileNode> > takeGroup(QList<QSharedPointer<ImportFileNode> >& nodes, const QString& name)
{
    QList<QSharedPointer<ImportFileNode> > group;
    for (auto it = nodes.begin(); it != nodes.end();) {
        if ((*it)->getName() == name) {
            group.append(*it);
            it = nodes.erase(it);
        } else {
            ++it;
        }
    }
    return group;
}
}

void SaveDataControllerPrivate::computeViewDataNodes()
{
    QList<QSharedPointer<ImportFileNode> > years;
    for (const DataSourceNode& root : qAsConst(m_saveDataNodes)) {
        const QList<DataSourceNode> children = root->getNodes();
        if (children.isEmpty())
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("Attention: le noeud de sauvegarde %1 ne possède pas d'enfant").arg(root->getName()));
        for (const DataSourceNode& child : children) {
            if (const auto year = child.dynamicCast<ImportFileNode>())
                years.append(year);
            else
                HALVOREN_LOG(m_logger, LogLevels::Debug,
                             QStringLiteral("Attention: impossible de caster le DataSourceNode %1 en importFileNode")
                                 .arg(child->getName()));
        }
    }
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("%1 years node au niveau top lvl ont été frabiqués à partir des voies de sauvegardes")
                     .arg(years.size()));

    m_merged.clear();
    while (!years.isEmpty()) {
        const QSharedPointer<ImportFileNode> first = years.first();
        const QSharedPointer<SaveMSeedViewNode> viewNode = getViewDataNode(first->getName());
        m_merged.insert(viewNode.data());
        copyAttributes(viewNode, first);
        computeViewDataNodesChildRecurse(viewNode, takeGroup(years, first->getName()));
    }
    for (auto it = m_viewDataNodes.begin(); it != m_viewDataNodes.end();) {
        const auto viewNode = it->dynamicCast<SaveMSeedViewNode>();
        if (!m_merged.contains(it->data())) {
            it = m_viewDataNodes.erase(it);
            continue;
        }
        if (viewNode)
            pruneUnmerged(viewNode);
        ++it;
    }
    m_merged.clear();
}

void SaveDataControllerPrivate::pruneUnmerged(const QSharedPointer<SaveMSeedViewNode>& node)
{
    for (const QSharedPointer<SaveMSeedViewNode>& child : node->getViewNodes()) {
        if (m_merged.contains(child.data()))
            pruneUnmerged(child);
        else
            node->removeNode(child);
    }
}

void SaveDataControllerPrivate::computeViewDataNodesChildRecurse(QSharedPointer<SaveMSeedViewNode> node,
                                                                 QList<QSharedPointer<ImportFileNode> > nodesGroup)
{
    QList<QSharedPointer<ImportFileNode> > children;
    for (const QSharedPointer<ImportFileNode>& member : qAsConst(nodesGroup)) {
        const QList<DataSourceNode> memberChildren = member->getNodes();
        for (const DataSourceNode& child : memberChildren) {
            if (const auto fileNode = child.dynamicCast<ImportFileNode>())
                children.append(fileNode);
        }
    }
    while (!children.isEmpty()) {
        const QSharedPointer<ImportFileNode> first = children.first();
        const QSharedPointer<SaveMSeedViewNode> viewNode = getChildViewNode(node, first->getName());
        m_merged.insert(viewNode.data());
        copyAttributes(viewNode, first);
        computeViewDataNodesChildRecurse(viewNode, takeGroup(children, first->getName()));
    }
}

QSharedPointer<SaveMSeedViewNode> SaveDataControllerPrivate::getViewDataNode(const QString& nodeName)
{
    for (const DataSourceNode& node : qAsConst(m_viewDataNodes)) {
        if (node->getName() == nodeName) {
            if (const auto viewNode = node.dynamicCast<SaveMSeedViewNode>())
                return viewNode;
        }
    }
    const auto viewNode = QSharedPointer<SaveMSeedViewNode>::create(nodeName);
    m_viewDataNodes.append(viewNode);
    return viewNode;
}

QSharedPointer<SaveMSeedViewNode> SaveDataControllerPrivate::getChildViewNode(QSharedPointer<SaveMSeedViewNode> node,
                                                                              const QString& nodeName)
{
    if (const QSharedPointer<SaveMSeedViewNode> child = node->getViewNode(nodeName))
        return child;
    const auto child = QSharedPointer<SaveMSeedViewNode>::create(nodeName);
    child->setParent(node);
    node->addViewNode(child);
    return child;
}

SaveDataController::SaveDataController(QObject* parent)
    : QObject(parent)
    , d(new SaveDataControllerPrivate(this))
{
}

SaveDataController::~SaveDataController()
{
    // Reader threads still running are children: none is destroyed while it runs.
    const QList<QThread*> threads = findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly);
    for (QThread* thread : threads) {
        thread->quit();
        thread->wait();
    }
}

void SaveDataController::setDataManager(IDataManager* dataManager)
{
    if (!dataManager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible d'utiliser un data Manager qui vaut null"));
        return;
    }
    d->m_dataManager = dataManager;
    connect(this, &SaveDataController::dataAvailable, dataManager, &IDataManager::onDataAvailable);
    connect(this, &SaveDataController::saveAvailableNodesChanged, dataManager,
            &IDataManager::onSaveAvailableNodesChanged);
}

void SaveDataController::setSaveDirectoryPath(const QString& saveDirectoryPath)
{
    d->m_saveDirectoryPath = saveDirectoryPath;
}

QString SaveDataController::getSaveDirectoryPath() const
{
    return d->m_saveDirectoryPath;
}

void SaveDataController::loadSaveNodes()
{
    // The save folder may lie on a slow disk: it is read off the window's thread, which goes on
    // meanwhile. A rescan asked then runs once this one ends.
    if (d->m_reading) {
        d->m_readAgain = true;
        return;
    }
    d->m_reading = true;
    d->m_readAgain = false;
    const QStringList filesInUse = d->m_validationOnAcquisition;
    const auto reading = std::make_shared<SaveFolderReading>(d->m_saveDirectoryPath, filesInUse);
    d->m_diskWork.start([reading] { reading->run(); },
                         [this, reading, filesInUse] {
                             const bool outdated = d->m_readingOutdated;
                             d->m_readingOutdated = false;
                             if (!outdated)
                                 d->takeReading(*reading, filesInUse);
                             d->m_reading = false;
                             if (d->m_readAgain) {
                                 loadSaveNodes();
                                 return;
                             }
                             if (outdated)
                                 return;
                             HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                                          QStringLiteral("%1 voie(s) de sauvegardes ont été détectée(s)")
                                              .arg(d->m_saveDataNodes.size()));
                             Q_EMIT saveNodesLoaded();
                         });
}

QStringList SaveDataController::listedFiles() const
{
    return d->listedFiles();
}

bool SaveDataController::isReading() const
{
    return d->m_reading;
}

QList<DataSourceNode> SaveDataController::getImportDataNodes()
{
    return d->m_viewDataNodes;
}

void SaveDataController::updateAcquisition()
{
    if (!d->m_dataManager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de mettre de créer les données sélectionné: le manager de données vaut null"));
        return;
    }

    AcquisitionNodes selected =
        d->m_dataManager->getSaveAcquiredNodes(IDataSourceNode::NodeFeatures(IDataSourceNode::DATA | IDataSourceNode::HEALTHSTATE));
    for (auto it = d->m_nodeIdsToNodes.begin(); it != d->m_nodeIdsToNodes.end();) {
        if (selected.remove(it.key()) > 0) {
            ++it;
            continue;
        }
        if (const auto fileNode = it.value().dynamicCast<ImportFileNode>())
            d->m_validationOnAcquisition.removeAll(fileNode->getCompleteFileName());
        it = d->m_nodeIdsToNodes.erase(it);
    }

    for (auto it = selected.constBegin(); it != selected.constEnd(); ++it)
        d->m_nodeIdsToNodes.insert(it.key(), it.value());
    for (auto it = selected.constBegin(); it != selected.constEnd(); ++it) {
        const auto fileNode = it.value().dynamicCast<ImportFileNode>();
        if (!fileNode) {
            HALVOREN_LOG(d->m_logger, LogLevels::Error,
                         tr("Impossible de charger le noeud %1 qui n'est pas de type: ImportFileNode")
                             .arg(it.value() ? it.value()->getName() : QString()));
            continue;
        }
        loadFile(fileNode->getCompleteFileName(), it.key());
    }
}

void SaveDataController::loadFile(const QString& filePath, NodeIdentifier nodeId)
{
    d->m_validationOnAcquisition.append(filePath);
    auto* reader = new ImportSaveMSeedData;
    reader->setCompleteName(d->m_dataManager->getCompleteName(nodeId));
    reader->setNodeIdentifier(nodeId);

    auto* thread = new QThread(this);
    reader->moveToThread(thread);
    // The unit and sensitivity come from the validation.ini beside: read with the records, off
    // the window's thread. A validation another program removed since the last reading is not
    // shown: its item is unticked and the folder read again.
    // This controller waits for the thread before it goes.
    connect(thread, &QThread::started, reader, [this, reader, filePath, nodeId] {
        if (!QFileInfo::exists(filePath)) {
            QMetaObject::invokeMethod(
                this, [this, filePath, nodeId] { onLoadedFileGone(filePath, nodeId); }, Qt::QueuedConnection);
            Q_EMIT reader->fileAtEnd();
            return;
        }
        reader->initialize(QFileInfo(filePath));
        reader->computeUnitAndSentivity();
        reader->read();
    });
    // Both in the reader's thread: this thread's event loop runs no more once the program
    // quits, and a deferred deletion is dropped once no application is left, as when this
    // controller goes with the application's children.
    connect(reader, &ImportData::fileAtEnd, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, reader, [reader]() { delete reader; }, Qt::DirectConnection);
    connect(reader, &ImportData::dataProduced, this, &SaveDataController::dataAvailable);
    thread->start(QThread::InheritPriority);
}

void SaveDataController::onLoadedFileGone(const QString& filePath, NodeIdentifier nodeId)
{
    HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                 tr("La validation %1 n'est plus dans le dossier de sauvegarde, supprimée par un autre programme : "
                    "elle n'est pas affichée")
                     .arg(QDir::toNativeSeparators(QFileInfo(filePath).path())));
    // Told here: the reading that follows does not tell it again.
    d->m_removedHere.append(filePath);
    if (d->m_dataManager && d->m_nodeIdsToNodes.contains(nodeId))
        d->m_dataManager->removeNodesFromAcquisition({nodeId});
    loadSaveNodes();
}

void SaveDataController::removeValidation(QList<QTreeWidgetItem*> selectedItems)
{
    QList<SelectionTreeWidgetItem*> items;
    for (QTreeWidgetItem* item : qAsConst(selectedItems)) {
        if (auto* selectionItem = dynamic_cast<SelectionTreeWidgetItem*>(item))
            items.append(selectionItem);
    }
    if (d->m_dataManager)
        d->m_dataManager->removeSaveItems(items);
}

void SaveDataController::removeValidation(QList<DataSourceNode> nodesToRemove)
{
    QList<QSharedPointer<SaveMSeedViewNode> > viewNodes;
    for (const DataSourceNode& node : qAsConst(nodesToRemove)) {
        if (const auto viewNode = node.dynamicCast<SaveMSeedViewNode>())
            viewNodes.append(viewNode);
        else
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Détection d'un noeud %1 de validation qui n'est pas de type SaveMSeedViewNode")
                             .arg(node ? node->getName() : QString()));
    }
    QList<DataSourceNode> emptiedTops;
    for (const DataSourceNode& top : qAsConst(d->m_viewDataNodes)) {
        const auto viewTop = top.dynamicCast<SaveMSeedViewNode>();
        if (!viewTop)
            continue;
        viewTop->deepRemoveAllInverseRecursive(viewNodes);
        if (viewTop->getNodes().isEmpty())
            emptiedTops.append(top);
    }
    for (const DataSourceNode& top : qAsConst(emptiedTops))
        d->m_viewDataNodes.removeAll(top);

    QStringList filePaths;
    for (const DataSourceNode& node : qAsConst(nodesToRemove)) {
        d->m_viewDataNodes.removeAll(node);
        for (auto it = d->m_nodeIdsToNodes.begin(); it != d->m_nodeIdsToNodes.end(); ++it) {
            if (it.value() == node) {
                d->m_nodeIdsToNodes.erase(it);
                break;
            }
        }

        const auto fileNode = node.dynamicCast<ImportFileNode>();
        if (!fileNode) {
            HALVOREN_LOG(d->m_logger, LogLevels::Error,
                         tr("Impossible de supprimer les fichier du noeud %1 qui n'est pas de type ImportFileNode requis")
                             .arg(node ? node->getName() : QString()));
            continue;
        }
        const QString filePath = fileNode->getCompleteFileName();
        d->m_validationOnAcquisition.removeAll(filePath);
        d->m_removedHere.append(filePath);
        filePaths.append(filePath);
    }

    // The save folder may lie on a slow disk: the files go off the window's thread, then the
    // folder is read again. The removal names its files, so that the program's quit waits for
    // it, or says it was dropped, even while it waits its turn behind a reading.
    if (d->m_reading)
        d->m_readingOutdated = true;
    const auto removal = std::make_shared<SavedValidationRemoval>(d->m_saveDirectoryPath, filePaths);
    d->m_diskWork.start([removal] { removal->run(); }, [this] { loadSaveNodes(); },
                         filePaths.join(QStringLiteral(", ")), OffWindowWork::FileWork::Removal);
}

QString SaveDataController::getValidationDescription(DataSourceNode node)
{
    const auto fileNode = node.dynamicCast<ImportFileNode>();
    if (!fileNode) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'obtenir la description d'une validation à partir d'un noeud null"));
        return QString();
    }
    return d->m_descriptions.value(SaveDataControllerPrivate::validationFolder(fileNode));
}
