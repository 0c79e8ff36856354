/*
 * Filters the manager's calibrations to the supported ones and swaps in an editor for the one
 * selected. setCalibrationManager starts the chain: filling the combo box selects its first entry,
 * and that signal builds the first editor. The pointer to the active editor is the state the
 * methods share: the configuration is read through it, and updateWidget enables OK only if it is
 * set.
 */
#include "ExecuteCalibrationDialog.h"
#include "ui_ExecuteCalibrationDialog.h"

#include "CalibrationConfigurationEditor.h"

#include "ICalibrationConfigurationWidget.h"
#include "calibration/CalibrationManager.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "log/LoggerFactory.h"
#include "utils/qt/FocusChain.h"
#include "utils/qt/RefusedFields.h"

#include <QPushButton>

using namespace Halvoren::Core::Log;

class ExecuteCalibrationDialogPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ExecuteCalibrationDialog"));
    CalibrationManager* m_calibrationManager = nullptr;
    ICalibrationConfigurationWidget* m_activeCalibrationConfigurationWidget = nullptr;
};

ExecuteCalibrationDialog::ExecuteCalibrationDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::ExecuteCalibrationDialog), d(new ExecuteCalibrationDialogPrivate)
{
    ui->setupUi(this);
}

// Defined here, where both private types are complete, as QScopedPointer needs in order to delete
// them.
ExecuteCalibrationDialog::~ExecuteCalibrationDialog() = default;

void ExecuteCalibrationDialog::setCalibrationManager(CalibrationManager* manager)
{
    d->m_calibrationManager = manager;
    initialize();
}

QString ExecuteCalibrationDialog::getSelectedCalibration() const
{
    return ui->calibrationComboBox->currentText();
}

CalibrationConfiguration ExecuteCalibrationDialog::getCalibrationConfiguration() const
{
    return d->m_activeCalibrationConfigurationWidget ? d->m_activeCalibrationConfigurationWidget->getConfiguration()
                                                     : CalibrationConfiguration();
}

// Accepting and rejecting both end here. Only accepting is held back by a refused text, so Cancel
// still closes the dialog.
void ExecuteCalibrationDialog::done(int result)
{
    if (result == Accepted && RefusedFields::stopCommand(this, [this](const QString& refused) {
            Prompter::instance().tell(this, QMessageBox::Warning, windowTitle(), refused);
        }))
        return;
    QDialog::done(result);
}

// Connected by its name in setupUi, so renaming the combo box or this slot would cut the link.
void ExecuteCalibrationDialog::on_calibrationComboBox_currentIndexChanged(int)
{
    updateWidget();
}

void ExecuteCalibrationDialog::initialize()
{
    QStringList supported;
    if (d->m_calibrationManager) {
        for (const QString& name : d->m_calibrationManager->getCalibrationList()) {
            if (d->m_calibrationManager->isCalibrationSupported(name))
                supported << name;
        }
    }
    // Also reached with a null manager, which leaves the list empty.
    if (supported.isEmpty()) {
        ui->errorLabel->show();
        ui->calibrationMainWidget->hide();
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
        return;
    }
    // In an empty combo box this moves the index from -1 to 0, so updateWidget runs within this
    // call and sets the OK button.
    ui->calibrationComboBox->addItems(supported);
    ui->errorLabel->hide();
    ui->calibrationMainWidget->show();
}

void ExecuteCalibrationDialog::updateWidget()
{
    // The old editor is removed before its pointer is overwritten, since the dialog keeps no other
    // reference to it.
    CalibrationConfigurationEditor::remove(d->m_activeCalibrationConfigurationWidget,
                                           ui->calibrationMainWidget->layout());
    d->m_activeCalibrationConfigurationWidget = CalibrationConfigurationEditor::create(
        d->m_calibrationManager, getSelectedCalibration(), d->m_logger);
    if (d->m_activeCalibrationConfigurationWidget) {
        ui->calibrationMainWidget->layout()->addWidget(d->m_activeCalibrationConfigurationWidget);
        // Tab reaches it from the calibration's list and leaves it for the dialog's buttons.
        FocusChain::placeAfter(ui->calibrationComboBox, d->m_activeCalibrationConfigurationWidget);
    }
    // A calibration the source no longer supports has no editor and must not be started.
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(d->m_activeCalibrationConfigurationWidget != nullptr);
}
