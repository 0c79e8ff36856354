#ifndef HALVOREN_SUBDISPLAY_H
#define HALVOREN_SUBDISPLAY_H

#include "visualization/Array.h"
#include "visualization/DisplayPixel.h"

#include <QPointF>

// What the curve draws for one gap-free chain: its columns and the chain's points just
// outside them (a null point when there is none).
struct SubDisplay
{
    Array<DisplayPixel> pixels;
    QPointF leftPoint;
    QPointF rightPoint;
};

#endif // HALVOREN_SUBDISPLAY_H
