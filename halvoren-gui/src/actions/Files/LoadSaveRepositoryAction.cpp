/*
 * Passes a click on to the save controller, which loads the save nodes again. The controller has
 * to be set before the first click; until then a click only logs an error.
 */
#include "LoadSaveRepositoryAction.h"

#include "io/SaveDataController.h"
#include "log/LoggerFactory.h"

using namespace Halvoren::Core::Log;

class LoadSaveRepositoryActionPrivate
{
public:
    SaveDataController* m_saveDataController = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("LoadSaveRepositoryAction"));
};

LoadSaveRepositoryAction::LoadSaveRepositoryAction(QObject* parent)
    : QAction(parent)
    , d(new LoadSaveRepositoryActionPrivate)
{
    setText(tr("Recharger le répertoire de sauvegarde"));
    setIcon(QIcon(QStringLiteral(":/icones/refresh.png")));
    connect(this, &QAction::triggered, this, &LoadSaveRepositoryAction::onActionTriggered);
}

LoadSaveRepositoryAction::~LoadSaveRepositoryAction() = default;

void LoadSaveRepositoryAction::setSaveDataController(SaveDataController* controller)
{
    // Null is ignored, so a controller once set stays in use and cannot be withdrawn by a later
    // call.
    if (controller)
        d->m_saveDataController = controller;
}

void LoadSaveRepositoryAction::onActionTriggered()
{
    if (!d->m_saveDataController) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de recharger le répertoire de sauvegarde car le controller de sauvegarde vaut null"));
        return;
    }
    // Nothing comes back to this command: the outcome of the loading is neither awaited nor
    // reported here.
    d->m_saveDataController->loadSaveNodes();
}
