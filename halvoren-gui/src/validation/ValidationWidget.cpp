#include "ValidationWidget.h"
#include "ui_ValidationWidget.h"

#include "calibration/CalibrationConfigurationEditor.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "utils/qt/LeftAtEnd.h"

#include "ICalibrationConfigurationWidget.h"
#include "utils/qt/FocusChain.h"
#include "IDataSourceController.h"
#include "calibration/CalibrationManager.h"
#include "log/LoggerFactory.h"
#include "validation/Validation.h"
#include "validation/ValidationManager.h"
#include "utils/qt/RefusedFields.h"

#include <QAction>
#include <QCoreApplication>
#include <QStyle>

using namespace Halvoren::Core::Log;

namespace ValidationStatus {
// Formed before any translation is installed, so that saved validations hold these texts.
const QString Sucess = QCoreApplication::translate("CalibrationManager", "Succès");
const QString Failure = QCoreApplication::translate("CalibrationManager", "Echec");
const QString Unknown = QCoreApplication::translate("CalibrationManager", "Indéterminé");
} // namespace ValidationStatus

class ValidationWidgetPrivate
{
public:
    bool isValidationChanged() const { return isValidationConfigurationChanged(); }
    bool isValidationConfigurationChanged() const { return m_validationRecordingState != ValidationWidget::Saved; }

    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ValidationWidget"));
    IDataSourceController* m_dataSourceController = nullptr;
    CalibrationManager* m_calibrationManager = nullptr;
    ValidationManager* m_validationManager = nullptr;
    ICalibrationConfigurationWidget* m_activeCalibrationConfigurationWidget = nullptr;
    ValidationWidget::ValidationRecordingState m_validationRecordingState = ValidationWidget::NoSaved;
    bool m_noValidationRecording = true;
    QAction* m_generateReportAction = nullptr;
    // The last run that went through to its end: a record describes it, not what the editor
    // holds now. A refused, failed or cancelled run after it leaves it the one to record.
    QString m_lastCalibrationName;
    QVariantMap m_lastCalibrationParameters;
    bool m_lastCalibrationCompleted = false;
    // The last run started, named when none completed.
    QString m_lastStartedCalibrationName;
    // Counts what made the record stale (a run completed, a change of the operator's): one
    // that comes while a save asks its questions is not in what the save writes.
    quint64 m_staleningCount = 0;
    // A save reaches the save folder off the window's thread, which answers meanwhile: no
    // other save nor run starts until it ends. It goes through its records one by one, each
    // step going on when the manager's answer comes.
    bool m_saving = false;
    QList<QSharedPointer<Validation>> m_toSave;
    // The first of m_toSave is being written.
    bool m_writing = false;
    // The records whose earlier save the operator chose to keep.
    QStringList m_keptEarlier;
    int m_writtenCount = 0;
    QStringList m_saveFailures;
    bool m_everyValidationWritten = false;
    quint64 m_staleningBeforeSave = 0;
};

ValidationWidget::ValidationWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::ValidationWidget), d(new ValidationWidgetPrivate)
{
    ui->setupUi(this);
    ui->executeToolButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    ui->cancelToolButton->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    ui->executeToolButton->setEnabled(false);
    ui->cancelToolButton->setEnabled(true);
    ui->validationStateLabel->setText(tr("La validation n'a pas été enregistrée"));

    connect(ui->failureCheckBox, &QCheckBox::clicked, this, &ValidationWidget::onFailureChecked);
    connect(ui->validateCheckBox, &QCheckBox::clicked, this, &ValidationWidget::onValidateChecked);
    connect(ui->failureCheckBox, &QCheckBox::clicked, this, &ValidationWidget::onValidationConfigurationChanged);
    connect(ui->validateCheckBox, &QCheckBox::clicked, this, &ValidationWidget::onValidationConfigurationChanged);
    connect(ui->commentaryTextEdit, &QTextEdit::textChanged, this, &ValidationWidget::onValidationConfigurationChanged);
}

ValidationWidget::~ValidationWidget() = default;

void ValidationWidget::setDataSourceController(IDataSourceController* controller)
{
    d->m_dataSourceController = controller;
    if (!controller)
        return;
    connect(controller, &IDataSourceController::dataSourceChanged, this, &ValidationWidget::onDataSourceChanged);
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this,
            &ValidationWidget::onDataSourceConnectionStateChanged);
    connect(controller, &IDataSourceController::dataSourceUnloading, this,
            &ValidationWidget::onDataSourceConnectionStateChanged);
}

void ValidationWidget::setCalibrationManager(CalibrationManager* manager)
{
    d->m_calibrationManager = manager;
    if (manager) {
        connect(manager, &CalibrationManager::calibrationStateChanged, this, &ValidationWidget::updateCalibrationState);
        connect(manager, &CalibrationManager::calibrationStateChanged, this, &ValidationWidget::onCalibrationStateChanged);
        connect(manager, &CalibrationManager::calibrationCompleted, this, &ValidationWidget::onCalibrationCompleted);
    }
    initialize();
}

void ValidationWidget::setValidationManager(ValidationManager* manager)
{
    d->m_validationManager = manager;
    if (!manager)
        return;
    connect(manager, &ValidationManager::canRegisterChanged, this, &ValidationWidget::onRegisterEnableState);
    connect(manager, &ValidationManager::canExecuteCalibrationChanged, this, &ValidationWidget::updateCalibrationState);
    connect(manager, &ValidationManager::canGenerateReportChanged, this, &ValidationWidget::onGenereReportEnableState);
    connect(manager, &ValidationManager::canValidationBeSaved, this, &ValidationWidget::onValidationCanBeSaved);
    connect(manager, &ValidationManager::earlierSaveLooked, this, &ValidationWidget::onEarlierSaveLooked);
    connect(manager, &ValidationManager::saveWritten, this, &ValidationWidget::onSaveWritten);
    manager->checkForModifiedValidations();
    onRegisterEnableState();
    onGenereReportEnableState();
}

void ValidationWidget::setGenerateReportAction(QAction* action)
{
    d->m_generateReportAction = action;
}

void ValidationWidget::setValidationRecordingState(ValidationRecordingState state)
{
    if (state == Modified)
        ++d->m_staleningCount;
    if (state == d->m_validationRecordingState)
        return;
    d->m_validationRecordingState = state;
    if (d->m_noValidationRecording)
        ui->validationStateLabel->setText(tr("La validation n'a pas été enregistrée"));
    else if (state == Modified)
        ui->validationStateLabel->setText(tr("La validation a été modifiée"));
    else if (state == Saved)
        ui->validationStateLabel->setText(tr("La validation a été enregistrée"));
}

void ValidationWidget::setCalibrationParameters(QString name, CalibrationConfiguration configuration)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Transmisson des paramètres d'étalonnage"));
    const int index = ui->calibrationComboBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    ui->calibrationComboBox->setCurrentIndex(index);
    if (d->m_activeCalibrationConfigurationWidget)
        d->m_activeCalibrationConfigurationWidget->setConfiguration(configuration);
}

void ValidationWidget::saveCalibration()
{
    if (d->m_saving)
        return;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Sauvegarde de l'opération  d'étalonnage"));
    d->m_noValidationRecording = false;
    if (!d->m_validationManager)
        return;
    // A click that writes nothing says so: a second click after a save would look lost.
    if (!d->isValidationChanged()) {
        HALVOREN_LOG(d->m_logger, LogLevels::InfoToast,
                     tr("La validation a déjà été enregistrée et n'a pas changé depuis : il n'y a rien de nouveau à "
                        "enregistrer"));
        return;
    }
    QString reason;
    if (!d->m_lastCalibrationCompleted) {
        reason = d->m_lastStartedCalibrationName.isEmpty()
            ? tr("Aucun étalonnage n'a été mené à son terme : il n'y a pas de validation à enregistrer.")
            : tr("L'étalonnage %1 n'a pas été mené à son terme : il n'y a pas de validation à enregistrer.")
                  .arg(d->m_lastStartedCalibrationName);
    } else {
        // The run's data must still be held, and be the device's that ran it.
        reason = d->m_validationManager->saveRefusal();
    }
    if (!reason.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, reason);
        Prompter::instance().tell(this, QMessageBox::Warning, tr("Sauvegarde de la validation"), reason);
        setValidationRecordingState(Modified);
        ui->validationStateLabel->setText(tr("La validation n'a pas été enregistrée"));
        return;
    }

    d->m_staleningBeforeSave = d->m_staleningCount;
    d->m_toSave = d->m_validationManager->createValidations(createValidationConfiguration());
    d->m_saveFailures.clear();
    d->m_keptEarlier.clear();
    d->m_writtenCount = 0;
    d->m_everyValidationWritten = !d->m_toSave.isEmpty();
    showSaveUnderWay(true);
    saveNextValidation();
}

void ValidationWidget::saveNextValidation()
{
    if (d->m_toSave.isEmpty()) {
        endSave();
        return;
    }
    d->m_validationManager->lookForEarlierSave(d->m_toSave.first());
}

void ValidationWidget::onEarlierSaveLooked(bool exists, const QString& description)
{
    if (!d->m_saving || d->m_toSave.isEmpty())
        return;
    const QSharedPointer<Validation> validation = d->m_toSave.first();
    if (!exists) {
        writeValidation(validation);
        return;
    }
    Prompter::instance().ask(this, tr("Sauvegarde de la validation"),
                             tr("Une sauvegarde existe déjà pour la validation %1 (%2). Voulez-vous l'écraser ?")
                                 .arg(validation->getFileName(), description),
                             // Return keeps the earlier save: overwriting it takes a click.
                             QMessageBox::No, [this, validation](bool yes) {
                                 // The save may have been given up while the question showed.
                                 if (!d->m_saving || d->m_toSave.isEmpty() || d->m_toSave.first() != validation)
                                     return;
                                 if (yes) {
                                     writeValidation(validation);
                                     return;
                                 }
                                 d->m_everyValidationWritten = false;
                                 d->m_keptEarlier << validation->getFileName();
                                 d->m_toSave.removeFirst();
                                 saveNextValidation();
                             });
}

void ValidationWidget::writeValidation(const QSharedPointer<Validation>& validation)
{
    d->m_writing = true;
    d->m_validationManager->createSave(validation);
}

void ValidationWidget::onSaveWritten(bool written)
{
    if (!d->m_saving || d->m_toSave.isEmpty())
        return;
    d->m_writing = false;
    const QSharedPointer<Validation> validation = d->m_toSave.takeFirst();
    if (!written) {
        d->m_saveFailures << validation->getFileName();
        d->m_everyValidationWritten = false;
    } else {
        ++d->m_writtenCount;
    }
    saveNextValidation();
}

void ValidationWidget::endSave()
{
    showSaveUnderWay(false);
    if (!d->m_saveFailures.isEmpty()) {
        Prompter::instance().tell(this, QMessageBox::Warning, tr("Sauvegarde de la validation"),
                                  tr("Les validations suivantes n'ont pas pu être enregistrées :\n%1")
                                      .arg(d->m_saveFailures.join(QLatin1Char('\n'))));
    }
    // Only a complete recording counts as saved; otherwise a new recording stays possible.
    // What came while the save went on was not written: it stays to record.
    if (d->m_staleningCount != d->m_staleningBeforeSave) {
        ui->validationStateLabel->setText(tr("La validation a été modifiée"));
    } else if (d->m_everyValidationWritten) {
        setValidationRecordingState(Saved);
    } else {
        setValidationRecordingState(Modified);
        ui->validationStateLabel->setText(keptEarlierText());
    }
    emit saveEnded();
}

bool ValidationWidget::isSaving() const
{
    return d->m_saving;
}

QString ValidationWidget::keptEarlierText() const
{
    // The operator's "Non" kept an earlier save: nothing was lost, and he is told so.
    if (d->m_keptEarlier.isEmpty() || !d->m_saveFailures.isEmpty())
        return tr("La validation n'a pas été enregistrée");
    if (d->m_writtenCount == 0)
        return tr("La validation n'a pas été enregistrée : la sauvegarde précédente est conservée");
    return tr("La validation n'a été enregistrée qu'en partie : la sauvegarde précédente est conservée pour %1")
        .arg(d->m_keptEarlier.join(QStringLiteral(", ")));
}

QStringList ValidationWidget::validationsBeingSaved() const
{
    QStringList names;
    for (const QSharedPointer<Validation>& validation : d->m_toSave)
        names << validation->getFileName();
    return names;
}

void ValidationWidget::giveUpSave()
{
    if (!d->m_saving)
        return;
    const QStringList notSaved = validationsBeingSaved();
    // The record being written stops too, before its next file: the program does not wait
    // for it. An earlier save of it stays as it was.
    if (d->m_writing && d->m_validationManager)
        d->m_validationManager->giveUpWriting();
    if (!notSaved.isEmpty()) {
        const QString told = tr("Validations non enregistrées, abandonnées à la fermeture de HALVOREN : %1")
                                 .arg(notSaved.join(QStringLiteral(", ")));
        HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast, told);
        // The window goes: the next start tells it again.
        LeftAtEnd::note(told);
    }
    d->m_toSave.clear();
    d->m_writing = false;
    showSaveUnderWay(false);
    setValidationRecordingState(Modified);
    ui->validationStateLabel->setText(tr("La validation n'a pas été enregistrée"));
}

void ValidationWidget::showSaveUnderWay(bool saving)
{
    d->m_saving = saving;
    // The save folder's look waits for the end of the saves: files missing meanwhile are
    // being written again, not a change of the record.
    if (d->m_validationManager && saving)
        d->m_validationManager->beginSaving();
    else if (d->m_validationManager)
        d->m_validationManager->endSaving();
    // Its end sets the label to what the save came to.
    if (saving)
        ui->validationStateLabel->setText(tr("Enregistrement de la validation en cours"));
    onRegisterEnableState();
    updateCalibrationState();
}

void ValidationWidget::initialize()
{
    if (d->m_calibrationManager)
        ui->calibrationComboBox->addItems(d->m_calibrationManager->getCalibrationList());
}

void ValidationWidget::updateWidget()
{
    CalibrationConfigurationEditor::remove(d->m_activeCalibrationConfigurationWidget, ui->verticalLayout_2);
    const QString name = ui->calibrationComboBox->currentText();
    d->m_activeCalibrationConfigurationWidget =
        CalibrationConfigurationEditor::create(d->m_calibrationManager, name, d->m_logger);
    ui->executeToolButton->setEnabled(d->m_activeCalibrationConfigurationWidget != nullptr);
    if (ICalibrationConfigurationWidget* editor = d->m_activeCalibrationConfigurationWidget) {
        ui->verticalLayout_2->addWidget(editor);
        // Tab reaches it from the run's buttons and leaves it for the comment, as it is seen.
        FocusChain::placeAfter(ui->cancelToolButton, editor);
        // Driver editors declare the signal themselves, so it is reached by its signature. The
        // editor holds the next run's parameters: the record keeps the last completed run's.
        connect(editor, SIGNAL(configurationChanged()), this, SLOT(updateCalibrationState()));
    }
    updateCalibrationState();
}

void ValidationWidget::onValidationCanBeSaved()
{
    setValidationRecordingState(Modified);
}

void ValidationWidget::onGenereReportEnableState()
{
    ui->generateReportPushButton->setEnabled(d->m_validationManager && d->m_validationManager->canGenerateReport());
}

void ValidationWidget::onRegisterEnableState()
{
    ui->savePushButton->setEnabled(!d->m_saving && d->m_validationManager && d->m_validationManager->canRegister());
}

void ValidationWidget::on_calibrationComboBox_currentIndexChanged(int)
{
    updateWidget();
}

void ValidationWidget::on_executeToolButton_clicked()
{
    if (!d->m_calibrationManager)
        return;
    // A parameter whose text was refused holds no value anybody typed: nothing is sent.
    if (d->m_activeCalibrationConfigurationWidget
        && RefusedFields::stopCommand(d->m_activeCalibrationConfigurationWidget, [this](const QString& refused) {
               Prompter::instance().tell(this, QMessageBox::Warning, tr("Étalonnage non lancé"), refused);
           }))
        return;
    const QString name = ui->calibrationComboBox->currentText();
    const CalibrationConfiguration configuration = d->m_activeCalibrationConfigurationWidget
                                                       ? d->m_activeCalibrationConfigurationWidget->getConfiguration()
                                                       : CalibrationConfiguration();
    d->m_calibrationManager->saveCalibrationConfiguration(name, configuration);
    d->m_calibrationManager->executeCalibration(name, configuration);
}

void ValidationWidget::on_cancelToolButton_clicked()
{
    ui->cancelToolButton->setFocus(Qt::MouseFocusReason);
    if (d->m_calibrationManager)
        d->m_calibrationManager->cancelCalibration();
}

void ValidationWidget::onDataSourceChanged()
{
    updateWidget();
}

void ValidationWidget::onDataSourceConnectionStateChanged()
{
    updateCalibrationState();
}

void ValidationWidget::updateCalibrationState()
{
    const QString name = ui->calibrationComboBox->currentText();
    const bool supported = d->m_calibrationManager && d->m_calibrationManager->isCalibrationSupported(name);
    const bool running = d->m_calibrationManager && d->m_calibrationManager->isCalibrationRunning();
    const bool connected = d->m_dataSourceController && d->m_dataSourceController->isDataSourceReady();
    const bool canExecute = d->m_validationManager && d->m_validationManager->canExecuteCalibration();
    ui->executeToolButton->setEnabled(canExecute && !running && supported && connected && !d->m_saving);
}

void ValidationWidget::on_savePushButton_clicked()
{
    saveCalibration();
}

void ValidationWidget::on_generateReportPushButton_clicked()
{
    if (d->m_generateReportAction)
        d->m_generateReportAction->trigger();
}

void ValidationWidget::onValidationConfigurationChanged()
{
    setValidationRecordingState(Modified);
}

void ValidationWidget::onCalibrationStateChanged()
{
    if (!d->m_calibrationManager || !d->m_calibrationManager->isCalibrationRunning())
        return;
    // A new run: the last completed one stays the one to record until this one completes.
    CalibrationConfiguration configuration;
    d->m_calibrationManager->getLastCalibration(d->m_lastStartedCalibrationName, configuration);
    setValidationRecordingState(Modified);
}

void ValidationWidget::onCalibrationCompleted(const QString& name, const CalibrationConfiguration& configuration)
{
    d->m_lastCalibrationName = name;
    // The record shows the values as the operator entered them, in his units.
    ICalibrationConfigurationWidget* editor =
        CalibrationConfigurationEditor::create(d->m_calibrationManager, name, d->m_logger);
    d->m_lastCalibrationParameters = editor ? editor->describeConfiguration(configuration) : configuration;
    delete editor;
    d->m_lastCalibrationCompleted = true;
    // Nobody has judged this run yet; the comment may stay.
    ui->validateCheckBox->setChecked(false);
    ui->failureCheckBox->setChecked(false);
    setValidationRecordingState(Modified);
}

void ValidationWidget::onFailureChecked(bool checked)
{
    if (checked)
        ui->validateCheckBox->setChecked(false);
}

void ValidationWidget::onValidateChecked(bool checked)
{
    if (checked)
        ui->failureCheckBox->setChecked(false);
}

QString ValidationWidget::computeValidationStatus() const
{
    if (ui->failureCheckBox->isChecked())
        return ValidationStatus::Failure;
    if (ui->validateCheckBox->isChecked())
        return ValidationStatus::Sucess;
    return ValidationStatus::Unknown;
}

ValidationConfiguration ValidationWidget::createValidationConfiguration() const
{
    ValidationConfiguration configuration;
    configuration.insert(ValidationParameter::CalibrationType, d->m_lastCalibrationName);
    configuration.insert(ValidationParameter::CalibrationParameters, d->m_lastCalibrationParameters);
    configuration.insert(ValidationParameter::SelectedPattern,
                         d->m_validationManager ? d->m_validationManager->getActiveDspPatternName() : QString());
    configuration.insert(ValidationParameter::Commentary, ui->commentaryTextEdit->toPlainText());
    configuration.insert(ValidationParameter::ValidationStatus, computeValidationStatus());
    return configuration;
}
