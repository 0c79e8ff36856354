#include "utils/qt/TypedCellDelegate.h"
#include "utils/qt/OperatorLocale.h"

#include "utils/qt/TypedTextGuard.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QToolTip>

namespace {

// The cell an editor was opened on, for Escape.
const char* const EditedCell = "halvorenEditedCell";

const QColor RefusedText(Qt::red);
const QColor RefusedBackground(255, 228, 228);

void forget(QAbstractItemModel* model, const QModelIndex& index)
{
    // Each store tells the table's owner of a change: none when nothing was kept.
    if (!index.data(TypedCellDelegate::RefusedTextRole).isValid())
        return;
    model->setData(index, QVariant(), TypedCellDelegate::RefusedTextRole);
    model->setData(index, QVariant(), TypedCellDelegate::RefusalRole);
}

} // namespace

TypedCellDelegate::TypedCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TypedCellDelegate::showRefusedText(QWidget* editor, const QModelIndex& index) const
{
    editor->setProperty(EditedCell, QVariant::fromValue(QPersistentModelIndex(index)));
    const QVariant refused = index.data(RefusedTextRole);
    auto* text = editor->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (refused.isValid() && text && qobject_cast<QAbstractSpinBox*>(editor))
        text->setText(refused.toString());
}

void TypedCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString refusal = TypedTextGuard::refusalOf(editor);
    if (!refusal.isEmpty()) {
        model->setData(index, static_cast<QAbstractSpinBox*>(editor)->text(), RefusedTextRole);
        model->setData(index, refusal, RefusalRole);
        return;
    }
    // Tab and a click elsewhere commit before the editor reads its text.
    if (auto* box = qobject_cast<QAbstractSpinBox*>(editor))
        box->interpretText();
    // The value goes first: the view answers any change of the cell by putting the cell's
    // value back in its open editor, which would then hold the former one.
    storeValue(editor, model, index);
    forget(model, index);
}

void TypedCellDelegate::storeValue(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool TypedCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        const auto cell = object->property(EditedCell).value<QPersistentModelIndex>();
        if (cell.isValid())
            forget(const_cast<QAbstractItemModel*>(cell.model()), cell);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool TypedCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    const QString refusal = index.data(RefusalRole).toString();
    if (event->type() != QEvent::ToolTip || refusal.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), refusal, view->viewport(), view->visualRect(index));
    return true;
}

void TypedCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // A number cell shows the mark its editor reads.
    option->locale = OperatorLocale::current();
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant refused = index.data(RefusedTextRole);
    if (!refused.isValid())
        return;
    option->text = refused.toString();
    option->palette.setColor(QPalette::Text, RefusedText);
    option->palette.setColor(QPalette::HighlightedText, RefusedText);
    option->backgroundBrush = RefusedBackground;
}
