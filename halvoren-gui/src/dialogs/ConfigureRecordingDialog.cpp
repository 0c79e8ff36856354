/*
 * Fills a form with the recording preferences and hands them back through getters; storing them is
 * left to the caller. Every change of the folder text, typed, browsed or set by code, passes
 * through checkFolder(), which alone decides whether OK is enabled. Values that cannot be used are
 * logged and leave the form as it was.
 */
#include "dialogs/ConfigureRecordingDialog.h"
#include "ui_ConfigureRecordingDialog.h"

#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"

#include "log/LoggerFactory.h"
#include "settings/HalvorenSettings.h"

#include <QFileInfo>
#include <QPushButton>

using namespace Halvoren::Core::Log;

class ConfigureRecordingDialogPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ConfigureRecordingDialog"));
};

ConfigureRecordingDialog::ConfigureRecordingDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::ConfigureRecordingDialog), d(new ConfigureRecordingDialogPrivate)
{
    ui->setupUi(this);
    connect(ui->recordingFolderToolButton, &QToolButton::clicked, this, &ConfigureRecordingDialog::onBrowseRecordingFolder);
    connect(ui->recordingFolderLineEdit, &QLineEdit::textChanged, this, &ConfigureRecordingDialog::checkFolder);
    // Each entry carries its FormatType as item data, which setFormat() and getFormat() rely on,
    // so the order of entries is free. The first one added becomes the current one, the format
    // returned until another is chosen.
    ui->recordingFormatComboBox->clear();
    ui->recordingFormatComboBox->addItem(tr("Fichier Zelvo"), int(ZELVO_SINGLE_FILE));
    ui->recordingFormatComboBox->addItem(tr("Fichier miniSeed"), int(MSEED_SINGLE_FILE));
    ui->recordingFormatComboBox->addItem(tr("Arborescence Zelvo"), int(ZELVO_TREE));
    ui->recordingFormatComboBox->addItem(tr("Arborescence SDS"), int(MSEED_SDS));
    // textChanged has not fired for the text the form starts with, so OK and the red line get
    // their first state here.
    checkFolder();
}

ConfigureRecordingDialog::~ConfigureRecordingDialog()
{
    delete ui;
}

void ConfigureRecordingDialog::setFormat(const FormatType& format)
{
    // findData() gives -1 for a format that has no entry; the current selection then stays.
    const int index = ui->recordingFormatComboBox->findData(int(format));
    if (index < 0) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Initialisation: Impossible de reconnaître %1 comme un format valide").arg(int(format)));
        return;
    }
    ui->recordingFormatComboBox->setCurrentIndex(index);
}

FormatType ConfigureRecordingDialog::getFormat() const
{
    return FormatType(ui->recordingFormatComboBox->currentData().toInt());
}

void ConfigureRecordingDialog::setFolder(const QString& folder)
{
    // The default recording folder is let through even when it does not exist, as in
    // checkFolder().
    if (!QFileInfo::exists(folder) && !HalvorenSettings::isDefaultRecordingFolder(folder)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Initialisation: Impossible de reconnaître le répertoire %1 comme un répertoire valide")
                         .arg(folder));
        return;
    }
    ui->recordingFolderLineEdit->setText(folder);
}

QString ConfigureRecordingDialog::getFolder() const
{
    return ui->recordingFolderLineEdit->text();
}

void ConfigureRecordingDialog::enableHealthStateRecording(const bool& enable)
{
    ui->recordingHealthStateCheckBox->setChecked(enable);
}

bool ConfigureRecordingDialog::isEnableHealthStateRecording() const
{
    return ui->recordingHealthStateCheckBox->isChecked();
}

void ConfigureRecordingDialog::onBrowseRecordingFolder()
{
    Prompter::instance().existingFolder(
        this, tr("Sélectionner un dossier d'enregistrement des données"), ui->recordingFolderLineEdit->text(),
        [this](const QString& chosen) { onRecordingFolderChosen(chosen); });
}

void ConfigureRecordingDialog::onRecordingFolderChosen(const QString& chosen)
{
    // An empty path means that no folder was chosen: the field keeps its text and nothing is
    // logged.
    if (chosen.isEmpty())
        return;
    const QFileInfo folder(chosen);
    if (!folder.exists()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Action Utilisateur: Le répertoire sélectionné n'existe pas: %1").arg(chosen));
        return;
    }
    // The canonical path has links and ".." resolved, so "/data/x/../rec" becomes "/data/rec" when
    // no links are involved. It would be empty for a missing folder, hence the existence test
    // first.
    ui->recordingFolderLineEdit->setText(folder.canonicalFilePath());
}

void ConfigureRecordingDialog::checkFolder()
{
    // Text made only of spaces counts as no folder, but trimming serves that test alone:
    // getFolder() returns the text exactly as typed.
    const QString folder = getFolder();
    QString error;
    if (folder.trimmed().isEmpty())
        error = tr("Aucun répertoire d'enregistrement n'est choisi.");
    else if (!QFileInfo(folder).isDir() && !HalvorenSettings::isDefaultRecordingFolder(folder))
        error = tr("Le répertoire d'enregistrement n'existe pas.");
    ui->labelError->setText(error);
    ui->labelError->setVisible(!error.isEmpty());
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(error.isEmpty());
}
