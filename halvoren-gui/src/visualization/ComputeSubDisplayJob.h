#ifndef HALVOREN_COMPUTESUBDISPLAYJOB_H
#define HALVOREN_COMPUTESUBDISPLAYJOB_H

#include "visualization/Array.h"
#include "visualization/ChainSamples.h"
#include "visualization/DisplayPixel.h"

#include "data/ContinuousDataPacket.h"

#include "ILogger.h"
#include <QList>
#include <QPointF>

#include <vector>

// Reduces one chain to one entry per screen column of the visible range: first the chain's
// samples around the range are taken (container locked; shares of the blocks' samples, or,
// on the plain path, summaries of the blocks lying whole in one column), then, with the lock
// released, the samples are reduced where they lie, or copied and reduced on their eight-fold
// upsampled signal.
//
// Non-finite values are left out of every column, so one bad sample cannot poison a
// column's extremes, the display's amplitude or its offset.
class ComputeSubDisplayJob
{
public:
    // Samples copied beyond each end of the visible range: the interpolation kernel's
    // context and the chain's neighbour points.
    static constexpr int Margin = 40;

    // First and last upsampled index of the values falling in one column; -1: none.
    struct PxRange
    {
        int idx1 = -1;
        int idx2 = -1;
    };

    ComputeSubDisplayJob();
    virtual ~ComputeSubDisplayJob();

    // Chain indexes of the samples taken for a view whose bracketing samples the chain's
    // getIndexesForRange() gave: those and the margin beyond; -1 when none.
    static Range takenRange(const ContinuousDataPacket& packet, const Range& bracketing);

    // With the container's read lock held: takes the samples around [tstart, tend], their
    // blocks' frequencies and sensitivities and the neighbour points, for columns of
    // timePerPixel. Nothing of the container is kept past the lock.
    void prepareSubDisplay(ContinuousDataPacket* packet, const double& tstart, const double& tend,
                           const double& timePerPixel);
    // Without the lock: reduces the samples taken (copying them to xData and yData first on
    // the upsampled path).
    void compute(const double& tstart, const double& tend, const double& timePerPixel);

    // Column ranges of the upsampled signal over [t1, t2] and the last upsampled index
    // before t1 and the first after t2; both indexes must be -1 on entry.
    static void computePixelRange(const double& t1, const double& t2, const double& timeFactor,
                                  const Array<double>& xData, Array<PxRange>& pxRanges, int& leftDataIdx,
                                  int& rightDataIdx);

    // Number of columns of [tstart, tend] at timePerPixel; 0 for a degenerate time axis. A
    // view a whole number of columns wide counts them all, though its ends and time per pixel,
    // derived from one scale map, leave the quotient a rounding error short of that number.
    static int columnCount(const double& tstart, const double& tend, const double& timePerPixel);

    // The display jobs' logger, fetched once: fetching a logger takes the logging library's
    // lock, which every display on every pool worker took again, one job per chain.
    static const HalvorenLogger& logger();

    // The samples around the range, read in place; only the plain path without sample dots
    // and comparisons takes summaries.
    ChainSamples samples;
    // Their copy, made only for the upsampled path, which works on arrays.
    Array<double> xData;
    Array<float> yData;
    // Sampling frequency and sensitivity of the blocks the samples touch, in block order; a
    // value equal to the one before is not repeated.
    QList<double> fe;
    QList<double> sensitivity;
    bool doUpscale = false;
    // Whether the columns keep the chain's own samples for the sample dots; they cost a
    // copy of every visible sample, so they are kept only when the dots are drawn.
    bool keepSampleValues = false;
    // Whether the chain's samples are compared with another chain's where they overlap: then
    // every sample is taken, none summed up.
    bool comparedWithOtherChains = false;
    Array<DisplayPixel> pixels;
    QPointF leftPoint;
    QPointF rightPoint;

private:
    void copySamples();
    void reducePlain(const double& tstart, const double& timeFactor);
    void fillSampleValues(const std::vector<PxRange>& runs);
    void reduceUpsampled(const double& tstart, const double& tend, const double& timeFactor);
    void setNeighbourPointsFromUpsampled(int leftDataIdx, int rightDataIdx);
};

#endif // HALVOREN_COMPUTESUBDISPLAYJOB_H
