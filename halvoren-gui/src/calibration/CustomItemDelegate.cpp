#include "CustomItemDelegate.h"

#include "utils/qt/TypedDateTimeField.h"
#include "utils/qt/TypedNumberSpinBox.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTime>

#include <limits>

namespace {

const QString TimeFormat = QStringLiteral("HH:mm:ss");

// The text a date editor opened on a cell without a date proposes; left as it is, the cell
// stays without one.
const char* const ProposedText = "halvorenProposedText";

QLineEdit* textOf(QWidget* editor)
{
    return editor->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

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
        // The editor would show its own initial date, which nobody chose: it proposes the
        // present minute instead, stored only once the operator changes it.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        date->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC));
        editor->setProperty(ProposedText, textOf(editor)->text());
    }
    showRefusedText(editor, index);
}

void CustomItemDelegate::storeValue(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QVariant proposed = editor->property(ProposedText);
    QLineEdit* text = textOf(editor);
    if (proposed.isValid() && text && text->text() == proposed.toString() && !text->isModified())
        return;
    TypedCellDelegate::storeValue(editor, model, index);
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
