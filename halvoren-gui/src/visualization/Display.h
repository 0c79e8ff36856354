#ifndef HALVOREN_DISPLAY_H
#define HALVOREN_DISPLAY_H

#include "visualization/DisplayInfo.h"
#include "visualization/Region.h"
#include "visualization/SubDisplay.h"

#include <QList>
#include <QRectF>
#include <QVector>

#include <qwt_scale_map.h>

// One computed view of a node's curve. Copies are cheap: they share the sub-displays and,
// through them, the column arrays.
struct Display
{
    // Consecutive intervals in time order, covering the range and the copied margins.
    QVector<Region> m_regions;
    // One entry per chain meeting the range, in the container's order.
    QList<SubDisplay> m_subDisplays;
    DisplayInfo m_displayInfo;
    // What the display was computed for.
    QRectF m_canvasRect;
    QwtScaleMap m_xMap;
    QwtScaleMap m_yMap;
    // Data-change stamp of the request (ms since the epoch).
    qint64 m_displayUpdate = -1;
};

#endif // HALVOREN_DISPLAY_H
