#include "CustomItemDelegate.h"

#include <QDateTimeEdit>
#include <QTime>
#include <QTimeEdit>

namespace {

const QString TimeFormat = QStringLiteral("HH:mm:ss");

} // namespace

CustomItemDelegate::CustomItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

CustomItemDelegate::~CustomItemDelegate() = default;

QWidget* CustomItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* dateTimeEditor = qobject_cast<QDateTimeEdit*>(editor)) {
        dateTimeEditor->setTimeSpec(Qt::UTC);
        if (qobject_cast<QTimeEdit*>(editor))
            dateTimeEditor->setDisplayFormat(TimeFormat);
    }
    return editor;
}

QString CustomItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    if (value.type() == QVariant::Time)
        return value.toTime().toString(TimeFormat);
    return QStyledItemDelegate::displayText(value, locale);
}
