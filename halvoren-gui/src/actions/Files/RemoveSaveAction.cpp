#include "RemoveSaveAction.h"

#include "actions/ActionDialogParent.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"

#include "io/SaveDataController.h"
#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QPointer>
#include <QSet>
#include <QTreeWidget>

using namespace Halvoren::Core::Log;

class RemoveSaveActionPrivate
{
public:
    // Each node item without a node below it (a channel) is one saved validation; a selected
    // year, month, day or station stands for every validation under it. The unit, sensitivity
    // and filter lines under a channel are no validations, and neither is one selected alone:
    // the deletion takes node items only.
    static void collectValidations(QTreeWidgetItem* item, QSet<QTreeWidgetItem*>& validations)
    {
        if (!dynamic_cast<SelectionTreeWidgetItem*>(item))
            return;
        bool hasNodeChild = false;
        for (int i = 0; i < item->childCount(); ++i) {
            if (dynamic_cast<SelectionTreeWidgetItem*>(item->child(i))) {
                hasNodeChild = true;
                collectValidations(item->child(i), validations);
            }
        }
        if (!hasNodeChild)
            validations.insert(item);
    }

    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("RemoveSaveAction"));
    SaveDataController* m_saveDataController = nullptr;
    QPointer<QTreeWidget> m_widget;
};

RemoveSaveAction::RemoveSaveAction(QObject* parent)
    : QAction(parent)
    , d(new RemoveSaveActionPrivate)
{
    setText(tr("Supprimer les validations sélectionnées (les fichiers concernés seront définitivement supprimés)"));
    setIcon(QIcon(QStringLiteral(":/icones/supress-validation.png")));
    connect(this, &QAction::triggered, this, &RemoveSaveAction::onActionTriggered);
}

RemoveSaveAction::~RemoveSaveAction() = default;

void RemoveSaveAction::setSaveDataController(SaveDataController* controller)
{
    if (controller)
        d->m_saveDataController = controller;
}

void RemoveSaveAction::setTreeWidget(QTreeWidget* widget)
{
    d->m_widget = widget;
}

void RemoveSaveAction::onActionTriggered()
{
    if (!d->m_widget) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de supprimers des noeuds sélectionnée d'un arbre qui vaut null"));
        return;
    }
    if (!d->m_saveDataController) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de supprimer des validations car le controller de sauvegarde vaut null"));
        return;
    }
    const QList<QTreeWidgetItem*> selectedItems = d->m_widget->selectedItems();
    QSet<QTreeWidgetItem*> validations;
    for (QTreeWidgetItem* item : selectedItems)
        RemoveSaveActionPrivate::collectValidations(item, validations);
    // Ticking a validation shows it; only a selected one is removed, which the operator is told.
    if (validations.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("Aucune validation sélectionnée : sélectionnez d'un clic les validations à supprimer (cocher "
                        "une validation ne fait que l'afficher)"));
        return;
    }

    // The files go for good: one click on a year must not silently take all its validations.
    const QPointer<RemoveSaveAction> self(this);
    Prompter::instance().ask(
        ActionDialogParent::of(this), tr("Suppression des validations"),
        tr("%n validation(s) et leurs fichiers seront définitivement supprimés. Continuer ?", nullptr,
           validations.size()),
        QMessageBox::No, [self, validations](bool yes) {
            if (yes && self)
                self->removeAsked(validations);
        });
}

void RemoveSaveAction::removeAsked(const QSet<QTreeWidgetItem*>& asked)
{
    if (!d->m_widget || !d->m_saveDataController)
        return;
    // The folder read anew while the question showed rebuilds the tree: its items are taken
    // again, and the removal goes on only about the validations the answer was about.
    const QList<QTreeWidgetItem*> selectedItems = d->m_widget->selectedItems();
    QSet<QTreeWidgetItem*> validations;
    for (QTreeWidgetItem* item : selectedItems)
        RemoveSaveActionPrivate::collectValidations(item, validations);
    if (validations != asked) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("La liste des validations a changé pendant la question : aucune validation n'a été "
                        "supprimée, sélectionnez-les de nouveau"));
        return;
    }
    d->m_saveDataController->removeValidation(selectedItems);
}
