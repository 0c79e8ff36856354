#include "OverrideUnitAndSensitivityAction.h"

#include "log/LoggerFactory.h"

using namespace Halvoren::Core::Log;

OverrideUnitAndSensitivityAction::OverrideUnitAndSensitivityAction(QObject* parent)
    : NodeAction(parent)
{
    setText(tr("Surcharger l'unité et la sensibilité..."));
    connect(this, &QAction::triggered, this, &OverrideUnitAndSensitivityAction::onActionTriggered);
}

void OverrideUnitAndSensitivityAction::onActionTriggered()
{
    // The override dialog is not part of this build yet.
    HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("OverrideUnitAndSensitivityAction"));
    HALVOREN_LOG(logger, LogLevels::WarnToast, tr("La surcharge de l'unité et de la sensibilité n'est pas encore disponible"));
}
