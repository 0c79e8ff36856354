/*
 * Answers tool-tip events before the view does: the filter sits on the viewport, where they
 * arrive, and compares the width the delegate wants with the cell's.
 */
#include "widgets/CutCellToolTip.h"

#include <QAbstractItemView>
#include <QStyleOptionViewItem>
#include <QHelpEvent>
#include <QToolTip>

CutCellToolTip::CutCellToolTip(QAbstractItemView* view) : QObject(view), m_view(view) {}

void CutCellToolTip::install(QAbstractItemView* view)
{
    view->viewport()->installEventFilter(new CutCellToolTip(view));
}

bool CutCellToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || watched != m_view->viewport())
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = m_view->indexAt(help->pos());
    if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
        return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell = m_view->visualRect(index);
    // What the delegate asks for the whole text against the room the column gives it.
    QStyleOptionViewItem option;
    // This also fills font and rect from the viewport, so both are set after it.
    option.initFrom(m_view->viewport());
    option.font = m_view->font();
    option.rect = cell;
    const int wanted = m_view->itemDelegate(index)->sizeHint(option, index).width();
    if (text.isEmpty() || wanted <= cell.width()) {
        // A tip left from a cut cell goes away here, and true ends the event.
        QToolTip::hideText();
        return true;
    }
    // Given the cell's rectangle, the tip hides once the pointer leaves it.
    QToolTip::showText(help->globalPos(), text, m_view->viewport(), cell);
    return true;
}
