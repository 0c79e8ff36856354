/*
 * Shows calibration parameters in a two-column table, names beside editable values. The
 * constructor creates both cells of each row, and reading or loading a configuration relies on
 * them, a cell and its entry in m_rows sharing one index. Values come in as device integers, sit
 * in the cells in user units and are converted back on reading, so the table is the only store of
 * what was edited. Describing a configuration bypasses the table.
 */
#include "CalibrationConfigurationWidgets/VR7CalibrationConfigurationWidget.h"
#include "ui_VR7CalibrationConfigurationWidget.h"

#include "CalibrationConfigurationWidgets/VR7CalibrationConfigurationItemDelegate.h"

#include <QtMath>

namespace {

const int NameColumn = 0;
const int ValueColumn = 1;

int deviceInteger(const QVariant& value)
{
    if (value.type() == QVariant::String || value.type() == QVariant::ByteArray)
        return value.toString().toInt();
    // Rounds rather than truncates, as getConfiguration can give fractions: 10 Pa / 0.006 is
    // 1666.67 and is read as 1667.
    return qRound(value.toDouble());
}

QVariant cellValue(const VR7CalibrationParameterRow& row, int deviceValue)
{
    // A decimal row stores a double, the others an int: 10000 counts × 0.006 become 60.0, while an
    // order of 13 stays 13.
    if (row.holdsDecimal())
        return row.toUser(deviceValue);
    return deviceValue;
}

} // namespace

VR7CalibrationConfigurationWidget::VR7CalibrationConfigurationWidget(const QVector<VR7CalibrationParameterRow>& rows,
                                                                     const QString& digitizerKey)
    : ui(new Ui::VR7CalibrationConfigurationWidget),
      m_rows(rows),
      m_digitizerKey(digitizerKey)
{
    ui->setupUi(this);
    // The table doesn't own its delegate, so this widget is made its parent.
    ui->tableWidget->setItemDelegateForColumn(ValueColumn, new VR7CalibrationConfigurationItemDelegate(rows, this));
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row) {
        auto* name = new QTableWidgetItem(m_rows.at(row).name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ui->tableWidget->setItem(row, NameColumn, name);
        auto* value = new QTableWidgetItem;
        value->setData(Qt::DisplayRole, cellValue(m_rows.at(row), m_rows.at(row).defaultDeviceValue));
        ui->tableWidget->setItem(row, ValueColumn, value);
    }
    // Connected after the filling, so the defaults don't emit configurationChanged.
    connect(ui->tableWidget, &QTableWidget::cellChanged, this, &VR7CalibrationConfigurationWidget::onCellChanged);
}

VR7CalibrationConfigurationWidget::~VR7CalibrationConfigurationWidget()
{
    // An editor still open commits as the table goes, after this part of the widget is gone.
    disconnect(ui->tableWidget, nullptr, this, nullptr);
}

void VR7CalibrationConfigurationWidget::setConfiguration(const CalibrationConfiguration& configuration)
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const VR7CalibrationParameterRow& parameter = m_rows.at(row);
        const int deviceValue = deviceInteger(configuration.value(parameter.key, parameter.defaultDeviceValue));
        // Once connected, a cell whose value changes here fires cellChanged, so loading a
        // configuration emits configurationChanged too.
        ui->tableWidget->item(row, ValueColumn)->setData(Qt::DisplayRole, cellValue(parameter, deviceValue));
    }
}

CalibrationConfiguration VR7CalibrationConfigurationWidget::getConfiguration() const
{
    CalibrationConfiguration configuration;
    for (int row = 0; row < m_rows.size(); ++row) {
        const VR7CalibrationParameterRow& parameter = m_rows.at(row);
        const QVariant value = ui->tableWidget->item(row, ValueColumn)->data(Qt::DisplayRole);
        // Not rounded: 5 Pa / 0.006 gives 833.33, so a caller that needs whole counts rounds it.
        if (parameter.holdsDecimal())
            configuration.insert(parameter.key, parameter.toDevice(value.toDouble()));
        else
            configuration.insert(parameter.key, value.toInt());
    }
    configuration.insert(m_digitizerKey, false);
    return configuration;
}

QVariantMap VR7CalibrationConfigurationWidget::describeConfiguration(const CalibrationConfiguration& configuration) const
{
    // Starting from a copy keeps the entries that have no row.
    QVariantMap description = configuration;
    for (const VR7CalibrationParameterRow& parameter : m_rows) {
        const int deviceValue = deviceInteger(configuration.value(parameter.key, parameter.defaultDeviceValue));
        description.insert(parameter.key,
                           QString::number(parameter.toUser(deviceValue), 'g', 6) + parameter.describedUnit);
    }
    return description;
}

void VR7CalibrationConfigurationWidget::onCellChanged(int row, int column)
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    Q_EMIT configurationChanged();
}
