#ifndef PAGESCROLLAREA_H
#define PAGESCROLLAREA_H

#include <QScrollArea>

// Holds a page that may be taller or wider than the room a small screen leaves it: the page
// scrolls rather than making the window larger than the screen. It still asks for the
// page's whole size, so that a window with room shows the page as before.
class PageScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    // Takes the page.
    explicit PageScrollArea(QWidget* page, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

#endif // PAGESCROLLAREA_H
