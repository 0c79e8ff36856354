#include "io/SaveDataController.h"

#include "IDataManager.h"
#include "io/ImportFileNode.h"
#include "io/mseed/ImportSaveMSeedData.h"
#include "io/mseed/SaveMSeedViewNode.h"
#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

using namespace Halvoren::Core::Log;

class SaveDataControllerPrivate
{
public:
    explicit SaveDataControllerPrivate(SaveDataController* controller)
        : q(controller)
    {
    }

    QString computeValidationDescription(const QString& fileName) const
    {
        QFile file(fileName);
        if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            HALVOREN_LOG(m_logger, LogLevels::Warn, SaveDataController::tr("Impossible de lire le fichier %1").arg(fileName));
            return QString();
        }
        // The locale encoding, as validation.ini is written.
        QTextStream stream(&file);
        return stream.readAll();
    }

    void beginUpdate()
    {
        if (m_bIsUpdating)
            return;
        m_bIsUpdating = true;
        m_bNodesChanged = false;
    }

    void fireNodesChanged()
    {
        if (m_bIsUpdating) {
            m_bNodesChanged = true;
            return;
        }
        computeViewDataNodes();
        Q_EMIT q->saveAvailableNodesChanged();
    }

    void endUpdate()
    {
        if (!m_bIsUpdating)
            return;
        m_bIsUpdating = false;
        if (m_bNodesChanged) {
            computeViewDataNodes();
            Q_EMIT q->saveAvailableNodesChanged();
        }
    }

    // Whether the file lies inside the save folder, links resolved.
    bool isInSaveDirectory(const QString& filePath) const
    {
        const QString saveDirectory = QFileInfo(m_saveDirectoryPath).canonicalFilePath();
        const QString file = QFileInfo(filePath).canonicalFilePath();
        return !m_saveDirectoryPath.isEmpty() && !saveDirectory.isEmpty() && !file.isEmpty()
            && file.startsWith(saveDirectory + QLatin1Char('/'));
    }

    void computeViewDataNodes();
    void computeViewDataNodesChildRecurse(QSharedPointer<SaveMSeedViewNode> node,
                                          QList<QSharedPointer<ImportFileNode> > nodesGroup);
    QSharedPointer<SaveMSeedViewNode> getViewDataNode(const QString& nodeName);
    QSharedPointer<SaveMSeedViewNode> getChildViewNode(QSharedPointer<SaveMSeedViewNode> node, const QString& nodeName);

    SaveDataController* q;
    IDataManager* m_dataManager = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SaveDataController"));
    QList<DataSourceNode> m_saveDataNodes;
    QList<DataSourceNode> m_viewDataNodes;
    AcquisitionNodes m_nodeIdsToNodes;
    QList<QString> m_validationOnAcquisition;
    QString m_saveDirectoryPath;
    bool m_bIsUpdating = false;
    bool m_bNodesChanged = false;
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

    while (!years.isEmpty()) {
        const QSharedPointer<ImportFileNode> first = years.first();
        const QSharedPointer<SaveMSeedViewNode> viewNode = getViewDataNode(first->getName());
        copyAttributes(viewNode, first);
        computeViewDataNodesChildRecurse(viewNode, takeGroup(years, first->getName()));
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

void SaveDataController::loadSaveNodes()
{
    d->beginUpdate();

    // Trees of loaded files stay as they are; the others are read again.
    const QList<DataSourceNode> roots = d->m_saveDataNodes;
    for (const DataSourceNode& root : roots) {
        const auto fileNode = root.dynamicCast<ImportFileNode>();
        if (fileNode && d->m_validationOnAcquisition.contains(fileNode->getCompleteFileName()))
            continue;
        d->m_saveDataNodes.removeAll(root);
        d->fireNodesChanged();
    }

    // Station folders, then validation folders; links are not followed, so that nothing
    // outside the save folder is taken for a validation.
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    const QFileInfoList stations =
        d->m_saveDirectoryPath.isEmpty() ? QFileInfoList() : QDir(d->m_saveDirectoryPath).entryInfoList(folders, QDir::Unsorted);
    for (const QFileInfo& station : stations) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Analyse du dossier de niveau 1 : %1").arg(station.fileName()));
        const QFileInfoList validations = QDir(station.absoluteFilePath()).entryInfoList(folders, QDir::Unsorted);
        for (const QFileInfo& validation : validations) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Analyse du dossier de niveau 2 : %1").arg(validation.fileName()));
            QDir folder(validation.absoluteFilePath());
            folder.setNameFilters({QStringLiteral("*.mseed")});
            folder.setFilter(QDir::Files | QDir::NoSymLinks);
            folder.setSorting(QDir::Unsorted);
            const QFileInfoList files = folder.entryInfoList();
            for (const QFileInfo& file : files) {
                HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Analyse du dossier du fichier : %1").arg(file.fileName()));
                if (!d->m_validationOnAcquisition.contains(file.canonicalFilePath()))
                    loadNodes(file.absoluteFilePath());
            }
        }
    }

    d->endUpdate();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("%1 voie(s) de sauvegardes ont été détectée(s)").arg(d->m_saveDataNodes.size()));
}

void SaveDataController::loadNodes(const QString& filePath)
{
    ImportSaveMSeedData reader;
    reader.initialize(QFileInfo(filePath));
    d->m_saveDataNodes.append(reader.getNode());
    reader.readInfo();
    d->fireNodesChanged();
}

void SaveDataController::onNewNodesDetected()
{
    d->computeViewDataNodes();
    Q_EMIT saveAvailableNodesChanged();
}

QList<DataSourceNode> SaveDataController::getImportDataNodes()
{
    return d->m_viewDataNodes;
}

void SaveDataController::updateAcquisition()
{
    if (!d->m_dataManager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de mettre de créer les données sélectionné: le manager de donnée vaut null"));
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
    reader->initialize(QFileInfo(filePath));
    reader->computeUnitAndSentivity();
    reader->moveToThread(thread);
    connect(thread, &QThread::started, reader, &ImportData::read);
    connect(reader, &ImportData::fileAtEnd, thread, &QThread::quit);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, reader, &QObject::deleteLater);
    connect(reader, &ImportData::dataProduced, this, &SaveDataController::dataAvailable);
    thread->start(QThread::InheritPriority);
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
        // Names come from the device and paths from the disk: nothing outside the save
        // folder is ever deleted.
        if (!d->isInSaveDirectory(filePath)) {
            HALVOREN_LOG(d->m_logger, LogLevels::Error,
                         tr("Suppression refusée : le fichier %1 n'est pas dans le dossier de sauvegarde %2")
                             .arg(filePath, d->m_saveDirectoryPath));
            continue;
        }
        // The miniSEED file is the validation: it goes first, so a failure leaves the
        // validation whole rather than stripped of its description and pictures.
        QFile file(filePath);
        if (!file.remove()) {
            HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                         tr("Impossible de supprimer la validation %1 : %2").arg(filePath, file.errorString()));
            continue;
        }
        const QString folder = QFileInfo(filePath).absolutePath();
        for (const QString& name : {QStringLiteral("dsp.png"), QStringLiteral("plot.png"), QStringLiteral("validation.ini")}) {
            QFile companion(folder + QLatin1Char('/') + name);
            if (companion.exists() && !companion.remove())
                HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                             tr("Impossible de supprimer le fichier %1 : %2").arg(companion.fileName(), companion.errorString()));
        }
        // Succeeds only when nothing else is left in the folder.
        QDir().rmdir(folder);
    }

    // Station folders left without visible entries go too; hidden entries keep them. Without a
    // save folder there is nothing to clean (an empty path would be the working folder).
    if (!d->m_saveDirectoryPath.isEmpty()) {
        QDir saveDirectory(d->m_saveDirectoryPath);
        const QStringList stations = saveDirectory.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString& station : stations) {
            QDir stationDirectory(saveDirectory.filePath(station));
            if (stationDirectory.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
                saveDirectory.rmdir(station);
        }
    }

    if (d->m_dataManager)
        d->m_dataManager->updateSavePath();
}

QString SaveDataController::getValidationDescription(DataSourceNode node)
{
    const auto fileNode = node.dynamicCast<ImportFileNode>();
    if (!fileNode) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'obtenir la description d'une validation à partir d'un noeud null"));
        return QString();
    }
    const QString folder = QFileInfo(fileNode->getCompleteFileName()).absolutePath();
    return d->computeValidationDescription(folder + QStringLiteral("/validation.ini"));
}
