/*
 * Asks the operator for a signal file and hands its path to the import controller. The click only
 * opens the file prompt; its callback calls open, which drops an empty path and checks the
 * controller before loading.
 */
#include "OpenFileAction.h"

#include "actions/ActionDialogParent.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"

#include "io/ImportDataController.h"
#include "log/LoggerFactory.h"

#include <QPointer>

using namespace Halvoren::Core::Log;

class OpenFileActionPrivate
{
public:
    ImportDataController* m_importDataController = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("OpenFileAction"));
};

OpenFileAction::OpenFileAction(QObject* parent)
    : QAction(parent)
    , d(new OpenFileActionPrivate)
{
    setText(tr("Ouvrir un fichier signal..."));
    setIcon(QIcon(QStringLiteral(":/icones/open.png")));
    connect(this, &QAction::triggered, this, &OpenFileAction::onActionTriggered);
}

OpenFileAction::~OpenFileAction() = default;

void OpenFileAction::setImportDataController(ImportDataController* controller)
{
    // Null is ignored, so the controller set earlier is kept.
    if (controller)
        d->m_importDataController = controller;
}

void OpenFileAction::onActionTriggered()
{
    // "*" rather than "*.*": the day files of an SDS tree have no suffix.
    const QStringList filters{tr("%1 (*)").arg(tr("Tous")),
                              tr("%1 (*.00c *.00a *.00 *.a *.bra)").arg(tr("Zelvo")),
                              tr("%1 (*.seed *.mseed)").arg(tr("mini SEED"))};
    // Reads null once the action is destroyed, so a path chosen after that is not imported.
    const QPointer<OpenFileAction> self(this);
    // The file dialog takes its filters as one string parted by ";;", with the entry for all files
    // first.
    Prompter::instance().openFileName(ActionDialogParent::of(this), tr("Ouvrir un fichier signal..."), QString(),
                                      filters.join(QStringLiteral(";;")), [self](const QString& path) {
                                          if (self)
                                              self->open(path);
                                      });
}

void OpenFileAction::open(const QString& path)
{
    // An empty path means no file was chosen and ends without a message, unlike a missing
    // controller, which is logged with the path.
    if (path.isEmpty())
        return;
    if (!d->m_importDataController) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'ouvrir le fichier %1 car le controller d'import vaut null").arg(path));
        return;
    }
    d->m_importDataController->loadNodes(path);
}
