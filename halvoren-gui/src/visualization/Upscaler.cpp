/*
 * Upsamples an array eightfold in three doubling stages, computing values as they are asked for.
 * At each stage an even index copies the value at half that index from the stage before, and an
 * odd one is interpolated with the half-band kernel. The first two stages keep sliding windows;
 * the third is computed straight into the caller's output. Requests should go forward from
 * initialize(), because going back behind a window restarts both.
 */
#include "visualization/Upscaler.h"

#include "visualization/HalfBandKernel.h"

#include "log/LoggerFactory.h"

#include <algorithm>

using namespace Halvoren::Core::Log;

namespace {

// Values a stage window holds before it slides; it keeps the last KeptValues, more than
// the 23 that the next stage's window may still read behind the newest value.
constexpr int WindowCapacity = 4096;
// A smaller number would let a slide drop values that the next stage has yet to read.
constexpr int KeptValues = 32;

// Fetched once: fetching a logger takes the logging library's lock, and an upscaler is made
// for every upsampled display.
const HalvorenLogger& upscalerLogger()
{
    static const HalvorenLogger shared = LoggerFactory::instance().getLogger(QStringLiteral("UspcaleCache"));
    return shared;
}

} // namespace

// The buffer is allocated at the first reset and kept after; later resets only return the window
// to index 0.
void Upscaler::Stage::reset()
{
    if (buffer.empty())
        buffer.resize(WindowCapacity);
    first = 0;
    filled = 0;
}

void Upscaler::Stage::append(float v)
{
    if (filled == WindowCapacity) {
        std::copy(buffer.end() - KeptValues, buffer.end(), buffer.begin());
        // first moves on by 4096 - 32 = 4064, so that index first + i still names slot i after the
        // slide.
        first += WindowCapacity - KeptValues;
        filled = KeptValues;
    }
    buffer[static_cast<size_t>(filled++)] = v;
}

Upscaler::Upscaler(Array<float> input)
    : m_input(input)
{
    const int n = m_input.count();
    // Doubling puts a value between neighbours and none after the last: 100 inputs give 199, then
    // 397 values, and the last output index is 792.
    m_x2.length = n > 0 ? 2 * n - 1 : 0;
    m_x4.length = n > 0 ? 4 * n - 3 : 0;
}

Upscaler::~Upscaler() = default;

int Upscaler::endZoneStart() const
{
    return 8 * m_input.count() - 168;
}

int Upscaler::lastIndex() const
{
    return 8 * m_input.count() - 8;
}

void Upscaler::initialize()
{
    m_expectedIdx = 0;
    m_x2.reset();
    m_x4.reset();
}

void Upscaler::checkIndex(const char* operation, int idx)
{
    // An unexpected index is logged but still served.
    if (idx != m_expectedIdx) {
        HALVOREN_LOG(upscalerLogger(), LogLevels::Warn,
                     QStringLiteral("Upscaler::%1, unexpected idx %2 vs %3")
                         .arg(QLatin1String(operation))
                         .arg(m_expectedIdx)
                         .arg(idx));
    }
    rewindIfBehind(idx);
}

void Upscaler::rewindIfBehind(int idx)
{
    // The windows only move forward; an index before them restarts the stages from the
    // first value, which costs time but gives the same values.
    const int needed = std::max(idx / 2 - (HalfBandKernel::HalfTapCount - 1), 0);
    // An empty buffer means that no reset has come yet. Both stages restart together, since
    // refilling stage 2 from its start needs the early values of stage 1. A jump forward needs no
    // restart: the fill loops compute what lies between.
    if (m_x4.buffer.empty() || (m_x4.filled > 0 && needed < m_x4.first)) {
        m_x2.reset();
        m_x4.reset();
    }
}

void Upscaler::fillStage1(int upTo)
{
    upTo = std::min(upTo, m_x2.length - 1);
    const float* input = m_input.data();
    const int n = m_input.count();
    // Resumes just after the newest value held, so nothing is computed twice while moving forward.
    // Index 7 is interpolated between inputs 3 and 4.
    for (int r = m_x2.first + m_x2.filled; r <= upTo; ++r) {
        const int p = r >> 1;
        if ((r & 1) == 0)
            m_x2.append(input[p]);
        else if (HalfBandKernel::isInside(p, n))
            m_x2.append(upscaleValue(input + p - (HalfBandKernel::HalfTapCount - 1)));
        else
            m_x2.append(HalfBandKernel::boundedInterpolation(p, n, [input](int j) { return input[j]; }));
    }
}

void Upscaler::fillStage2(int upTo)
{
    upTo = std::min(upTo, m_x4.length - 1);
    for (int q = m_x4.first + m_x4.filled; q <= upTo; ++q) {
        const int p = q >> 1;
        if ((q & 1) == 0) {
            fillStage1(p);
            m_x4.append(m_x2.value(p));
        } else {
            // The kernel reads up to HalfTapCount values past p, so stage 1 must be filled that
            // far first; its fill stops at the stage's end.
            fillStage1(p + HalfBandKernel::HalfTapCount);
            if (HalfBandKernel::isInside(p, m_x2.length))
                m_x4.append(upscaleValue(m_x2.at(p - (HalfBandKernel::HalfTapCount - 1))));
            else
                m_x4.append(HalfBandKernel::boundedInterpolation(p, m_x2.length, [this](int j) {
                    return m_x2.value(j);
                }));
        }
    }
}

float Upscaler::stage3Value(int k)
{
    const int p = k >> 1;
    if ((k & 1) == 0) {
        fillStage2(p);
        return m_x4.value(p);
    }
    fillStage2(p + HalfBandKernel::HalfTapCount);
    // The fill comes before at(), because a slide of the window would move the values under the
    // pointer.
    if (HalfBandKernel::isInside(p, m_x4.length))
        return upscaleValue(m_x4.at(p - (HalfBandKernel::HalfTapCount - 1)));
    return HalfBandKernel::boundedInterpolation(p, m_x4.length, [this](int j) { return m_x4.value(j); });
}

void Upscaler::startValue(const int& idx, float& out)
{
    checkIndex("startValue", idx);
    m_expectedIdx = idx + 1;
    out = stage3Value(idx);
}

// Writes eight values, so out must have room for them and idx + 7 must not pass lastIndex().
void Upscaler::values(int idx, float* out)
{
    checkIndex("values", idx);
    m_expectedIdx = idx + 8;
    // An odd index starts in the middle of a pair, so the values are computed one by one.
    if (idx % 2 != 0) {
        for (int step = 0; step < 8; ++step)
            out[step] = stage3Value(idx + step);
        return;
    }
    // Four pairs of stage 2 at once: their window is filled in one go.
    const int first = idx >> 1;
    // For idx 80 the pairs start at 40 to 43 in stage 2 and give outputs 80 to 87; the last pair
    // sets how far to fill.
    fillStage2(first + 3 + HalfBandKernel::HalfTapCount);
    for (int pair = 0; pair < 4; ++pair) {
        const int p = first + pair;
        out[2 * pair] = m_x4.value(p);
        out[2 * pair + 1] = HalfBandKernel::isInside(p, m_x4.length)
                                ? upscaleValue(m_x4.at(p - (HalfBandKernel::HalfTapCount - 1)))
                                : stage3Value(2 * p + 1);
    }
}

void Upscaler::endValue(const int& idx, float& out)
{
    checkIndex("endValue", idx);
    m_expectedIdx = idx + 1;
    out = stage3Value(idx);
}
