#include "CustomItemDelegate.h"

#include "utils/qt/TypedNumberSpinBox.h"

#include <QDateTimeEdit>
#include <QTime>
#include <QTimeEdit>

#include <limits>

namespace {

const QString TimeFormat = QStringLiteral("HH:mm:ss");

} // namespace

CustomItemDelegate::CustomItemDelegate(QObject* parent) : TypedCellDelegate(parent) {}

CustomItemDelegate::~CustomItemDelegate() = default;

QWidget* CustomItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    // Numbers are typed through the program's own editors, which take either decimal mark;
    // they stand where Qt's default editors would, with the same ranges.
    switch (index.data(Qt::EditRole).userType()) {
    case QMetaType::Double: {
        auto* decimal = new DecimalSpinBox(parent);
        decimal->setFrame(false);
        decimal->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
        return decimal;
    }
    case QMetaType::Int: {
        auto* integer = new IntegerSpinBox(parent);
        integer->setFrame(false);
        integer->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        return integer;
    }
    default:
        break;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* dateTimeEditor = qobject_cast<QDateTimeEdit*>(editor)) {
        dateTimeEditor->setTimeSpec(Qt::UTC);
        if (qobject_cast<QTimeEdit*>(editor))
            dateTimeEditor->setDisplayFormat(TimeFormat);
    }
    return editor;
}

void CustomItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    showRefusedText(editor, index);
}

QString CustomItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    if (value.type() == QVariant::Time)
        return value.toTime().toString(TimeFormat);
    return QStyledItemDelegate::displayText(value, locale);
}
