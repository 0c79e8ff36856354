#ifndef HALVOREN_SPANCHANNEL_H
#define HALVOREN_SPANCHANNEL_H

#include "HalvorenPluginTypes.h"
#include "data/DataContainer.h"

#include <QString>

// A channel drawn over a span apart from the views (a validation's pictures). Its samples
// and its name are handed over with it: the node that stood for it may have left the views
// and the source's tree since (a reconnection gives the channel a new node). The identifier
// is the node the views may still show it as; its plot lends the picture its size and colour.
struct SpanChannel
{
    NodeIdentifier id = UnknownNodeIdentifier;
    QString name;
    PDataContainer data;
};

#endif // HALVOREN_SPANCHANNEL_H
