#include "utils/qt/FocusChain.h"

#include <QAbstractItemView>
#include <QList>
#include <QWidget>

namespace {

// The block's controls in the order Tab walks them now; a control that hands its focus to
// another (a spin box to its line) is walked as that other one.
QList<QWidget*> controlsOf(QWidget* block)
{
    QList<QWidget*> controls;
    QWidget* walked = block;
    do {
        if ((walked == block || block->isAncestorOf(walked)) && (walked->focusPolicy() & Qt::TabFocus)
            && !walked->focusProxy())
            controls.append(walked);
        walked = walked->nextInFocusChain();
    } while (walked && walked != block);
    return controls;
}

} // namespace

void FocusChain::placeAfter(QWidget* before, QWidget* block)
{
    if (!before || !block)
        return;
    // Each control taken out of its place and put after the one before it: the block ends
    // where `before` led.
    QWidget* previous = before;
    for (QWidget* control : controlsOf(block)) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QWidget* FocusChain::firstControlIn(QWidget* block)
{
    if (!block)
        return nullptr;
    for (QWidget* control : controlsOf(block))
        if (control->isVisibleTo(block->window()) && control->isEnabled())
            return control;
    return nullptr;
}

void FocusChain::walkThroughOnce(QAbstractItemView* table)
{
    if (!table)
        return;
    table->setTabKeyNavigation(false);
    placeAfter(table, table->viewport());
}
