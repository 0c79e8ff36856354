/*
 * Opens the controller's recording folder through the prompter. The path is read at each trigger,
 * so a folder configured since the last one is followed. A missing default folder is created
 * first, whereas a missing folder chosen by the operator is reported as an error. Each failure is
 * logged and ends the command.
 */
#include "OpenRecordingFolderAction.h"

#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"

#include "Recording/RecordingController.h"
#include "log/LoggerFactory.h"
#include "settings/HalvorenSettings.h"

#include <QDir>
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
    const QString path = d->m_recordingController->getFolder();
    // On a fresh home the default folder waits for the first recording: the operator who asks
    // to see it gets it made, empty, rather than an error.
    if (HalvorenSettings::isDefaultRecordingFolder(path) && !QFileInfo::exists(path)) {
        // mkpath() also creates the missing parent folders.
        if (!QDir().mkpath(path)) {
            HALVOREN_LOG(d->m_logger, LogLevels::Error,
                         tr("Impossible de créer le répertoire d'enregistrement %1").arg(QDir::toNativeSeparators(path)));
            return;
        }
        HALVOREN_LOG(d->m_logger, LogLevels::Info,
                     tr("Répertoire d'enregistrement créé : %1").arg(QDir::toNativeSeparators(path)));
    }
    // Built after the creation step so that it describes the folder just made.
    const QFileInfo folder(path);
    // False for a path that doesn't exist as well as for one that names a plain file.
    if (!folder.isDir()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Initialisation: Impossible d'ouvrir le répertoire %1 car il n'est pas valide").arg(folder.absoluteFilePath()));
        return;
    }
    // canonicalFilePath() resolves symbolic links but returns an empty string for a missing path,
    // so it is used only after the check above; the messages use the absolute path, which needs no
    // existing folder.
    if (!Prompter::instance().openUrl(QUrl::fromLocalFile(folder.canonicalFilePath())))
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Initialisation: Impossible d'ouvrir le répertoire %1").arg(folder.absoluteFilePath()));
}
