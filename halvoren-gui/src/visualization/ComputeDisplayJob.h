#ifndef HALVOREN_COMPUTEDISPLAYJOB_H
#define HALVOREN_COMPUTEDISPLAYJOB_H

#include "visualization/Array.h"
#include "visualization/Display.h"
#include "visualization/SubDisplayData.h"

#include "data/DataContainer.h"

#include "ILogger.h"

#include <QElapsedTimer>
#include <QRectF>

#include <qwt_scale_map.h>

// One display request and its result: the node's chains meeting the visible range, each
// reduced to columns, summed up and classified into overlap regions.
class ComputeDisplayJob
{
public:
    ComputeDisplayJob();
    virtual ~ComputeDisplayJob();

    // Reads the container under its read lock only while the chains are copied.
    void compute(PDataContainer container);
    // Cuts the range at the ends of every chain's copy and classifies each interval by
    // the chains holding samples there.
    void computeRegions(const Array<SubDisplayData>& datas);

    QElapsedTimer m_timer;
    bool m_computed = false;
    qint64 m_displayUpdate = 0;
    QwtScaleMap m_xMap;
    QwtScaleMap m_yMap;
    QRectF m_canvasRect;
    double m_tstart = 0.0;
    double m_tend = 0.0;
    double m_timePerPixel = 0.0;
    bool m_doUpscale = false;
    bool m_bDisplaySamples = false;
    Display m_result;
};

#endif // HALVOREN_COMPUTEDISPLAYJOB_H
