#ifndef HALVOREN_SCROLLDATA_H
#define HALVOREN_SCROLLDATA_H

#include "qwt/ScrollZoomer.h"

class ScrollBar;

// One direction of a scroll zoomer: its bar (made on first need) and where it runs.
struct ScrollData
{
    ScrollData() = default;
    ~ScrollData();
    Q_DISABLE_COPY(ScrollData)

    ScrollBar* scrollBar = nullptr;
    ScrollZoomer::ScrollBarPosition position = ScrollZoomer::OppositeToScale;
    Qt::ScrollBarPolicy mode = Qt::ScrollBarAsNeeded;
};

#endif // HALVOREN_SCROLLDATA_H
