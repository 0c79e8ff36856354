#include "io/ImportDataController.h"

#include "IDataManager.h"
#include "io/ImportFileNode.h"
#include "io/ReaderFactory.h"
#include "io/mseed/ImportMSeedData.h"
#include "io/packet/ImportPacketFileData.h"
#include "io/zelvo/ImportZelvoData.h"
#include "log/LoggerFactory.h"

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
};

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
    connect(this, SIGNAL(dataAvailable(DataPacket)), manager, SLOT(onDataAvailable(DataPacket)));
}

void ImportDataController::loadNodes(const QString& path)
{
    ImportData* reader = d->m_readerFactory.createReader(path);
    if (!reader) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de lire le fichier %1: aucun reader ne correspond").arg(path));
        return;
    }

    auto* thread = new QThread(this);
    reader->initialize(QFileInfo(path));
    const DataSourceNode root = reader->getNode();
    reader->moveToThread(thread);

    connect(thread, SIGNAL(started()), reader, SLOT(readInfo()));
    connect(reader, SIGNAL(fileAtEnd()), thread, SLOT(quit()));
    connect(thread, SIGNAL(finished()), reader, SLOT(deleteLater()));
    connect(thread, SIGNAL(finished()), thread, SLOT(deleteLater()));
    // The root joins the imported files only once its reader has built the whole tree, so the
    // data manager never walks a tree still under construction in the reader's thread.
    connect(reader, &ImportData::newNodeDetected, this, [this, root]() {
        d->m_importDataNodes.append(root);
        if (d->m_dataManager)
            QMetaObject::invokeMethod(d->m_dataManager, "onImportAvailableNodesChanged");
    });
    thread->start(QThread::InheritPriority);
}

QList<QSharedPointer<IDataSourceNode> > ImportDataController::getImportDataNodes()
{
    return d->m_importDataNodes;
}

void ImportDataController::updateAcquisition()
{
    if (!d->m_dataManager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de mettre de créer les données sélectionné: le manager de donnée vaut null"));
        return;
    }

    AcquisitionNodes selected =
        d->m_dataManager->getImportAcquiredNodes(IDataSourceNode::NodeFeatures(IDataSourceNode::DATA | IDataSourceNode::HEALTHSTATE));
    for (auto it = d->m_nodeIdsToNodes.begin(); it != d->m_nodeIdsToNodes.end();) {
        if (selected.remove(it.key()) > 0)
            ++it;
        else
            it = d->m_nodeIdsToNodes.erase(it);
    }

    // What is left was selected since the last call.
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

void ImportDataController::loadFile(const QString& path, NodeIdentifier id)
{
    ImportData* reader = d->m_readerFactory.createReader(path);
    if (!reader) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de lire le fichier %1: aucun reader ne correspond").arg(path));
        return;
    }
    reader->setCompleteName(d->m_dataManager->getCompleteName(id));
    reader->setNodeIdentifier(id);

    auto* thread = new QThread(this);
    reader->initialize(QFileInfo(path));
    reader->moveToThread(thread);

    connect(thread, SIGNAL(started()), reader, SLOT(read()));
    connect(reader, SIGNAL(fileAtEnd()), thread, SLOT(quit()));
    connect(thread, SIGNAL(finished()), reader, SLOT(deleteLater()));
    connect(thread, SIGNAL(finished()), thread, SLOT(deleteLater()));
    connect(reader, SIGNAL(dataProduced(DataPacket)), this, SIGNAL(dataAvailable(DataPacket)));
    thread->start(QThread::InheritPriority);
}
