#include "io/SaveDataController.h"

#include "IDataManager.h"
#include "io/ImportFileNode.h"
#include "log/LoggerFactory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace Halvoren::Core::Log;

class SaveDataControllerPrivate
{
public:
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

    IDataManager* m_dataManager = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SaveDataController"));
    QList<DataSourceNode> m_viewDataNodes;
    AcquisitionNodes m_nodeIdsToNodes;
    QList<QString> m_validationOnAcquisition;
    QString m_saveDirectoryPath;
};

SaveDataController::SaveDataController(QObject* parent)
    : QObject(parent)
    , d(new SaveDataControllerPrivate)
{
}

SaveDataController::~SaveDataController() = default;

void SaveDataController::setDataManager(IDataManager* dataManager)
{
    if (!dataManager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible d'utiliser un data Manager qui vaut null"));
        return;
    }
    d->m_dataManager = dataManager;
    connect(this, SIGNAL(dataAvailable(DataPacket)), dataManager, SLOT(onDataAvailable(DataPacket)));
    connect(this, SIGNAL(saveAvailableNodesChanged()), dataManager, SLOT(onSaveAvailableNodesChanged()));
}

void SaveDataController::setSaveDirectoryPath(const QString& saveDirectoryPath)
{
    d->m_saveDirectoryPath = saveDirectoryPath;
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

// The saved-validation reader comes with the validation browser's file format; until it is
// registered no reader can be created.
void SaveDataController::loadFile(const QString& filePath, NodeIdentifier nodeId)
{
    Q_UNUSED(nodeId)
    HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                 tr("Impossible de lire le fichier %1: aucun reader ne correspond").arg(filePath));
}

void SaveDataController::removeValidation(QList<DataSourceNode> nodesToRemove)
{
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
        const QString folder = QFileInfo(filePath).absolutePath();
        QFile::remove(folder + QStringLiteral("/dsp.png"));
        QFile::remove(folder + QStringLiteral("/plot.png"));
        QFile::remove(folder + QStringLiteral("/validation.ini"));
        QFile::remove(filePath);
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
