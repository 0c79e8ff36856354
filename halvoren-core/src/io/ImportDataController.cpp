#include "io/ImportDataController.h"

#include "IDataManager.h"
#include "io/ImportFileNode.h"
#include "io/ReaderFactory.h"
#include "io/mseed/ImportMSeedData.h"
#include "io/packet/ImportPacketFileData.h"
#include "io/zelvo/ImportZelvoData.h"
#include "log/LoggerFactory.h"

#include <QFileInfo>
#include <QThread>

using namespace Halvoren::Core::Log;

class ImportDataControllerPrivate
{
public:
    ReaderFactory m_readerFactory;
    IDataManager* m_dataManager = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ImportDataController"));
    QList<QSharedPointer<IDataSourceNode> > m_importDataNodes;
    AcquisitionNodes m_nodeIdsToNodes;
    // Selected nodes whose samples are still to be loaded.
    AcquisitionNodes m_nodesToLoad;
    // The files asked for whose roots have not joined m_importDataNodes yet, in the order they
    // were asked for, with what their reader made of them so far.
    enum class TreeState
    {
        Reading,
        Built,
        Failed
    };
    QList<QPair<DataSourceNode, TreeState>> m_pendingRoots;

    void setState(const DataSourceNode& root, TreeState state)
    {
        for (auto& pending : m_pendingRoots) {
            if (pending.first == root && pending.second == TreeState::Reading)
                pending.second = state;
        }
    }
};

namespace {
// Drops the samples that a tree's pass decoded and no selected channel took.
void releaseDecodedPackets(const DataSourceNode& node)
{
    if (const auto fileNode = node.dynamicCast<ImportFileNode>())
        fileNode->takeDecodedPackets();
    for (const DataSourceNode& child : node->getNodes())
        releaseDecodedPackets(child);
}
}

ImportDataController::ImportDataController(QObject* parent)
    : QObject(parent)
    , d(new ImportDataControllerPrivate)
{
    // Signal files first: their test only looks at the magic.
    d->m_readerFactory.registerReader<ImportZelvoData>();
    d->m_readerFactory.registerReader<ImportMSeedData>();
    // Temporary packet files a failed conversion left; their test only reads a record header,
    // so the formats with a stronger test go first.
    d->m_readerFactory.registerReader<ImportPacketFileData>();
}

// Reader threads are children of the controller: the readers stop at their next record when
// asked, and each thread is joined before it goes.
ImportDataController::~ImportDataController()
{
    const QList<QThread*> threads = findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly);
    for (QThread* thread : threads) {
        thread->requestInterruption();
        thread->quit();
    }
    for (QThread* thread : threads)
        thread->wait();
}

ReaderFactory& ImportDataController::readerFactory()
{
    return d->m_readerFactory;
}

void ImportDataController::setDataManager(IDataManager* manager)
{
    if (!manager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible d'utiliser un data Manager qui vaut null"));
        return;
    }
    d->m_dataManager = manager;
    connect(this, &ImportDataController::dataAvailable, manager, &IDataManager::onDataAvailable);
}

void ImportDataController::loadNodes(const QString& path)
{
    // The operator chose this path: a refusal only the log dock shows goes unseen.
    const QFileInfo info(path);
    if (!info.exists()) {
        HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast, tr("Fichier %1 non importé : il n'existe pas").arg(path));
        return;
    }
    if (info.isDir()) {
        HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                     tr("%1 non importé : c'est un dossier, pas un fichier").arg(path));
        return;
    }
    ImportData* reader = d->m_readerFactory.createReader(path);
    if (!reader) {
        HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                     tr("Fichier %1 non importé : ce n'est ni un fichier miniSEED ni un fichier Zelvo lisible")
                         .arg(path));
        return;
    }

    reader->initialize(QFileInfo(path));
    const DataSourceNode root = reader->getNode();
    // The root joins the imported files only once its reader has built the whole tree, so the
    // data manager never walks a tree still under construction in the reader's thread.
    d->m_pendingRoots.append(qMakePair(root, ImportDataControllerPrivate::TreeState::Reading));
    connect(reader, &ImportData::newNodeDetected, this, [this, root]() {
        d->setState(root, ImportDataControllerPrivate::TreeState::Built);
        joinBuiltRoots();
    });
    // A file whose tree could not be built holds back none of those asked for after it.
    connect(reader, &ImportData::fileAtEnd, this, [this, root]() {
        d->setState(root, ImportDataControllerPrivate::TreeState::Failed);
        joinBuiltRoots();
    });
    startReader(reader, &ImportData::readInfo);
}

void ImportDataController::joinBuiltRoots()
{
    // In the order the files were asked for, whichever reader ended first: the files of a
    // week given at once are listed, and their channels numbered and plotted, by day.
    QList<DataSourceNode> joined;
    while (!d->m_pendingRoots.isEmpty()
           && d->m_pendingRoots.first().second != ImportDataControllerPrivate::TreeState::Reading) {
        const auto pending = d->m_pendingRoots.takeFirst();
        if (pending.second == ImportDataControllerPrivate::TreeState::Built)
            joined.append(pending.first);
    }
    if (joined.isEmpty())
        return;
    d->m_importDataNodes.append(joined);
    if (d->m_dataManager)
        d->m_dataManager->onImportAvailableNodesChanged();
    // The channels that selected themselves take their samples from the tree's pass; the
    // samples of the others are dropped.
    loadSelectedNodes();
    for (const DataSourceNode& root : qAsConst(joined))
        releaseDecodedPackets(root);
}

QList<QSharedPointer<IDataSourceNode> > ImportDataController::getImportDataNodes()
{
    return d->m_importDataNodes;
}

void ImportDataController::updateAcquisition()
{
    if (!d->m_dataManager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de mettre de créer les données sélectionné: le manager de données vaut null"));
        return;
    }

    AcquisitionNodes selected =
        d->m_dataManager->getImportAcquiredNodes(IDataSourceNode::NodeFeatures(IDataSourceNode::DATA | IDataSourceNode::HEALTHSTATE));
    for (auto it = d->m_nodeIdsToNodes.begin(); it != d->m_nodeIdsToNodes.end();) {
        if (selected.remove(it.key()) > 0) {
            ++it;
        } else {
            d->m_nodesToLoad.remove(it.key());
            it = d->m_nodeIdsToNodes.erase(it);
        }
    }

    // What is left was selected since the last call. Its loading waits for the end of the
    // current selection change, so that the channels selected in one go share a pass.
    const bool loadPending = !d->m_nodesToLoad.isEmpty();
    for (auto it = selected.constBegin(); it != selected.constEnd(); ++it) {
        d->m_nodeIdsToNodes.insert(it.key(), it.value());
        if (it.value().dynamicCast<ImportFileNode>())
            d->m_nodesToLoad.insert(it.key(), it.value());
        else
            HALVOREN_LOG(d->m_logger, LogLevels::Error,
                         tr("Impossible de charger le noeud %1 qui n'est pas de type: ImportFileNode")
                             .arg(it.value() ? it.value()->getName() : QString()));
    }
    if (!loadPending && !d->m_nodesToLoad.isEmpty())
        QMetaObject::invokeMethod(this, &ImportDataController::loadSelectedNodes, Qt::QueuedConnection);
}

void ImportDataController::loadSelectedNodes()
{
    AcquisitionNodes nodes;
    nodes.swap(d->m_nodesToLoad);
    QMap<QString, AcquisitionNodes> nodesByFile;
    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
        const auto fileNode = it.value().staticCast<ImportFileNode>();
        QList<DataPacket> decoded = fileNode->takeDecodedPackets();
        // A log's text is no sample: handed on, every record would be refused, and counted
        // among the operator's errors. The channel stays shown, told as text by the views.
        if (fileNode->isTextChannel()) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Voie de texte %1 : aucun échantillon à charger").arg(fileNode->getName()));
            continue;
        }
        if (decoded.isEmpty()) {
            nodesByFile[fileNode->getCompleteFileName()].insert(it.key(), it.value());
            continue;
        }
        for (DataPacket& packet : decoded) {
            packet.nodeId = it.key();
            Q_EMIT dataAvailable(packet);
        }
    }
    for (auto it = nodesByFile.constBegin(); it != nodesByFile.constEnd(); ++it)
        loadFile(it.key(), it.value());
}

// One reader for all the nodes when it reads several per pass, otherwise one per node.
void ImportDataController::loadFile(const QString& path, const AcquisitionNodes& nodes)
{
    AcquisitionNodes remaining = nodes;
    while (!remaining.isEmpty()) {
        ImportData* reader = d->m_readerFactory.createReader(path);
        if (!reader) {
            HALVOREN_LOG(d->m_logger, LogLevels::Error,
                         tr("Impossible de lire le fichier %1: aucun reader ne correspond").arg(path));
            return;
        }
        if (reader->setNodesToRead(remaining)) {
            remaining.clear();
        } else {
            const NodeIdentifier id = remaining.firstKey();
            reader->setCompleteName(d->m_dataManager->getCompleteName(id));
            reader->setNodeIdentifier(id);
            remaining.remove(id);
        }
        reader->initialize(QFileInfo(path));
        connect(reader, &ImportData::dataProduced, this, &ImportDataController::dataAvailable);
        startReader(reader, &ImportData::read);
    }
}

void ImportDataController::startReader(ImportData* reader, void (ImportData::*slot)())
{
    auto* thread = new QThread(this);
    reader->moveToThread(thread);
    connect(thread, &QThread::started, reader, slot);
    // Both in the reader's thread: this thread's event loop runs no more once the program
    // quits, and a deferred deletion is dropped once no application is left, as when this
    // controller goes with the application's children.
    connect(reader, &ImportData::fileAtEnd, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, reader, [reader]() { delete reader; }, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}
