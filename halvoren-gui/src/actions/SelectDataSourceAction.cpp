#include "SelectDataSourceAction.h"

#include "log/LoggerFactory.h"

using namespace Halvoren::Core::Log;

SelectDataSourceAction::SelectDataSourceAction(QObject* parent)
    : QAction(parent)
{
    setText(tr("Sélectionner la source de données"));
    setIcon(QIcon(QStringLiteral(":/icones/setting.png")));
    connect(this, &QAction::triggered, this, &SelectDataSourceAction::onActionTriggered);
}

void SelectDataSourceAction::onActionTriggered()
{
    // The driver selection and connection configuration dialogs are not part of this build
    // yet; until then a source comes from the recent connections.
    HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("SelectDataSourceAction"));
    HALVOREN_LOG(logger, LogLevels::WarnToast,
                 tr("La sélection d'une nouvelle source de données n'est pas encore disponible : utilisez les sources de données récentes"));
}
