/*
 * Turns the samples of a container between two times into what a view draws: one sub-display per
 * chain, figures over the whole view, and regions telling where chains agree or differ. Under the
 * container's read lock, compute only counts the samples in view and lets one sub-job per chain
 * take its share of the data; the columns are worked out after the unlock. The sub-jobs' columns
 * are then merged into m_result, and the samples they took are handed to computeRegions, which
 * compares the chains over their common times. The view's times, time per pixel and options must
 * be set before compute runs, and m_computed turns true only when the whole result is in place.
 */
#include "visualization/ComputeDisplayJob.h"

#include "visualization/ComputeSubDisplayJob.h"

#include "data/ContinuousDataPacket.h"
#include "log/LoggerFactory.h"
#include "utils/qt/OperatorLocale.h"
#include "utils/timeConversion/UtcText.h"

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <vector>

using namespace Halvoren::Core::Log;

namespace {

// The common value of a list as text, or nothing when the list is empty or not uniform.
QString uniformValueText(const QList<double>& values)
{
    // Returns before first() is called, which needs a list that is not empty.
    if (values.isEmpty())
        return QString();
    for (const double value : values) {
        // Exact comparison: 100, 100 gives a text, 100, 200 none. A NaN differs even from itself,
        // so a list holding one gives no text either.
        if (value != values.first())
            return QString();
    }
    return OperatorLocale::number(values.first());
}

// Whether two runs of samples hold exactly the same times and values (a NaN equals nothing).
bool sameSamples(const ChainSamples& a, int aStart, const ChainSamples& b, int bStart, int length)
{
    // Two empty runs are equal. Returning here also avoids building cursors, which look up their
    // start sample at once and assert that it lies in no summary.
    if (length == 0)
        return true;
    ChainSamples::Cursor aAt(a, aStart);
    ChainSamples::Cursor bAt(b, bStart);
    for (int k = 0; k < length; ++k, aAt.next(), bAt.next()) {
        if (!(aAt.time() == bAt.time()) || !(aAt.value() == bAt.value()))
            return false;
    }
    return true;
}

// Which chains' taken samples share time with another chain's: the regions compare their
// samples there. Under the container's lock.
std::vector<bool> chainsComparedWithOthers(const QList<ContinuousDataPacket*>& chains, double tstart, double tend)
{
    struct Span
    {
        double first;
        double last;
    };
    std::vector<Span> spans;
    for (const ContinuousDataPacket* chain : chains) {
        const Range taken = ComputeSubDisplayJob::takenRange(*chain, chain->getIndexesForRange(tstart, tend));
        // A chain with nothing taken still gets an entry, with its ends reversed, so that entry i
        // stays that of chain i.
        spans.push_back(taken.idx1 < 0 ? Span{1.0, 0.0} : Span{chain->time(taken.idx1), chain->time(taken.idx2)});
    }
    std::vector<bool> compared(spans.size(), false);
    for (size_t i = 0; i < spans.size(); ++i) {
        for (size_t j = i + 1; j < spans.size(); ++j) {
            // Spans include both ends, so chains that merely touch count as sharing time: 0 to 10
            // and 10 to 20 are both marked.
            if (spans[i].first <= spans[j].last && spans[j].first <= spans[i].last)
                compared[i] = compared[j] = true;
        }
    }
    return compared;
}

} // namespace

ComputeDisplayJob::ComputeDisplayJob() = default;

ComputeDisplayJob::~ComputeDisplayJob()
{
    HALVOREN_LOG(ComputeSubDisplayJob::logger(), LogLevels::Debug, QStringLiteral("Destruction du ComputeDisplayJob"));
}

// Holds the lock for as short a time as it can: whatever needs the container or its chains happens
// before the unlock, the long computation after it. With a null container it returns early and
// leaves m_result and m_computed as they were.
void ComputeDisplayJob::compute(PDataContainer container)
{
    m_timer.start();
    if (!container)
        return;

    std::vector<ComputeSubDisplayJob> jobs;
    container->lockForRead();
    const QString unit = container->unit();
    const QList<ContinuousDataPacket*> chains = container->packetsForRange(m_tstart, m_tend);
    HALVOREN_LOG(ComputeSubDisplayJob::logger(), LogLevels::Debug,
                 QStringLiteral("Mise à jour de la vue avec TStart = %1, TEnd = %2, time per pixel = %3 ms")
                     .arg(UtcText::toMillisecond(m_tstart), UtcText::toMillisecond(m_tend))
                     .arg(m_timePerPixel));
    const bool filtered = container->isFiltered();
    qint64 inView = 0;
    for (const ContinuousDataPacket* chain : chains) {
        // The bracketing samples lie at or beyond the view's ends.
        const Range around = chain->getIndexesForRange(m_tstart, m_tend);
        if (around.idx1 < 0 || around.idx2 < 0)
            continue;
        // Leaves out the bracketing samples outside the view. With indexes 4 and 9 both outside,
        // samples 5 to 8 count, which makes 4; with 4 and 5 both outside, first is 5 and last 4,
        // which makes 0.
        const int first = chain->time(around.idx1) < m_tstart ? around.idx1 + 1 : around.idx1;
        const int last = chain->time(around.idx2) > m_tend ? around.idx2 - 1 : around.idx2;
        inView += std::max(last - first + 1, 0);
    }
    jobs.resize(static_cast<size_t>(chains.size()));
    const std::vector<bool> compared = chainsComparedWithOthers(chains, m_tstart, m_tend);
    for (int i = 0; i < chains.size(); ++i) {
        ComputeSubDisplayJob& job = jobs[static_cast<size_t>(i)];
        job.doUpscale = m_doUpscale;
        job.keepSampleValues = m_bDisplaySamples;
        // Set before the preparation, since a block taken as a summary holds no samples for
        // computeRegions to compare.
        job.comparedWithOtherChains = compared[static_cast<size_t>(i)];
        job.prepareSubDisplay(chains.at(i), m_tstart, m_tend, m_timePerPixel);
    }
    // From here on the chain pointers are not used again; the jobs work from what they took under
    // the lock.
    container->unlock();

    const int n = static_cast<int>(jobs.size());
    for (int i = 0; i < n; ++i) {
        HALVOREN_LOG(ComputeSubDisplayJob::logger(), LogLevels::Debug, QStringLiteral("Compute sub display %1/%2").arg(i).arg(n));
        jobs[static_cast<size_t>(i)].compute(m_tstart, m_tend, m_timePerPixel);
    }
    HALVOREN_LOG(ComputeSubDisplayJob::logger(), LogLevels::Debug, QStringLiteral("Affichage calculées en %1 ms").arg(m_timer.elapsed()));

    QList<double> frequencies;
    QList<double> sensitivities;
    Array<SubDisplayData> datas(n);
    qint64 totalCount = 0;
    double totalSum = 0.0;
    bool hasValue = false;
    float minimum = 0.0f;
    float maximum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const ComputeSubDisplayJob& job = jobs[static_cast<size_t>(i)];
        frequencies.append(job.fe);
        sensitivities.append(job.sensitivity);
        SubDisplay subDisplay;
        subDisplay.pixels = job.pixels;
        subDisplay.leftPoint = job.leftPoint;
        subDisplay.rightPoint = job.rightPoint;
        m_result.m_subDisplays.append(subDisplay);
        datas[i].samples = job.samples;
        for (int p = 0; p < job.pixels.count(); ++p) {
            const DisplayPixel& pixel = job.pixels[p];
            // A column without counted values has no extremes or sum to contribute.
            if (pixel.n <= 0)
                continue;
            totalCount += pixel.n;
            totalSum += pixel.sum;
            // The extremes start from the first column that has values, not from 0: for values
            // between 5 and 8, a start at 0 would give a minimum of 0.
            if (!hasValue) {
                minimum = pixel.min;
                maximum = pixel.max;
                hasValue = true;
            } else {
                minimum = std::min(minimum, pixel.min);
                maximum = std::max(maximum, pixel.max);
            }
        }
    }
    // The sub-jobs go here, in this thread: from now on only the result shares the columns.
    jobs.clear();

    DisplayInfo& info = m_result.m_displayInfo;
    info.m_unit = unit;
    info.m_fe = uniformValueText(frequencies);
    info.m_sensitivity = uniformValueText(sensitivities);
    info.m_filtered = filtered;
    // Tells a view whose samples gave no counted value from a view with no samples at all.
    info.m_nonFiniteOnly = totalCount == 0 && inView > 0;
    if (totalCount > 0) {
        // The total is kept in 64 bits and capped only for the int field; the mean below divides
        // by the uncapped total.
        info.m_count = static_cast<int>(std::min<qint64>(totalCount, std::numeric_limits<int>::max()));
        info.m_minValue = minimum;
        info.m_maxValue = maximum;
        info.m_amplitude = info.m_maxValue - info.m_minValue;
        // The mean over samples, not over columns: 3 values summing to 6 and a single value of 10
        // give 16 / 4 = 4, where averaging the two column means would give 6.
        info.m_offset = totalSum / double(totalCount);
    }
    HALVOREN_LOG(ComputeSubDisplayJob::logger(), LogLevels::Debug, QStringLiteral("Informations calculées en %1 ms").arg(m_timer.elapsed()));
    computeRegions(datas);
    HALVOREN_LOG(ComputeSubDisplayJob::logger(), LogLevels::Debug, QStringLiteral("Regions calculées en %1 ms").arg(m_timer.elapsed()));
    m_computed = true;
}

// Cuts the view at each chain's first and last sample, then classifies every stretch between two
// cuts. For a view from 0 to 100 with chains over 0 to 60 and 40 to 100, the cuts are 0, 40, 60
// and 100: the outer regions have one chain each, and only 40 to 60 is compared.
void ComputeDisplayJob::computeRegions(const Array<SubDisplayData>& datas)
{
    QVector<double> cuts;
    cuts.append(m_tstart);
    for (int i = 0; i < datas.count(); ++i) {
        const ChainSamples& samples = datas[i].samples;
        if (samples.count() > 0)
            cuts << samples.time(0) << samples.time(samples.count() - 1);
    }
    cuts.append(m_tend);
    std::sort(cuts.begin(), cuts.end());
    // Equal cuts would make regions of no length; unique removes only neighbours, hence the sort
    // before it.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    QVector<Region> regions;
    if (cuts.size() >= 2) {
        regions.resize(cuts.size() - 1);
        for (int r = 0; r < regions.size(); ++r) {
            regions[r].tstart = cuts.at(r);
            regions[r].tend = cuts.at(r + 1);
        }
    }

    // Per region, the first chain with data there is the reference the others compare to.
    QVector<int> referenceChain(regions.size(), -1);
    QVector<int> referenceStart(regions.size(), -1);
    QVector<int> referenceLength(regions.size(), 0);
    QVector<int> cutIndexes(cuts.size());
    for (int chain = 0; chain < datas.count(); ++chain) {
        const ChainSamples& samples = datas[chain].samples;
        const int count = samples.count();
        int s = 0;
        for (int c = 0; c < cuts.size(); ++c) {
            if (s < count && samples.time(s) <= cuts.at(c)) {
                // Gives the first sample not before the cut, or count when the chain ends before
                // it. The cuts ascend, so each search can start where the previous one stopped.
                s = samples.lowerBound(s, cuts.at(c));
                cutIndexes[c] = s;
            } else {
                cutIndexes[c] = -1;
            }
        }
        for (int r = 0; r < regions.size(); ++r) {
            // The run goes from start up to but not including end: a sample exactly on a cut
            // belongs to the region that begins there.
            const int start = cutIndexes.at(r);
            const int end = cutIndexes.at(r + 1);
            // An empty run counts: the chain crosses the region between two of its samples.
            if (start == -1 || end == -1 || start == count || end == count || end < start)
                continue;
            Region& region = regions[r];
            if (referenceChain.at(r) == -1) {
                region.kind = Region::UNIQUE_DATA;
                referenceChain[r] = chain;
                referenceStart[r] = start;
                referenceLength[r] = end - start;
            } else if (region.kind != Region::DIFFERENT_DATA) {
                // Lengths are compared first, so sameSamples never reads past the reference's run.
                // Once a region is DIFFERENT_DATA, later chains cannot turn it back, even if they
                // match the reference.
                const bool same = end - start == referenceLength.at(r)
                                  && sameSamples(datas[referenceChain.at(r)].samples, referenceStart.at(r), samples,
                                                 start, end - start);
                region.kind = same ? Region::SAME_DATA : Region::DIFFERENT_DATA;
            }
        }
    }
    m_result.m_regions = regions;
}
