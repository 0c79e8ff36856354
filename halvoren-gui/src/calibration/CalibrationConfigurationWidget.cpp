/*
 * Edits one calibration's parameters in a two-column table: each parameter of the chosen type has
 * a row, with its name in column 0 and its value in column 1. A row is tied to its key only by its
 * position in the type's parameter list, which the filling, writing and reading loops all walk in
 * the same order. setCalibrationType comes first, as it creates the cells; before it the list is
 * empty, so setConfiguration drops its values and getConfiguration returns an empty configuration.
 */
#include "CalibrationConfigurationWidget.h"
#include "ui_CalibrationConfigurationWidget.h"

#include "CustomItemDelegate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QTime>

class CalibrationConfigurationWidgetPrivate
{
    // Gives tr() to a class that is no QObject; the argument is the translation context in which
    // the parameter names are looked up.
    Q_DECLARE_TR_FUNCTIONS(CalibrationConfigurationWidget)

public:
    struct EditableParameter
    {
        QString key;
        QString name;
        // Its type chooses the cell's editor.
        QVariant defaultValue;
    };

    struct CalibrationParameters
    {
        CalibrationOperationIdentifier calibrationType = UnknownCalibratonIdentifier;
        QList<EditableParameter> editableParameters;
    };

    typedef QMap<CalibrationOperationIdentifier, CalibrationParameters> EditableCalibrationsParameters;

    static EditableCalibrationsParameters CreateEditableCalibrationsParameters();

    // QMap::value gives an empty entry for a type the table lacks, such as
    // UnknownCalibratonIdentifier, so that type yields no rows rather than an error.
    QList<EditableParameter> parameters() const
    {
        return m_sEditableCalibrationsParameters.value(m_calibrationType).editableParameters;
    }

    CalibrationOperationIdentifier m_calibrationType = UnknownCalibratonIdentifier;
    // Built for each widget, so the names are in the language in force when it is created.
    EditableCalibrationsParameters m_sEditableCalibrationsParameters = CreateEditableCalibrationsParameters();
};

CalibrationConfigurationWidgetPrivate::EditableCalibrationsParameters
CalibrationConfigurationWidgetPrivate::CreateEditableCalibrationsParameters()
{
    EditableCalibrationsParameters table;
    table.insert(NoiseSensorCalibrationIdentifier,
                 {NoiseSensorCalibrationIdentifier,
                  {{NoiseSensorCalibrationParameter::STARTDATE_KEY, tr("Date de début"), QDateTime()},
                   {NoiseSensorCalibrationParameter::DURATION_KEY, tr("Durée"), QTime(1, 0, 0, 0)}}});
    table.insert(SinusCalibrationIdentifier,
                 {SinusCalibrationIdentifier,
                  {{SinusCalibrationParameter::FREQUENCY_KEY, tr("Fréquence"), 0.0},
                   {SinusCalibrationParameter::AMPLITUDE_KEY, tr("Amplitude"), 0.0},
                   {SinusCalibrationParameter::REPEAT_KEY, tr("Répétition"), 0.0},
                   {SinusCalibrationParameter::DIGITIZER_KEY, tr("Numériseur"), false}}});
    // The literals' types matter: 0 makes the order an int, edited in whole numbers, while 0.0
    // makes the amplitude a double, edited with decimals.
    table.insert(MLSCalibrationIdentifier,
                 {MLSCalibrationIdentifier,
                  {{MLSCalibrationParameter::ORDER_KEY, tr("Ordre"), 0},
                   {MLSCalibrationParameter::AMPLITUDE_KEY, tr("Amplitude"), 0.0},
                   {MLSCalibrationParameter::REPEAT_KEY, tr("Répétition"), 0},
                   {MLSCalibrationParameter::DIGITIZER_KEY, tr("Numériseur"), false}}});
    return table;
}

CalibrationConfigurationWidget::CalibrationConfigurationWidget()
    : ui(new Ui::CalibrationConfigurationWidget), d(new CalibrationConfigurationWidgetPrivate)
{
    ui->setupUi(this);
    ui->tableWidget->setItemDelegate(new CustomItemDelegate(this));
    connect(ui->tableWidget, &QTableWidget::cellChanged, this, &CalibrationConfigurationWidget::onCellChanged);
}

CalibrationConfigurationWidget::~CalibrationConfigurationWidget()
{
    // An editor still open commits as the table goes, after this part of the widget is gone.
    disconnect(ui->tableWidget, nullptr, this, nullptr);
}

void CalibrationConfigurationWidget::setCalibrationType(CalibrationOperationIdentifier type)
{
    d->m_calibrationType = type;
    const auto parameters = d->parameters();
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(parameters.size());
    for (int row = 0; row < parameters.size(); ++row) {
        QTableWidgetItem* label = ui->tableWidget->item(row, 0);
        if (!label) {
            label = new QTableWidgetItem;
            ui->tableWidget->setItem(row, 0, label);
        }
        label->setText(parameters.at(row).name);
        // Without ItemIsEditable the name stays read-only; the value items keep their default
        // flags and can be edited.
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QTableWidgetItem* value = ui->tableWidget->item(row, 1);
        if (!value) {
            value = new QTableWidgetItem;
            ui->tableWidget->setItem(row, 1, value);
        }
        // An item holds one value for the display and edit roles, so the delegate finds the same
        // type under EditRole: QTime(1, 0, 0, 0) opens a time editor at one hour.
        value->setData(Qt::DisplayRole, parameters.at(row).defaultValue);
    }
}

CalibrationOperationIdentifier CalibrationConfigurationWidget::getCalibrationType() const
{
    return d->m_calibrationType;
}

// Keys outside the chosen type's list are ignored, and the type itself is left as it is.
void CalibrationConfigurationWidget::setConfiguration(const CalibrationConfiguration& configuration)
{
    const auto parameters = d->parameters();
    for (int row = 0; row < parameters.size(); ++row) {
        const auto& parameter = parameters.at(row);
        ui->tableWidget->item(row, 1)->setData(Qt::DisplayRole,
                                               configuration.value(parameter.key, parameter.defaultValue));
    }
}

CalibrationConfiguration CalibrationConfigurationWidget::getConfiguration() const
{
    CalibrationConfiguration configuration;
    const auto parameters = d->parameters();
    for (int row = 0; row < parameters.size(); ++row)
        configuration.insert(parameters.at(row).key, ui->tableWidget->item(row, 1)->data(Qt::DisplayRole));
    return configuration;
}

// Runs for cells filled by setCalibrationType and setConfiguration as well as for the operator's
// edits, so one refill raises many signals.
void CalibrationConfigurationWidget::onCellChanged(int, int)
{
    emit configurationChanged();
}
