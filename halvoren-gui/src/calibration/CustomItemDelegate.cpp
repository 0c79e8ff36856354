#include "CustomItemDelegate.h"

#include "utils/qt/TypedDateTimeField.h"
#include "utils/qt/TypedNumberSpinBox.h"

#include <QDateTime>
#include <QTime>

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
    case QMetaType::QDateTime: {
        // Dates are typed whole, as numbers are.
        auto* date = new DateTimeField(parent);
        date->setFrame(false);
        date->setTimeSpec(Qt::UTC);
        return date;
    }
    case QMetaType::QTime: {
        auto* time = new TimeField(parent);
        time->setFrame(false);
        time->setTimeSpec(Qt::UTC);
        time->setDisplayFormat(TimeFormat);
        return time;
    }
    default:
        break;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void CustomItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    const QVariant value = index.data(Qt::EditRole);
    auto* date = qobject_cast<QDateTimeEdit*>(editor);
    if (date && value.userType() == QMetaType::QDateTime && !value.toDateTime().isValid()) {
        // The editor would show its own initial date, far in the past: it offers the present
        // minute instead, taken as any date it shows when the editing ends (Escape leaves
        // the cell without one).
        const QDateTime now = QDateTime::currentDateTimeUtc();
        date->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC));
    }
    showRefusedText(editor, index);
}

QString CustomItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    if (value.type() == QVariant::Time)
        return value.toTime().toString(TimeFormat);
    // The date as its editor shows it, with the year's four digits.
    if (value.type() == QVariant::DateTime)
        return QLocale().toString(value.toDateTime(), TypedDateTimeReader::shortDateTimeFormat());
    return QStyledItemDelegate::displayText(value, locale);
}
