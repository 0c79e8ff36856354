#ifndef HALVOREN_FOCUSCHAIN_H
#define HALVOREN_FOCUSCHAIN_H

#include "HalvorenCoreExport.h"

class QAbstractItemView;
class QWidget;

// A widget put into a window after the window was built (an editor chosen at run time, a
// device's page) joins the end of the window's Tab order, far from where it is seen: Tab
// from the control before it went elsewhere. This gives it its place.
class HALVOREN_CORE_EXPORT FocusChain
{
public:
    // Tab goes from `before` to the controls of `block` (block and its children that take
    // Tab focus, in their own order), then on to where it went from `before`. Nothing
    // changes when block holds no such control.
    static void placeAfter(QWidget* before, QWidget* block);
    // The first control of `block` shown and open to input, to give it the focus a window
    // gives its first control (Tab order goes round: a block made after a dialog's buttons
    // follows them, and the dialog would open on a button); null when none is.
    static QWidget* firstControlIn(QWidget* block);
    // Tab walks the table, then the controls put in its cells in the order they were put,
    // and leaves it at either end: a table's own Tab would go from cell to cell, round
    // and round, and the controls after it could not be reached.
    static void walkThroughOnce(QAbstractItemView* table);
};

#endif // HALVOREN_FOCUSCHAIN_H
