#include "dialogs/OverrideUnitAndSensitivityDialog.h"
#include "ui_OverrideUnitAndSensitivityDialog.h"

#include "utils/qt/RefusedFields.h"

#include <QLayout>

OverrideUnitAndSensitivityDialog::OverrideUnitAndSensitivityDialog(QWidget* parent)
    : CheckedInputDialog(parent), ui(new Ui::OverrideUnitAndSensitivityDialog)
{
    ui->setupUi(this);
    tellRefusalsIn(ui->labelError, ui->buttonBox);
    // The width is the fields', whatever they hold: a long text scrolls in its field, and the
    // red line wraps within that width, the dialog's height following it.
    ui->labelError->setWordWrap(true);
    QSizePolicy wrapping(QSizePolicy::Ignored, QSizePolicy::Preferred);
    wrapping.setHeightForWidth(true);
    ui->labelError->setSizePolicy(wrapping);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(ui->unitCheckBox, &QCheckBox::toggled, this, &OverrideUnitAndSensitivityDialog::checkInput);
    connect(ui->sensitivityCheckBox, &QCheckBox::toggled, this, &OverrideUnitAndSensitivityDialog::checkInput);
    connect(ui->unitLineEdit, &QLineEdit::textChanged, this, &OverrideUnitAndSensitivityDialog::checkInput);
    connect(ui->sensitivityDoubleSpinBox, &QScientificSpinBox::valueChanged, this,
            &OverrideUnitAndSensitivityDialog::checkInput);
    // What the operator types counts before the field is left.
    connect(ui->sensitivityDoubleSpinBox->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            &OverrideUnitAndSensitivityDialog::checkInput);
    checkInput();
}

OverrideUnitAndSensitivityDialog::~OverrideUnitAndSensitivityDialog()
{
    delete ui;
}

void OverrideUnitAndSensitivityDialog::setEnableUnitOverride(bool enable)
{
    if (ui->unitCheckBox->isChecked() != enable)
        ui->unitCheckBox->click();
}

void OverrideUnitAndSensitivityDialog::setEnableSensitivityOverride(bool enable)
{
    if (ui->sensitivityCheckBox->isChecked() != enable)
        ui->sensitivityCheckBox->click();
}

bool OverrideUnitAndSensitivityDialog::isUnitOverridden() const
{
    return ui->unitCheckBox->isChecked();
}

bool OverrideUnitAndSensitivityDialog::isSensitivityOverridden() const
{
    return ui->sensitivityCheckBox->isChecked();
}

void OverrideUnitAndSensitivityDialog::setUnit(QString unit)
{
    ui->unitLineEdit->setText(unit);
}

QString OverrideUnitAndSensitivityDialog::getUnit() const
{
    return ui->unitLineEdit->text();
}

void OverrideUnitAndSensitivityDialog::setSensitivity(double sensitivity)
{
    ui->sensitivityDoubleSpinBox->setValue(sensitivity);
}

double OverrideUnitAndSensitivityDialog::getSentitivity() const
{
    return ui->sensitivityDoubleSpinBox->value();
}

QString OverrideUnitAndSensitivityDialog::inputError() const
{
    if (isUnitOverridden() && getUnit().trimmed().isEmpty())
        return tr("L'unité ne peut être vide.");
    // The sensitivity field is disabled, and refuses nothing, while it is not overridden.
    const QString refused = RefusedFields::firstIn(this);
    if (!refused.isEmpty())
        return refused;
    // A negative sensitivity inverts the polarity, which is legitimate; zero would erase the signal.
    if (isSensitivityOverridden() && getSentitivity() == 0.0)
        return tr("La sensibilité ne peut être nulle.");
    return QString();
}
