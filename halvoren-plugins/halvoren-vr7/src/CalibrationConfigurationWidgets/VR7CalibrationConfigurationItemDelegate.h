#ifndef VR7CALIBRATIONCONFIGURATIONITEMDELEGATE_H
#define VR7CALIBRATIONCONFIGURATIONITEMDELEGATE_H

#include "CalibrationConfigurationWidgets/VR7CalibrationParameterRow.h"

#include "utils/qt/TypedCellDelegate.h"

// Edits the value column of a calibration parameter table with each row's own editor and
// draws the row's unit after the value; the cell keeps the bare number.
class VR7CalibrationConfigurationItemDelegate : public TypedCellDelegate
{
    Q_OBJECT
public:
    VR7CalibrationConfigurationItemDelegate(const QVector<VR7CalibrationParameterRow>& rows, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

protected:
    void storeValue(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const VR7CalibrationParameterRow* row(const QModelIndex& index) const;

    QVector<VR7CalibrationParameterRow> m_rows;
};

#endif // VR7CALIBRATIONCONFIGURATIONITEMDELEGATE_H
