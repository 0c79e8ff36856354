#include "dialogs/CreateFilterDialog.h"
#include "ui_CreateFilterDialog.h"

#include "utils/qt/RefusedFields.h"
#include "utils/qt/OperatorLocale.h"

#include <QLayout>
#include <QLineEdit>

CreateFilterDialog::CreateFilterDialog(QWidget* parent)
    : CheckedInputDialog(parent), ui(new Ui::CreateFilterDialog)
{
    ui->setupUi(this);
    tellRefusalsIn(ui->labelError, ui->buttonBox);
    // The form's width holds whatever the red line says (it wraps); the height follows the
    // wrapped texts, so that the explanation and the red line always show whole.
    const QMargins margins = layout()->contentsMargins();
    ui->label->setMinimumWidth(width() - margins.left() - margins.right());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui->comboBoxType->addItem(tr("Passe-bas"), int(LowPass));
    ui->comboBoxType->addItem(tr("Passe-haut"), int(HighPass));
    ui->comboBoxType->addItem(tr("Passe-bande"), int(BandPass));
    ui->doubleSpinBoxFMin->setMaximum(1e6);
    ui->doubleSpinBoxFMax->setMaximum(1e6);
    // Their labels say the unit: a cut-off pasted with it is taken.
    ui->doubleSpinBoxFMin->setUnit(QStringLiteral("Hz"));
    ui->doubleSpinBoxFMax->setUnit(QStringLiteral("Hz"));
    connect(ui->doubleSpinBoxFMin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &CreateFilterDialog::checkInput);
    connect(ui->doubleSpinBoxFMax, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &CreateFilterDialog::checkInput);
    // A cut-off typed but not taken (an ambiguous mark, too many decimals) holds OK back.
    for (const DecimalSpinBox* field : {ui->doubleSpinBoxFMin, ui->doubleSpinBoxFMax})
        connect(field->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &CreateFilterDialog::checkInput);
    setFilterType(LowPass);
    setFMin(0.0);
    setFMax(1.0);
    on_comboBoxType_currentIndexChanged(ui->comboBoxType->currentIndex());
}

CreateFilterDialog::~CreateFilterDialog()
{
    delete ui;
}

void CreateFilterDialog::setFilterType(const FilterType& filterType)
{
    const int index = ui->comboBoxType->findData(int(filterType));
    if (index >= 0)
        ui->comboBoxType->setCurrentIndex(index);
}

void CreateFilterDialog::setFMin(const double& fmin)
{
    ui->doubleSpinBoxFMin->setValue(fmin);
}

void CreateFilterDialog::setFMax(const double& fmax)
{
    ui->doubleSpinBoxFMax->setValue(fmax);
}

void CreateFilterDialog::setNyquistFrequency(double nyquistFrequency)
{
    m_nyquistFrequency = nyquistFrequency;
    checkInput();
}

FilterType CreateFilterDialog::getFilterType() const
{
    return FilterType(ui->comboBoxType->currentData().toInt());
}

// The cut-offs as their fields show them: the check follows the typing, and OK may be pressed
// before it ends.
double CreateFilterDialog::getFMin() const
{
    return ui->doubleSpinBoxFMin->shownValue();
}

double CreateFilterDialog::getFMax() const
{
    return ui->doubleSpinBoxFMax->shownValue();
}

void CreateFilterDialog::on_comboBoxType_currentIndexChanged(int index)
{
    const FilterType type = FilterType(ui->comboBoxType->itemData(index).toInt());
    ui->doubleSpinBoxFMin->setEnabled(type != LowPass);
    ui->doubleSpinBoxFMax->setEnabled(type != HighPass);
    checkInput();
}

QString CreateFilterDialog::inputError() const
{
    const FilterType type = getFilterType();
    const double fmin = getFMin();
    const double fmax = getFMax();
    const bool usesFMin = type != LowPass;
    const bool usesFMax = type != HighPass;
    // A field that is not used is disabled, and refuses nothing.
    const QString refused = RefusedFields::firstIn(this);
    if (!refused.isEmpty())
        return refused;
    // A band-pass from 0 Hz is a low-pass whose filter design divides by its lower edge.
    if (usesFMin && fmin <= 0.0)
        return tr("La fréquence de coupure basse n'est pas valide.");
    if (usesFMax && fmax <= 0.0)
        return tr("La fréquence de coupure haute n'est pas valide.");
    if (type == BandPass && fmin == fmax)
        return tr("Les fréquence de coupure ne peuvent être égales.");
    if (type == BandPass && fmin > fmax)
        return tr("La fréquence de coupure haute ne peut être inférieure à la fréquence de coupure basse.");
    // At or above Nyquist the digital filter has no meaning for the node's samples.
    if (m_nyquistFrequency > 0.0 && ((usesFMin && fmin >= m_nyquistFrequency) ||
                                     (usesFMax && fmax >= m_nyquistFrequency))) {
        return tr("Les fréquences de coupure doivent être inférieures à la fréquence de Nyquist du signal (%1 Hz).")
            .arg(OperatorLocale::number(m_nyquistFrequency));
    }
    return QString();
}
