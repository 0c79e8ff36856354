#include "GlobalSettingDialog.h"
#include "ui_GlobalSettingDialog.h"

#include "IPrompter.h"
#include "Prompter.h"
#include "application/StartupPaths.h"

#include "io/ReplacingFileWriter.h"
#include "io/WriteFailureCause.h"
#include "log/LoggerFactory.h"
#include "settings/GlobalSettings.h"
#include "utils/qt/OffWindowWork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

#include <cerrno>
#include <initializer_list>
#include <memory>

using namespace Halvoren::Core::Log;

namespace {

// Copies a file or a folder tree, leaving every existing target file untouched; the copies
// are writable by their owner. Symbolic
// links are never followed (a link to a parent folder would copy forever) and entries that
// are neither files nor folders (pipes, sockets, devices) are never opened: both are skipped
// with a warning.
bool copyRecursively(const QString& source, const QString& target, const HalvorenLogger& logger)
{
    const QFileInfo sourceInfo(source);
    if (sourceInfo.isSymLink() || (sourceInfo.exists() && !sourceInfo.isDir() && !sourceInfo.isFile())) {
        HALVOREN_LOG(logger, LogLevels::Warn,
                     GlobalSettingDialog::tr("Copie ignorée (lien symbolique ou fichier spécial) : %1").arg(source));
        return true;
    }

    if (sourceInfo.isDir()) {
        if (!QFileInfo(target).isDir() && !QDir().mkdir(target)) {
            HALVOREN_LOG(logger, LogLevels::Error,
                         GlobalSettingDialog::tr("Impossible de créer le répertoire %1").arg(target));
            return false;
        }
        const QStringList entries = QDir(source).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : entries) {
            if (!copyRecursively(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name, logger))
                return false;
        }
        return true;
    }

    if (QFileInfo::exists(target))
        return true;
    QFile file(source);
    if (!file.copy(target)) {
        HALVOREN_LOG(logger, LogLevels::Error,
                     GlobalSettingDialog::tr("Impossible de copier %1 vers %2 : %3").arg(source, target, file.errorString()));
        return false;
    }
    // The copy is the user's own, changed by the program later, even when the installed
    // defaults are read-only.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// The installed defaults may themselves be links (to a shared data folder): those are followed,
// only the entries inside a copied tree are not.
QString resolvedSource(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// Whether path lies inside folder (or is folder): copying a tree into itself never ends.
bool isInside(const QString& path, const QString& folder)
{
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).canonicalFilePath());
    return !cleanFolder.isEmpty()
        && (cleanPath == cleanFolder || cleanPath.startsWith(cleanFolder + QLatin1Char('/')));
}

} // namespace

// The folders stored in the per-user file, as the dialog's read found them.
struct StoredGlobalFolders
{
    bool userSet = false;
    bool saveSet = false;
    bool modelsSet = false;
    QString user;
    QString save;
    QString models;
    QString file;
};

class GlobalSettingDialogPrivate
{
public:
    Ui_GlobalSettingDialog m_ui;
    // The read of the stored folders, off the window's thread: the per-user file may lie on a
    // slow network home. It outlives a dialog closed meanwhile.
    QPointer<OffWindowWork> m_reading;
    // The acceptance's preparing and storing, waited for by the dialog and the program's quit.
    OffWindowWork* m_storingWork = nullptr;
    bool m_storing = false;
    // The per-user file, as the read found it: named to the operator while it is written.
    QString m_settingsFile;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("GlobalSettingDialog"));
    QString m_programFolder = QCoreApplication::applicationDirPath();

    // Every folder typed relative is taken from the program's folder, prepared there and
    // stored so: the next start finds it whatever its working folder.
    QString absolute(const QString& path) const
    {
        return QDir::cleanPath(QDir(m_programFolder).absoluteFilePath(path));
    }
    QString installationFolder(const QString& name) const
    {
        return QDir::cleanPath(m_programFolder + QStringLiteral("/../") + name);
    }

    // Why the folder neither exists nor can be made, in the program's language; empty when it
    // can: its nearest existing ancestor is a folder the user may write into. Checked for
    // every field before anything is written.
    static QString folderRefusal(const QString& folder)
    {
        QFileInfo info(folder);
        if (info.exists())
            return info.isDir() ? QString() : WriteFailureCause::reason(ENOTDIR);
        QString ancestor = folder;
        do {
            const QString parent = QFileInfo(ancestor).absolutePath();
            if (parent == ancestor)
                return WriteFailureCause::reason(ENOENT);
            ancestor = parent;
            info = QFileInfo(ancestor);
        } while (!info.exists());
        if (!info.isDir())
            return WriteFailureCause::reason(ENOTDIR);
        return info.isWritable() ? QString() : WriteFailureCause::reason(EACCES);
    }

    // The files the user settings folder starts from: those in use now, so that moving the
    // folder keeps the recent connections, the recording choices and the user's rules; the
    // shipped defaults when the user has none.
    QList<QPair<QString, QString>> userFilesToCopy(const QString& target) const
    {
        const StartupPaths paths(m_programFolder);
        const GlobalSettings current;
        const QString inUse = paths.userSettingsFile(current);
        const QString settings = QFileInfo(inUse).isFile()
            ? inUse
            : installationFolder(QStringLiteral("config")) + QStringLiteral("/halvoren.properties");
        return {{resolvedSource(settings), target + QStringLiteral("/halvoren.properties")},
                {resolvedSource(paths.healthStateRulesFile(current)),
                 target + QStringLiteral("/healthStateValidator.properties")}};
    }

    // Why the user settings cannot go into `target`, in the program's language; empty when
    // they can. An existing folder must take new files, as every save of the settings makes
    // its working files beside them: a folder the account cannot write is refused now, with
    // the system's cause, not found out at every later save.
    QString userFolderRefusal(const QString& target) const
    {
        const QString refusal = folderRefusal(target);
        if (!refusal.isEmpty())
            return refusal;
        for (const auto& copy : userFilesToCopy(target)) {
            if (!QFileInfo(copy.second).isFile() && !QFileInfo(copy.first).isFile())
                return QStringLiteral("%1 : %2").arg(QDir::toNativeSeparators(QDir::cleanPath(copy.first)),
                                                     WriteFailureCause::reason(ENOENT));
        }
        if (!QFileInfo(target).isDir())
            return QString();
        return ReplacingFileWriter::probe(target + QStringLiteral("/.halvoren-folder-check"), 1);
    }

    QString patternSource() const
    {
        return resolvedSource(installationFolder(QStringLiteral("models")) + QStringLiteral("/pattern"));
    }

    bool canPrepareModelsFolder(const QString& target) const
    {
        const QString targetPattern = target + QStringLiteral("/pattern");
        if (isInside(targetPattern, patternSource())) {
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         GlobalSettingDialog::tr("Le répertoire des fichiers modèles %1 est dans le répertoire copié %2")
                             .arg(target, patternSource()));
            return false;
        }
        const QFileInfo pattern(targetPattern);
        if (pattern.exists() ? !pattern.isDir() : !QFileInfo(patternSource()).isDir())
            return false;
        return folderRefusal(target).isEmpty();
    }

    bool createFolder(const QString& folder) const
    {
        if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
            return true;
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     GlobalSettingDialog::tr("Impossible de créer le répertoire %1").arg(folder));
        return false;
    }

    bool prepareUserFolder(const QString& target) const
    {
        // Read before the folder is made: the target may be the folder in use.
        const QList<QPair<QString, QString>> copies = userFilesToCopy(target);
        if (!createFolder(target))
            return false;
        bool copied = true;
        for (const auto& copy : copies)
            copied = copyRecursively(copy.first, copy.second, m_logger) && copied;
        return copied;
    }

    bool prepareModelsFolder(const QString& target) const
    {
        return createFolder(target) && copyRecursively(patternSource(), target + QStringLiteral("/pattern"), m_logger);
    }

    // Checks every field, then prepares the folders and stores their paths; the errors, in
    // order, empty when the choice is stored. Nothing is written for a refused field.
    QStringList prepareAndStore(const QString& userFolder, const QString& saveFolder,
                                const QString& modelsFolder) const
    {
        const auto userError = [&userFolder](const QString& cause) {
            return GlobalSettingDialog::tr("Erreur lors de la copie de la configuration dans %1 : %2")
                .arg(QDir::toNativeSeparators(userFolder), cause);
        };
        const QString saveError = GlobalSettingDialog::tr("Erreur lors de la création du répertoire des sauvegardes");
        const QString modelsError = GlobalSettingDialog::tr("Erreur lors de la copie des fichiers modèles");

        QStringList errors;
        const QString userRefusal = userFolder.isEmpty() ? QString() : userFolderRefusal(userFolder);
        if (!userRefusal.isEmpty())
            errors << userError(userRefusal);
        if (!saveFolder.isEmpty() && !folderRefusal(saveFolder).isEmpty())
            errors << saveError;
        if (modelsFolder.isEmpty())
            errors << GlobalSettingDialog::tr("Le répertoire des fichiers modèles doit être renseigné");
        else if (!canPrepareModelsFolder(modelsFolder))
            errors << modelsError;

        if (errors.isEmpty()) {
            // The copy's own cause is in the log, where copyRecursively told it.
            if (!userFolder.isEmpty() && !prepareUserFolder(userFolder))
                errors << userError(GlobalSettingDialog::tr("voir le journal"));
            if (!saveFolder.isEmpty() && !createFolder(saveFolder))
                errors << saveError;
            if (!prepareModelsFolder(modelsFolder))
                errors << modelsError;
        }
        // Nothing is stored then: the program keeps using folders that are known to be ready.
        if (!errors.isEmpty())
            return errors;

        GlobalSettings settings;
        settings.setUserSettingsPath(userFolder);
        settings.setSaveSettingsPath(saveFolder);
        settings.setModelsSettingsPath(modelsFolder);
        // A choice that would not come back at the next start is told now, the dialog kept open.
        QString cause;
        if (!settings.flush(&cause))
            errors << GlobalSettingDialog::tr("Les préférences globales n'ont pas pu être enregistrées (%1)").arg(cause);
        return errors;
    }

    void browse(QLineEdit* field, const QString& caption, QWidget* parent) const
    {
        // The chooser goes with the dialog, and its field with it.
        Prompter::instance().existingFolder(parent, caption, field->text(), [field](const QString& folder) {
            if (!folder.isEmpty())
                field->setText(folder);
        });
    }
};

GlobalSettingDialog::GlobalSettingDialog(QWidget* parent)
    : QDialog(parent)
    , d(new GlobalSettingDialogPrivate)
{
    d->m_ui.setupUi(this);
    d->m_ui.labelError->hide();

    connect(d->m_ui.importUserPathToolButton, &QToolButton::clicked, this, &GlobalSettingDialog::onImportUserPathClicked);
    connect(d->m_ui.importSavePathToolButton, &QToolButton::clicked, this, &GlobalSettingDialog::onImportSavePathClicked);
    connect(d->m_ui.importModelsPathToolButton, &QToolButton::clicked, this,
            &GlobalSettingDialog::onImportModelsPathClicked);

    d->m_storingWork = new OffWindowWork(this);
    // Nothing to edit or accept until the stored folders are shown.
    setFieldsEnabled(false);
    const auto stored = std::make_shared<StoredGlobalFolders>();
    const QPointer<GlobalSettingDialog> dialog(this);
    OffWindowWork* reading = new OffWindowWork(this);
    d->m_reading = reading;
    reading->start(
        [stored] {
            const GlobalSettings settings;
            stored->userSet = settings.isUserSettingsPathSet();
            stored->saveSet = settings.isSaveSettingsPathSet();
            stored->modelsSet = settings.isModelsSettingsPathSet();
            stored->user = settings.getUserSettingsPath();
            stored->save = settings.getSaveSettingsPath();
            stored->models = settings.getModelsSettingsPath();
            stored->file = QDir::toNativeSeparators(settings.fileName());
        },
        [dialog, reading, stored] {
            reading->deleteLater();
            if (dialog)
                dialog->showStored(*stored);
        });
}

GlobalSettingDialog::~GlobalSettingDialog()
{
    // Its work reads this dialog's own settings: it ends first.
    delete d->m_storingWork;
    // A read still under way ends on its own: closing the dialog does not wait for the disk.
    if (d->m_reading && d->m_reading->isUnderWay())
        d->m_reading->setParent(QCoreApplication::instance());
}

void GlobalSettingDialog::setFieldsEnabled(bool enabled)
{
    for (QWidget* field : std::initializer_list<QWidget*>{
             d->m_ui.importUserPathLineEdit, d->m_ui.importUserPathToolButton, d->m_ui.importSavePathLineEdit,
             d->m_ui.importSavePathToolButton, d->m_ui.importModelsPathLineEdit, d->m_ui.importModelsPathToolButton,
             d->m_ui.buttonBox->button(QDialogButtonBox::Ok)})
        field->setEnabled(enabled);
}

void GlobalSettingDialog::showStored(const StoredGlobalFolders& stored)
{
    const QString documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation)
                                  .value(0, QDir::homePath());
    d->m_ui.importUserPathLineEdit->setText(stored.userSet ? stored.user : documents + QStringLiteral("/Halvoren/config"));
    d->m_ui.importSavePathLineEdit->setText(stored.saveSet ? stored.save : documents + QStringLiteral("/Halvoren/save"));
    d->m_ui.importModelsPathLineEdit->setText(stored.modelsSet ? stored.models
                                                               : documents + QStringLiteral("/Halvoren/models"));
    d->m_settingsFile = stored.file;
    d->m_ui.labelWork->hide();
    setFieldsEnabled(true);
}

void GlobalSettingDialog::setProgramFolder(const QString& folder)
{
    d->m_programFolder = folder;
}

void GlobalSettingDialog::accept()
{
    if (d->m_storing)
        return;
    const auto folderOf = [this](const QLineEdit* field) {
        return field->text().isEmpty() ? QString() : d->absolute(field->text());
    };
    const QString userFolder = folderOf(d->m_ui.importUserPathLineEdit);
    const QString saveFolder = folderOf(d->m_ui.importSavePathLineEdit);
    const QString modelsFolder = folderOf(d->m_ui.importModelsPathLineEdit);
    // The folders and the per-user file may lie on a slow network home: prepared and stored
    // off the window's thread, the dialog saying so and waiting for the end.
    const auto errors = std::make_shared<QStringList>();
    const GlobalSettingDialogPrivate* const prepared = d.data();
    d->m_storing = true;
    setFieldsEnabled(false);
    d->m_ui.labelWork->setText(tr("Préparation des répertoires et enregistrement des préférences globales en cours…"));
    d->m_ui.labelWork->show();
    d->m_storingWork->start(
        [prepared, userFolder, saveFolder, modelsFolder, errors] {
            *errors = prepared->prepareAndStore(userFolder, saveFolder, modelsFolder);
        },
        [this, errors] {
            d->m_storing = false;
            d->m_ui.labelWork->hide();
            setFieldsEnabled(true);
            if (errors->isEmpty()) {
                QDialog::accept();
                return;
            }
            d->m_ui.labelError->setText(errors->join(QStringLiteral("\r\n")));
            d->m_ui.labelError->show();
        },
        d->m_settingsFile);
}

void GlobalSettingDialog::reject()
{
    // What is being stored is let end: the dialog tells how it went.
    if (!d->m_storing)
        QDialog::reject();
}

void GlobalSettingDialog::onImportUserPathClicked()
{
    d->browse(d->m_ui.importUserPathLineEdit, tr("Import du répertoire de la configuration utilisateur"), this);
}

void GlobalSettingDialog::onImportSavePathClicked()
{
    d->browse(d->m_ui.importSavePathLineEdit, tr("Import du répertoire de sauvegarde des validations"), this);
}

void GlobalSettingDialog::onImportModelsPathClicked()
{
    d->browse(d->m_ui.importModelsPathLineEdit, tr("Import du répertoire des fichiers de modèles"), this);
}
