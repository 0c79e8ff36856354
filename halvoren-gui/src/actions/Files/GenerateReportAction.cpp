/*
 * Has a report of chosen saved validations written by the validation manager and opens it once
 * written. A click passes several checks, then the selection dialog, and writeReport goes on with
 * the file name and the replace question before the manager is called. The manager answers through
 * reportGenerated, which onReportGenerated matches against the list of paths asked for here. Since
 * each question is answered through a callback, the action and its manager are checked again
 * before they are used.
 */
#include "GenerateReportAction.h"

#include "actions/ActionDialogParent.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "validation/ValidationSelectionDialog.h"

#include "ValidationTreeWidgetItem.h"
#include "io/ReplaceQuestion.h"
#include "log/LoggerFactory.h"
#include "validation/ValidationManager.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

using namespace Halvoren::Core::Log;

class GenerateReportActionPrivate
{
public:
    ValidationManager* m_manager = nullptr;
    // The reports this command asked for and not yet written, opened once they are.
    QStringList m_reportsUnderWay;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("GenerateReportAction"));
};

GenerateReportAction::GenerateReportAction(QObject* parent)
    : QAction(parent)
    , d(new GenerateReportActionPrivate)
{
    setText(tr("Générer un rapport"));
    setIcon(QIcon(QStringLiteral(":/icones/report.png")));
    connect(this, &QAction::triggered, this, &GenerateReportAction::onActionTriggered);
}

GenerateReportAction::~GenerateReportAction() = default;

void GenerateReportAction::setValidationManager(ValidationManager* manager)
{
    // Null until set; a click or a direct call of writeReport without it logs an error and asks
    // nothing.
    d->m_manager = manager;
    if (manager)
        connect(manager, &ValidationManager::reportGenerated, this, &GenerateReportAction::onReportGenerated);
}

void GenerateReportAction::onActionTriggered()
{
    if (!d->m_manager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de générer un rapport car le manager des validation vaut null"));
        return;
    }
    // The panel's button is off meanwhile; the menu's command says why it does nothing.
    if (d->m_manager->isSaveOrReportUnderWay()) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("Une validation est en cours d'enregistrement ou un rapport en cours d'écriture : le rapport "
                        "pourra être demandé à sa fin"));
        return;
    }
    // A validation just saved, or saved or removed by another program, is listed once the
    // save folder is read again.
    if (d->m_manager->isListingUnderWay()) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("La liste des validations enregistrées est en cours de lecture : le rapport pourra être "
                        "demandé à sa fin"));
        return;
    }
    // An empty list with a grey "Exporter" would leave the operator guessing.
    if (d->m_manager->getSaveAvailableNodesItemsRoot().isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("Aucune validation enregistrée dans le dossier de sauvegarde %1 : il n'y a pas de rapport à "
                        "générer")
                         .arg(QDir::toNativeSeparators(d->m_manager->getSaveDirectoryPath())));
        return;
    }
    auto* dialog = new ValidationSelectionDialog;
    dialog->setTopLevelItems(d->m_manager->getSaveAvailableNodesItemsRoot());
    dialog->initialize();
    // The callback holds a guarded pointer, so an answer that comes after the action is destroyed
    // is dropped.
    const QPointer<GenerateReportAction> self(this);
    Prompter::instance().open(dialog, [self, dialog](int result) {
        // The checked items belong to the dialog's tree: read while it lives.
        if (self && result == QDialog::Accepted)
            self->writeReport(dialog->getCheckedValidation());
    });
}

void GenerateReportAction::writeReport(const QList<ValidationTreeWidgetItem*>& validations)
{
    // Checked here as well, since this method is public and can be reached without passing through
    // the click's checks.
    if (!d->m_manager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de générer un rapport car le manager des validation vaut null"));
        return;
    }
    // Taken before the file name is asked for: the tree items may be gone with their dialog by the
    // time of the answer, while the shared pointers captured below keep the nodes alive through
    // both questions.
    const QList<QSharedPointer<ImportFileNode>> saved = d->m_manager->savedValidationsOf(validations);
    const QPointer<GenerateReportAction> self(this);
    Prompter::instance().saveFileName(
        ActionDialogParent::of(this), tr("Génération du rapport"), d->m_manager->getGenerateReportDirectoryPath(),
        tr("Fichier RTF (*.rtf)"), [self, saved](const QString& path, const QString&) {
            if (!self || !self->d->m_manager)
                return;
            if (path.isEmpty()) {
                // Without a file name the request ends here: no replace question, no stored path
                // and no entry in the list of reports.
                HALVOREN_LOG(self->d->m_logger, LogLevels::Error,
                             tr("Impossible de sauvegarder des validations si il n'y a pas de nom de fichier de "
                                "rapport"));
                return;
            }
            ReplaceQuestion::confirm(
                path, Prompter::replaceQuestion(ActionDialogParent::of(self), tr("Génération du rapport")),
                [self, saved, path](bool go, const AnsweredTarget& answered) {
                    if (!go || !self || !self->d->m_manager)
                        return;
                    // Reached only after a go, so a refused replacement leaves the stored report
                    // path as it was.
                    self->d->m_manager->setGenerateReportDirectoryPath(path);
                    // Listed before the manager is called, so that reportGenerated finds the path
                    // however early it comes. The same path asked for twice is listed twice, one
                    // entry for each expected signal.
                    self->d->m_reportsUnderWay.append(path);
                    self->d->m_manager->generateReport(saved, answered);
                });
        });
}

void GenerateReportAction::onReportGenerated(const QString& path, bool written)
{
    // The manager may signal reports not asked for here; a path not in the list is ignored. The
    // entry goes before the outcome is looked at, so a failed report leaves none behind. With one
    // path listed twice, the first signal removes one entry and the second still finds the other.
    if (!d->m_reportsUnderWay.removeOne(path))
        return;
    // Opening a report that was not written would show an older one as new; the manager has
    // told the operator why.
    if (written && !Prompter::instance().openUrl(QUrl::fromLocalFile(path)))
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Erreur à l'ouverture du rapport : %1").arg(path));
}
