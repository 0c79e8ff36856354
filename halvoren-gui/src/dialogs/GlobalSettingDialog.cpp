#include "GlobalSettingDialog.h"
#include "ui_GlobalSettingDialog.h"

#include "IPrompter.h"
#include "Prompter.h"

#include "log/LoggerFactory.h"
#include "settings/GlobalSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

class GlobalSettingDialogPrivate
{
public:
    Ui_GlobalSettingDialog m_ui;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("GlobalSettingDialog"));
    QString m_programFolder = QCoreApplication::applicationDirPath();

    QString absolute(const QString& path) const { return QDir(m_programFolder).absoluteFilePath(path); }
    QString installationFolder(const QString& name) const
    {
        return QDir::cleanPath(m_programFolder + QStringLiteral("/../") + name);
    }

    bool createFolder(const QString& folder) const
    {
        if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
            return true;
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     GlobalSettingDialog::tr("Impossible de créer le répertoire %1").arg(folder));
        return false;
    }

    bool prepareUserFolder(const QString& path) const
    {
        const QString target = absolute(path);
        if (!createFolder(target))
            return false;
        const QString source = installationFolder(QStringLiteral("config"));
        bool copied = true;
        for (const QString& name : {QStringLiteral("halvoren.properties"),
                                    QStringLiteral("healthStateValidator.properties")}) {
            copied = copyRecursively(resolvedSource(source + QLatin1Char('/') + name), target + QLatin1Char('/') + name,
                                     m_logger)
                && copied;
        }
        return copied;
    }

    bool prepareModelsFolder(const QString& path) const
    {
        const QString target = absolute(path);
        const QString source = resolvedSource(installationFolder(QStringLiteral("models")) + QStringLiteral("/pattern"));
        const QString targetPattern = target + QStringLiteral("/pattern");
        if (isInside(targetPattern, source)) {
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         GlobalSettingDialog::tr("Le répertoire des fichiers modèles %1 est dans le répertoire copié %2")
                             .arg(target, source));
            return false;
        }
        return createFolder(target) && copyRecursively(source, targetPattern, m_logger);
    }

    void browse(QLineEdit* field, const QString& caption, QWidget* parent) const
    {
        const QString folder = Prompter::instance().existingFolder(parent, caption, field->text());
        if (!folder.isEmpty())
            field->setText(folder);
    }
};

GlobalSettingDialog::GlobalSettingDialog(QWidget* parent)
    : QDialog(parent)
    , d(new GlobalSettingDialogPrivate)
{
    d->m_ui.setupUi(this);
    d->m_ui.labelError->hide();

    const QString documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation)
                                  .value(0, QDir::homePath());
    const GlobalSettings settings;
    d->m_ui.importUserPathLineEdit->setText(settings.isUserSettingsPathSet()
                                                ? settings.getUserSettingsPath()
                                                : documents + QStringLiteral("/Halvoren/config"));
    d->m_ui.importSavePathLineEdit->setText(settings.isSaveSettingsPathSet()
                                                ? settings.getSaveSettingsPath()
                                                : documents + QStringLiteral("/Halvoren/save"));
    d->m_ui.importModelsPathLineEdit->setText(settings.isModelsSettingsPathSet()
                                                  ? settings.getModelsSettingsPath()
                                                  : documents + QStringLiteral("/Halvoren/models"));

    connect(d->m_ui.importUserPathToolButton, &QToolButton::clicked, this, &GlobalSettingDialog::onImportUserPathClicked);
    connect(d->m_ui.importSavePathToolButton, &QToolButton::clicked, this, &GlobalSettingDialog::onImportSavePathClicked);
    connect(d->m_ui.importModelsPathToolButton, &QToolButton::clicked, this,
            &GlobalSettingDialog::onImportModelsPathClicked);
}

GlobalSettingDialog::~GlobalSettingDialog() = default;

void GlobalSettingDialog::setProgramFolder(const QString& folder)
{
    d->m_programFolder = folder;
}

void GlobalSettingDialog::accept()
{
    const QString userPath = d->m_ui.importUserPathLineEdit->text();
    const QString savePath = d->m_ui.importSavePathLineEdit->text();
    const QString modelsPath = d->m_ui.importModelsPathLineEdit->text();

    QStringList errors;
    if (!userPath.isEmpty() && !d->prepareUserFolder(userPath))
        errors << tr("Erreur lors de la copie de la configuration");
    if (!savePath.isEmpty() && !d->createFolder(d->absolute(savePath)))
        errors << tr("Erreur lors de la création du répertoire des sauvegardes");
    if (!modelsPath.isEmpty() && !d->prepareModelsFolder(modelsPath))
        errors << tr("Erreur lors de la copie des fichiers modèles");

    if (!errors.isEmpty()) {
        // Nothing is stored: the program keeps using folders that are known to be ready.
        d->m_ui.labelError->setText(errors.join(QStringLiteral("\r\n")));
        d->m_ui.labelError->show();
        return;
    }

    GlobalSettings settings;
    settings.setUserSettingsPath(userPath);
    settings.setSaveSettingsPath(savePath);
    // The start-up reads the models folder as stored, from whatever working folder the
    // program starts in: a typed relative path is stored as the folder prepared above.
    settings.setModelsSettingsPath(modelsPath.isEmpty() ? modelsPath : QDir::cleanPath(d->absolute(modelsPath)));
    QDialog::accept();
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
