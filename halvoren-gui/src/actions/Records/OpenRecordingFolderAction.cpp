#include "OpenRecordingFolderAction.h"

#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"

#include "Recording/RecordingController.h"
#include "log/LoggerFactory.h"

#include <QFileInfo>
#include <QUrl>

using namespace Halvoren::Core::Log;

class OpenRecordingFolderActionPrivate
{
public:
    RecordingController* m_recordingController = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("OpenRecordingFolderAction"));
};

OpenRecordingFolderAction::OpenRecordingFolderAction(QObject* parent)
    : QAction(parent)
    , d(new OpenRecordingFolderActionPrivate)
{
    setText(tr("Ouvrir le répertoire de l'enregistrement des données"));
    setIcon(QIcon(QStringLiteral(":/icones/folder_explore.png")));
    connect(this, &QAction::triggered, this, &OpenRecordingFolderAction::onActionTriggered);
}

OpenRecordingFolderAction::~OpenRecordingFolderAction() = default;

void OpenRecordingFolderAction::setRecordingController(RecordingController* controller)
{
    d->m_recordingController = controller;
}

void OpenRecordingFolderAction::onActionTriggered()
{
    if (!d->m_recordingController) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'utiliser les paramètre de sauvegarde car le controller d'enregistrement des données vaut null"));
        return;
    }
    const QFileInfo folder(d->m_recordingController->getFolder());
    if (!folder.exists()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Initialisation: Impossible d'ouvrir le répertoire %1 car il n'est pas valide").arg(folder.absoluteFilePath()));
        return;
    }
    if (!Prompter::instance().openUrl(QUrl::fromLocalFile(folder.canonicalFilePath())))
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Initialisation: Impossible d'ouvrir le répertoire %1").arg(folder.absoluteFilePath()));
}
