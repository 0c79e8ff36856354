#ifndef CUSTOMITEMDELEGATE_H
#define CUSTOMITEMDELEGATE_H

#include "utils/qt/TypedCellDelegate.h"

// Shows and edits the calibration parameters' times as hours, minutes and seconds, and
// their dates in UTC, the device's time; numbers are edited with either decimal mark, and a
// refused text stays in its cell. A cell without a date gets the one its editor shows.
class CustomItemDelegate : public TypedCellDelegate
{
    Q_OBJECT

public:
    explicit CustomItemDelegate(QObject* parent = nullptr);
    ~CustomItemDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

#endif // CUSTOMITEMDELEGATE_H
