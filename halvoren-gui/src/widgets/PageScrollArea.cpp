#include "widgets/PageScrollArea.h"

PageScrollArea::PageScrollArea(QWidget* page, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(page->objectName() + QStringLiteral("ScrollArea"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // A scroll area takes the focus by default: Tab would stop on the page's frame, showing
    // nothing to act on. The page's own controls are the stops, and it scrolls to each.
    setFocusPolicy(Qt::NoFocus);
    setWidget(page);
}

QSize PageScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
}
