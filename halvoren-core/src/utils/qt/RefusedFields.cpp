#include "utils/qt/RefusedFields.h"

#include "utils/qt/TypedDateTimeReader.h"
#include "utils/qt/TypedTextGuard.h"
#include "utils/qt/TypedCellDelegate.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace {

QString plainLabel(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QString widgetLabel(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return plainLabel(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return plainLabel(button->text());
    return QString();
}

// The grid that holds `field`, searched from `layout` down.
QGridLayout* gridHolding(QLayout* layout, const QWidget* field)
{
    if (!layout)
        return nullptr;
    auto* grid = qobject_cast<QGridLayout*>(layout);
    if (grid && grid->indexOf(const_cast<QWidget*>(field)) >= 0)
        return grid;
    for (int i = 0; i < layout->count(); ++i)
        if (QGridLayout* inner = gridHolding(layout->itemAt(i)->layout(), field))
            return inner;
    return nullptr;
}

// The field's name as the operator reads it: its label, its accessible name, or the first
// text on its row of the form (or a row above, where the field completes a choice).
QString fieldName(const QWidget* field)
{
    const QWidget* window = field->window();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == field)
            return plainLabel(label->text());
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    QGridLayout* grid = field->parentWidget() ? gridHolding(field->parentWidget()->layout(), field) : nullptr;
    if (!grid)
        return QString();
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(grid->indexOf(const_cast<QWidget*>(field)), &row, &column, &rowSpan, &columnSpan);
    for (; row >= 0; --row) {
        for (int before = 0; before < column; ++before) {
            QLayoutItem* item = grid->itemAtPosition(row, before);
            const QString name = item ? widgetLabel(item->widget()) : QString();
            if (!name.isEmpty())
                return name;
        }
    }
    return QString();
}

QString named(const QString& name, const QString& refusal)
{
    return name.isEmpty() ? refusal : RefusedFields::tr("%1 : %2").arg(name, refusal);
}

// The cell's parameter, as its row names it.
QString rowName(const QModelIndex& index)
{
    return index.sibling(index.row(), 0).data(Qt::DisplayRole).toString();
}

} // namespace

namespace {

// The first refused field of an area: its word, and where the operator mends it.
struct Refused
{
    QString word;
    QWidget* field = nullptr;
    QAbstractItemView* view = nullptr;
    QModelIndex cell;
};

Refused firstRefused(const QWidget* area)
{
    for (QAbstractSpinBox* field : area->findChildren<QAbstractSpinBox*>()) {
        const QString refusal = TypedTextGuard::refusalOf(field);
        if (refusal.isEmpty() || !field->isVisibleTo(area))
            continue;
        // An editor open in a table cell (a child of its viewport) is named by its row.
        for (QWidget* above = field->parentWidget(); above && above != area; above = above->parentWidget())
            if (auto* view = qobject_cast<QAbstractItemView*>(above))
                return {named(rowName(view->indexAt(field->geometry().center())), refusal), field};
        return {named(fieldName(field), refusal), field};
    }
    for (QDateTimeEdit* field : area->findChildren<QDateTimeEdit*>()) {
        if (!field->isVisibleTo(area) || !field->isEnabled() || field->isReadOnly())
            continue;
        // The earliest date stands for "no date": it is never sent as one.
        if (!field->specialValueText().isEmpty() && field->dateTime() == field->minimumDateTime())
            return {named(fieldName(field), TypedDateTimeReader::tr("Saisir une date.")), field};
    }
    for (QAbstractItemView* view : area->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model || !view->isVisibleTo(area) || !view->isEnabled())
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex cell = model->index(row, column);
                const QString refusal = cell.data(TypedCellDelegate::RefusalRole).toString();
                if (!refusal.isEmpty())
                    return {named(rowName(cell), refusal), nullptr, view, cell};
                // A date cell nobody filled holds no date to send.
                const QVariant value = cell.data(Qt::EditRole);
                if ((cell.flags() & Qt::ItemIsEditable) && value.userType() == QMetaType::QDateTime
                    && !value.toDateTime().isValid())
                    return {named(rowName(cell), TypedDateTimeReader::tr("Saisir une date.")), nullptr, view, cell};
            }
        }
    }
    return {};
}

} // namespace

QString RefusedFields::firstIn(const QWidget* area)
{
    return firstRefused(area).word;
}

void RefusedFields::focusFirstIn(const QWidget* area)
{
    const Refused refused = firstRefused(area);
    if (refused.field) {
        refused.field->setFocus(Qt::OtherFocusReason);
    } else if (refused.view) {
        // The cell's editor opens on the text it kept.
        refused.view->setFocus(Qt::OtherFocusReason);
        refused.view->setCurrentIndex(refused.cell);
        refused.view->edit(refused.cell);
    }
}

bool RefusedFields::stopCommand(QWidget* area, const std::function<void(const QString& refused)>& tell)
{
    const QString refused = afterTyping(area);
    if (refused.isEmpty())
        return false;
    tell(refused);
    focusFirstIn(area);
    return true;
}

QString RefusedFields::afterTyping(QWidget* area)
{
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && area->isAncestorOf(focused)) {
        // Leaving the field ends its typing; a field (not a cell's editor, which closes)
        // takes the focus back.
        focused->clearFocus();
        if (focused && focused->isVisible())
            focused->setFocus(Qt::OtherFocusReason);
    }
    return firstIn(area);
}
