/*
 * Edits and paints a table whose row n is described by entry n of m_rows, which picks the editor,
 * its range and its unit. Numbers go through spin boxes, fixed choices through a combo box whose
 * entries hold their value as item data. Filling and storing find the editor's kind again by
 * casting, and leave the other kinds to the base classes.
 */
#include "CalibrationConfigurationWidgets/VR7CalibrationConfigurationItemDelegate.h"

#include "utils/qt/OperatorLocale.h"
#include "utils/qt/TypedNumberSpinBox.h"

#include <QComboBox>

VR7CalibrationConfigurationItemDelegate::VR7CalibrationConfigurationItemDelegate(
    const QVector<VR7CalibrationParameterRow>& rows, QObject* parent)
    : TypedCellDelegate(parent),
      m_rows(rows)
{
}

const VR7CalibrationParameterRow* VR7CalibrationConfigurationItemDelegate::row(const QModelIndex& index) const
{
    // An invalid index has row -1, so it gives null here too, and callers then do without a
    // parameter.
    if (index.row() < 0 || index.row() >= m_rows.size())
        return nullptr;
    return &m_rows.at(index.row());
}

QWidget* VR7CalibrationConfigurationItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                               const QModelIndex& index) const
{
    const VR7CalibrationParameterRow* parameter = row(index);
    if (!parameter)
        return QStyledItemDelegate::createEditor(parent, option, index);
    switch (parameter->editor) {
    case VR7CalibrationParameterRow::IntegerSpinBox: {
        auto* spinBox = new IntegerSpinBox(parent);
        spinBox->setRange(int(parameter->minimum), int(parameter->maximum));
        spinBox->setUnit(parameter->suffix);
        return spinBox;
    }
    case VR7CalibrationParameterRow::DecimalSpinBox: {
        auto* spinBox = new DecimalSpinBox(parent);
        spinBox->setRange(parameter->minimum, parameter->maximum);
        spinBox->setUnit(parameter->suffix);
        return spinBox;
    }
    case VR7CalibrationParameterRow::ValueChoice: {
        auto* comboBox = new QComboBox(parent);
        for (const double deviceValue : parameter->choices) {
            // The label is for reading; the item data is the number, in the user's unit, that
            // setEditorData() matches and storeValue() writes to the model.
            const double userValue = parameter->toUser(deviceValue);
            comboBox->addItem(OperatorLocale::number(userValue) + parameter->suffix, userValue);
        }
        return comboBox;
    }
    }
    return nullptr;
}

void VR7CalibrationConfigurationItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::DisplayRole);
    if (auto* comboBox = qobject_cast<QComboBox*>(editor)) {
        const double wanted = value.toDouble();
        for (int entry = 0; entry < comboBox->count(); ++entry) {
            // Converted values may differ in their last bits, hence the tolerant match. It is
            // relative, so 0 matches only an exact 0.
            if (qFuzzyCompare(comboBox->itemData(entry).toDouble(), wanted)) {
                comboBox->setCurrentIndex(entry);
                return;
            }
        }
        // When no choice matches, the first one is selected, and storeValue() would then write
        // that one.
        comboBox->setCurrentIndex(0);
    } else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(editor)) {
        decimal->setValue(value.toDouble());
    } else if (auto* integer = qobject_cast<QSpinBox*>(editor)) {
        integer->setValue(value.toInt());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
    showRefusedText(editor, index);
}

void VR7CalibrationConfigurationItemDelegate::storeValue(QWidget* editor, QAbstractItemModel* model,
                                                         const QModelIndex& index) const
{
    if (auto* comboBox = qobject_cast<QComboBox*>(editor))
        model->setData(index, comboBox->currentData(), Qt::EditRole);
    else
        TypedCellDelegate::storeValue(editor, model, index);
}

void VR7CalibrationConfigurationItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                                              const QModelIndex& index) const
{
    TypedCellDelegate::initStyleOption(option, index);
    // The suffix joins the painted text only: the model's value stays without it, so
    // setEditorData() can read it as a number.
    if (const VR7CalibrationParameterRow* parameter = row(index))
        option->text += parameter->suffix;
}
