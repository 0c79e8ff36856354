#include "CreateFilterAction.h"

#include "log/LoggerFactory.h"

using namespace Halvoren::Core::Log;

CreateFilterAction::CreateFilterAction(QObject* parent)
    : NodeAction(parent)
{
    setText(tr("Filtrer le signal..."));
    connect(this, &QAction::triggered, this, &CreateFilterAction::onActionTriggered);
}

void CreateFilterAction::onActionTriggered()
{
    // The filter dialog is not part of this build yet.
    HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("CreateFilterAction"));
    HALVOREN_LOG(logger, LogLevels::WarnToast, tr("La création d'un filtre n'est pas encore disponible"));
}
