#ifndef HALVOREN_IVISUALIZATION_H
#define HALVOREN_IVISUALIZATION_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "visualization/SpanChannel.h"

#include <QImage>
#include <QList>

// What the core asks of the program's time-series view: marker queries and plot images.
// The view implements it and registers itself with the visualization controller.
class HALVOREN_CORE_EXPORT IVisualization
{
public:
    virtual ~IVisualization() = default;

    // Whether the plots of the listed nodes carry markers.
    virtual bool isMarkersExist(QList<NodeIdentifier> nodeIds) = 0;
    // Images of the selected plots; a width or height of 0 keeps the natural size.
    virtual QList<QImage> createImage(int width, int height) = 0;
    // Image of one node's plot; (0, 0) keeps the size shown.
    virtual QImage createImage(NodeIdentifier nodeId, int width, int height) = 0;
    // Image of a channel's samples over a span (ms since the epoch), drawn apart from the
    // view at the size its plot shows, whatever the plot shows or whether it is in sight.
    virtual QImage createSpanImage(const SpanChannel& channel, double tStart, double tEnd) = 0;
};

#endif // HALVOREN_IVISUALIZATION_H
