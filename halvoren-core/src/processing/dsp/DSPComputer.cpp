/*
 * Estimates the power spectral density of the samples in a time range by Welch's method:
 * Hann-weighted windows are transformed, their squared magnitudes averaged, and the mean scaled to
 * decibels. computeDSP checks its parameters, has select copy the samples into unbroken runs of
 * one rate under the container's read lock, then passes the copies to welch. There one sampling
 * rate is kept, windows are cut inside runs, and the runs set aside are reported. Each call
 * replaces the stored result, failures included, so setDataContainer comes first, then computeDSP,
 * then result.
 */
#include "processing/dsp/DSPComputer.h"

#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "log/LoggerFactory.h"
#include "processing/dsp/FFTComputer.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

using namespace Halvoren::Core::Log;

namespace {
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// Symmetric Hann window of N + 2 points without its two zero ends: no weight is 0.
struct HannWindow
{
    QVector<double> weights;
    // Sum of the squared weights: welch divides by it to make up for the power the taper removes.
    double squaredNorm = 0.0;
};

// For size 3 the cosines are taken at a quarter, a half and three quarters of a turn, giving
// weights 0.5, 1, 0.5 and a squared norm of 1.5. Size 1 gives the single weight 1.
QSharedPointer<const HannWindow> makeHannWindow(unsigned int size)
{
    QSharedPointer<HannWindow> window(new HannWindow);
    window->weights.resize(int(size));
    for (unsigned int i = 0; i < size; ++i) {
        const double weight = 0.5 * (1.0 - std::cos(2.0 * M_PI * (i + 1) / (size + 1.0)));
        window->weights[int(i)] = weight;
        window->squaredNorm += weight * weight;
    }
    return window;
}

// A view recomputes the same lengths many times a second, and a long window costs as much
// to build as its transform: the last few are kept, shared by every computer.
QSharedPointer<const HannWindow> hannWindow(unsigned int size)
{
    constexpr int keptWindows = 8;
    static QMutex mutex;
    static QList<QSharedPointer<const HannWindow>> recent;
    // Held while a missing window is built too, so that two callers wanting the same new length do
    // not both compute it.
    QMutexLocker lock(&mutex);
    for (int i = 0; i < recent.size(); ++i) {
        if (recent.at(i)->weights.size() == int(size)) {
            // A hit moves to the front, so the trimming below drops the length unused for longest.
            // A dropped window lives on while a caller still holds its shared pointer.
            recent.move(i, 0);
            return recent.first();
        }
    }
    recent.prepend(makeHannWindow(size));
    while (recent.size() > keptWindows)
        recent.removeLast();
    return recent.first();
}

// Running count of non-finite samples: entry i counts those before sample i, so a window's
// count is the difference of two entries.
QVector<unsigned int> nonFiniteCounts(const QVector<double>& samples)
{
    // One entry more than there are samples, so that a window reaching the last sample has an end
    // entry. {1, NaN, 3} gives {0, 0, 1, 1}: samples 0 and 1 hold 1 - 0 = 1 bad value, sample 2
    // alone 1 - 1 = 0.
    QVector<unsigned int> counts(samples.size() + 1);
    unsigned int count = 0;
    for (int i = 0; i < samples.size(); ++i) {
        counts[i] = count;
        count += std::isfinite(samples[i]) ? 0 : 1;
    }
    counts[samples.size()] = count;
    return counts;
}

// The samples of one unbroken run that the range holds.
struct RunSamples
{
    DSPResult::Run run;
    QVector<double> samples;
};

// The rate whose runs cover the longest time of the range; the faster on a tie.
double chosenRate(const QList<RunSamples>& runs)
{
    // Time decides, not the number of samples: 1000 samples at 100 Hz cover 10000 ms and beat 1500
    // samples at 200 Hz, which cover 7500 ms.
    QMap<double, double> covered;
    for (const RunSamples& run : runs)
        covered[run.run.fe] += run.samples.size() * 1000.0 / run.run.fe;
    double chosen = 0.0;
    for (auto it = covered.cbegin(); it != covered.cend(); ++it) {
        // Keys come in ascending order, so >= lets the faster of two equal rates win. value()
        // gives 0.0 for a rate not in the map, which lets the first one in.
        if (it.value() >= covered.value(chosen))
            chosen = it.key();
    }
    return chosen;
}
}

class DSPComputerPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("DSPComputer"));
    QSharedPointer<DataContainer> m_dataContainer;
    DSPResult m_lastResult;

    // What one computation takes from the container: copies of the analysed points, in time
    // order, so that the container's lock is released before the transforms.
    struct Selection
    {
        QList<RunSamples> runs;
        // With no runs to analyse, this tells NOT_ENOUGH_DATA from NO_DATA in computeDSP.
        bool chainInRange = false;
        bool displayFiltered = false;
    };

    Selection select(double tstart, double tend) const;
    // Appends the samples of the run of `count` samples from `first` that the range holds.
    void copyRange(const ContinuousDataPacket* chain, int first, int count, double fe, double tstart, double tend,
                   QList<RunSamples>& runs) const;
    DSPResult welch(const QList<RunSamples>& runs, double windowSizePercent, double windowOverlapPercent,
                    bool smoothing) const;
};

// The packets are reached through raw pointers, so they are used only while the locker lives; what
// leaves this method is copies.
DSPComputerPrivate::Selection DSPComputerPrivate::select(double tstart, double tend) const
{
    Selection selection;
    QList<RunSamples>& runs = selection.runs;
    DataContainer::ReadLocker locker(*m_dataContainer);
    selection.displayFiltered = m_dataContainer->isFiltered();
    const QList<ContinuousDataPacket*> chains = m_dataContainer->packetsForRange(tstart, tend);
    selection.chainInRange = !chains.isEmpty();
    for (const ContinuousDataPacket* chain : chains) {
        // A chain whose rate changes holds one run per rate: its blocks of one rate in a row.
        const QList<Data> blocks = chain->datas();
        int first = 0;
        int count = 0;
        for (int b = 0; b < blocks.size(); ++b) {
            // count grows until the next block has another rate or the chain ends. Blocks of 50
            // and 50 samples at 100 Hz, then 80 at 200 Hz, give first 0 with count 100, then first
            // 100 with count 80.
            count += blocks.at(b).count();
            if (b + 1 < blocks.size() && blocks.at(b + 1).fe() == blocks.at(b).fe())
                continue;
            if (b + 1 < blocks.size())
                HALVOREN_LOG(m_logger, LogLevels::Debug,
                             QStringLiteral("Changement de fréquence d'échantillonnage de %1 Hz à %2 Hz : un spectre "
                                            "par fréquence")
                                 .arg(number(blocks.at(b).fe()), number(blocks.at(b + 1).fe())));
            copyRange(chain, first, count, blocks.at(b).fe(), tstart, tend, runs);
            first += count;
            count = 0;
        }
    }
    // welch fills its lists of runs in the order it meets them, so this sort also puts the
    // reported runs in time order.
    std::sort(runs.begin(), runs.end(),
              [](const RunSamples& a, const RunSamples& b) { return a.run.tStart < b.run.tStart; });
    return selection;
}

void DSPComputerPrivate::copyRange(const ContinuousDataPacket* chain, int first, int count, double fe, double tstart,
                                   double tend, QList<RunSamples>& runs) const
{
    const double runStart = chain->time(first);
    const double runEnd = chain->time(first + count - 1);
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" paquet de données"));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("  fe : %1").arg(number(fe)));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("  nb points : %1").arg(count));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("  tstart : %1").arg(number(runStart)));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("  tend : %1").arg(number(runEnd)));

    // A run that ends before the range holds none of it (its last sample would be kept below).
    if (runEnd < tstart)
        return;
    qint64 dataRangeStart = 0;
    // Times are in milliseconds and fe in Hz, hence the 1000. Truncation keeps the sample just
    // before tstart: 55 ms into a 100 Hz run gives 5.5, so index 5, at 50 ms.
    if (tstart > runStart)
        dataRangeStart = qint64((tstart - runStart) * fe / 1000.0);
    qint64 dataRangeEnd = count - 1;
    // When the run goes on past tend, the end is exclusive. At 100 Hz, a range from 50 to 150 ms
    // after the run's start gives indices 5 to 5 + 10 - 1 = 14, ten samples with the last at 140
    // ms.
    if (runEnd > tend) {
        const double t0 = qMax(tstart, runStart);
        dataRangeEnd = qint64(dataRangeStart + (tend - t0) * fe / 1000.0 - 1.0);
    }
    // Block times may jitter around the nominal grid: stay inside the run.
    dataRangeStart = qBound<qint64>(0, dataRangeStart, count - 1);
    // The lower bound is one below the start so that a range too short for a sample gives zero
    // points: 50 to 55 ms at 100 Hz ends at index 4, before its start at 5.
    dataRangeEnd = qBound<qint64>(dataRangeStart - 1, dataRangeEnd, count - 1);
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" -> data range = [%1 - %2]").arg(dataRangeStart).arg(dataRangeEnd));

    const int nbPoints = int(dataRangeEnd - dataRangeStart + 1);
    if (nbPoints <= 0)
        return;
    RunSamples run;
    run.run.fe = fe;
    run.run.tStart = chain->time(first + int(dataRangeStart));
    run.run.tEnd = chain->time(first + int(dataRangeEnd));
    run.samples.resize(nbPoints);
    auto it = chain->at(first + int(dataRangeStart));
    for (int i = 0; i < nbPoints; ++i, ++it)
        run.samples[i] = it.value();
    runs.append(run);
}

// Expects at least one run and parameters already checked by computeDSP; both "percent" values are
// fractions of 1. An early return still carries the runs set aside so far.
DSPResult DSPComputerPrivate::welch(const QList<RunSamples>& runs, double windowSizePercent,
                                    double windowOverlapPercent, bool smoothing) const
{
    DSPResult result;
    // One spectrum has one rate: that of the runs covering the longest time; the others are
    // named, not mixed in.
    const double fe = chosenRate(runs);
    QList<const RunSamples*> chosen;
    int nbPoints = 0;
    int longestRun = 0;
    for (const RunSamples& run : runs) {
        // Exact comparison works because fe is one of these very values, handed back unchanged by
        // chosenRate.
        if (run.run.fe != fe) {
            result.otherRateRuns.append(run.run);
            continue;
        }
        chosen.append(&run);
        nbPoints += run.samples.size();
        longestRun = qMax(longestRun, run.samples.size());
    }
    if (!result.otherRateRuns.isEmpty())
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("%1 segment(s) à une autre fréquence que %2 Hz écarté(s) du calcul de la DSP")
                         .arg(result.otherRateRuns.size())
                         .arg(number(fe)));

    // The fraction applies to the kept runs together: with 600 and 400 points, 0.25 gives windows
    // of 250 points, while 0.8 gives 800, cut to 600 below.
    const double windowSize = nbPoints * windowSizePercent;
    // Truncation: 99.9 points give 99. No window crosses a gap: it is at most the longest run.
    const auto fftDataSize = static_cast<unsigned int>(qMin(windowSize, double(longestRun)));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("  window size : %1").arg(number(windowSize)));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" -> FFT Data size : %1").arg(fftDataSize));
    if (fftDataSize == 0) {
        HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("Pas assez de points pour calculer la DSP"));
        result.resultCode = DSPResult::NOT_ENOUGH_DATA;
        return result;
    }

    // An overlap fraction below 1 truncates to less than the window, so fftOffset is at least 1
    // and can divide. For 250 points and 0.5, both are 125.
    const unsigned int fftOverlap = static_cast<unsigned int>(fftDataSize * windowOverlapPercent);
    const unsigned int fftOffset = fftDataSize - fftOverlap;
    unsigned int fftCount = 0;
    for (const RunSamples* run : qAsConst(chosen)) {
        // With windows of 250 points every 125, a run of 600 holds (600 - 125) / 125 = 3 and its
        // last 100 points go unused. The size test keeps the unsigned subtraction from wrapping.
        // The longest run holds at least one window, so fftCount is never 0.
        if (unsigned(run->samples.size()) >= fftDataSize)
            fftCount += (unsigned(run->samples.size()) - fftOverlap) / fftOffset;
    }
    const unsigned int resultSize = fftDataSize / 2 + 1;
    const QSharedPointer<const HannWindow> window = hannWindow(fftDataSize);
    const QVector<double>& apodizationWindow = window->weights;
    const double apodizationWindowNorm = window->squaredNorm;
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" -> FFT count : %1").arg(fftCount));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" -> FFT size : %1").arg(fftDataSize));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" -> FFT overlap : %1").arg(fftOverlap));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" -> FFT offset : %1").arg(fftOffset));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" Norme de la fenêtre d'apodisation = %1").arg(number(apodizationWindowNorm)));
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" Facteur de normalisation = %1").arg(number(1.0 / (fftCount * apodizationWindowNorm))));

    // Windows are summed as they come, so memory stays at one window whatever their number.
    FFTComputer computer;
    QVector<double> resultSum(int(resultSize), 0.0);
    // Divides the sum later, so it counts only the windows added to it; planned numbers every
    // window, left out or not, for the messages.
    unsigned int succeeded = 0;
    unsigned int planned = 0;
    for (const RunSamples* run : qAsConst(chosen)) {
        const QVector<double>& samples = run->samples;
        if (unsigned(samples.size()) < fftDataSize) {
            result.shortRuns.append(run->run);
            continue;
        }
        result.analysedRuns.append(run->run);
        // A window holding a non-finite sample would spread it over every bin: it is left out
        // of the average rather than turn the whole spectrum into a floor.
        QVector<unsigned int> nonFinite;
        for (const double sample : samples) {
            if (!std::isfinite(sample)) {
                nonFinite = nonFiniteCounts(samples);
                break;
            }
        }
        const unsigned int runWindows = (unsigned(samples.size()) - fftOverlap) / fftOffset;
        for (unsigned int j = 0; j < runWindows; ++j, ++planned) {
            const unsigned int dataOffset = j * fftOffset;
            if (!nonFinite.isEmpty() && nonFinite[int(dataOffset + fftDataSize)] != nonFinite[int(dataOffset)]) {
                ++result.excludedWindowCount;
                continue;
            }
            HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral(" FFT %1/%2, plage des données : [%3 - %4]")
                                                         .arg(planned + 1)
                                                         .arg(fftCount)
                                                         .arg(dataOffset)
                                                         .arg(dataOffset + fftDataSize));
            // Each call overwrites outDatas, so its powers are summed before the next window. A
            // failed transform loses only its own window.
            if (!computer.computeFFT(samples, dataOffset, fftDataSize, fftDataSize, apodizationWindow)) {
                HALVOREN_LOG(m_logger, LogLevels::Warn,
                             DSPComputer::tr(" Échec du calcul de la FFT %1/%2").arg(planned + 1).arg(fftCount));
                continue;
            }
            ++succeeded;
            const double* power = computer.outDatas.constData();
            for (unsigned int k = 0; k < resultSize; ++k)
                resultSum[int(k)] += power[k];
        }
    }
    if (!result.shortRuns.isEmpty())
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("%1 segment(s) plus court(s) qu'une fenêtre de %2 points écarté(s) du calcul de la DSP")
                         .arg(result.shortRuns.size())
                         .arg(fftDataSize));
    if (result.excludedWindowCount > 0)
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("%1 fenêtre(s) sur %2 écartée(s) : valeurs non finies")
                         .arg(result.excludedWindowCount)
                         .arg(fftCount));
    // Requires every window to have been left out: if some were and the other transforms failed,
    // the next test answers UNKNOWN_ERROR.
    if (succeeded == 0 && result.excludedWindowCount == fftCount) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible de calculer la DSP : toutes les fenêtres contiennent des valeurs non finies"));
        result.resultCode = DSPResult::NON_FINITE_DATA;
        return result;
    }
    if (succeeded == 0) {
        HALVOREN_LOG(m_logger, LogLevels::Warn, DSPComputer::tr("Impossible de calculer la DSP : aucune FFT n'a abouti"));
        result.resultCode = DSPResult::UNKNOWN_ERROR;
        return result;
    }
    // Tested before the conversion to decibels, which would turn a null signal into a flat line at
    // minimumLevel.
    if (std::all_of(resultSum.cbegin(), resultSum.cend(), [](double power) { return power == 0.0; })) {
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Impossible de calculer la DSP : le signal est nul"));
        result.resultCode = DSPResult::ZERO_SIGNAL;
        return result;
    }

    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("Fusion de résultats des FFTs"));
    // One-sided density: the power of the negative frequencies folds onto the inner bins;
    // 0 Hz and, for an even length, the Nyquist bin have no mirror and are not doubled.
    const double scale = 1.0 / (succeeded * apodizationWindowNorm * fe);
    // The scale turns the sum into a mean, undoes the taper and gives power per Hz. Length 8 has
    // bins 0 to 4, of which 1 to 3 are doubled; length 7 has bins 0 to 3, of which 1 to 3 are.
    for (unsigned int k = 0; k < resultSize; ++k) {
        const bool mirrored = k != 0 && !(fftDataSize % 2 == 0 && k == fftDataSize / 2);
        resultSum[int(k)] *= (mirrored ? 2.0 : 1.0) * scale;
    }
    if (smoothing) {
        HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("Lissage par fraction d'octave"));
        // Works on linear power, so it has to come before the conversion to decibels.
        resultSum = DSPComputer::smooth<double>(resultSum, 0.1);
    }

    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("Mise en forme des résultats"));
    const double minimumPower = std::pow(10.0, DSPComputer::minimumLevel / 10.0);
    result.data.resize(int(resultSize));
    for (unsigned int k = 0; k < resultSize; ++k) {
        const double power = resultSum.at(int(k));
        // The floor keeps log10 away from 0; a NaN fails the comparison and also gets
        // minimumLevel.
        result.data[int(k)] = power > minimumPower ? 10.0 * std::log10(power) : DSPComputer::minimumLevel;
    }
    // The rate and length place bin k at k * fe / fftLength Hz: at 100 Hz and 250 points, bins are
    // 0.4 Hz apart.
    result.fe = fe;
    result.fftLength = fftDataSize;
    result.resultCode = DSPResult::NO_ERROR;
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("Calcul de la DSP terminé"));
    return result;
}

DSPComputer::DSPComputer(QObject* parent)
    : QObject(parent)
    , d(new DSPComputerPrivate)
{
}

DSPComputer::~DSPComputer() = default;

void DSPComputer::setDataContainer(QSharedPointer<DataContainer> dataContainer)
{
    d->m_dataContainer = std::move(dataContainer);
}

void DSPComputer::computeDSP(double tstart, double tend, double windowSizePercent, double windowOverlapPercent,
                             bool smoothing)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Initialisation du calcul de la DSP"));
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" taille de fenêtre : %1").arg(number(windowSizePercent)));
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" recouvrement de fenêtre : %1").arg(number(windowOverlapPercent)));
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" filtrage par fraction d'octave : %1").arg(smoothing ? 1 : 0));

    DSPResult result;
    // The range tests negate what is allowed, so that a NaN, for which these comparisons are
    // false, is refused too. An overlap of 1 is refused because the windows would not advance.
    if (!d->m_dataContainer) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de calculer la DSP : aucun conteneur de données n'est défini"));
        result.resultCode = DSPResult::NO_DATA;
    } else if (!(windowOverlapPercent >= 0.0 && windowOverlapPercent < 1.0)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Impossible de calculer la DSP : le paramètre de recouvrement n'est pas valide"));
        result.resultCode = DSPResult::INVALID_PARAMETERS;
    } else if (!(windowSizePercent > 0.0 && windowSizePercent <= 1.0) || !(tstart < tend)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Impossible de calculer la DSP : la plage ou la taille de fenêtre n'est pas valide"));
        result.resultCode = DSPResult::INVALID_PARAMETERS;
    } else {
        const DSPComputerPrivate::Selection selection = d->select(tstart, tend);
        if (!selection.runs.isEmpty()) {
            result = d->welch(selection.runs, windowSizePercent, windowOverlapPercent, smoothing);
            result.displayFiltered = selection.displayFiltered;
        } else if (selection.chainInRange) {
            HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Pas assez de points pour calculer la DSP"));
            result.resultCode = DSPResult::NOT_ENOUGH_DATA;
        } else {
            HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Impossible de calculer la DSP : pas assez de points"));
            result.resultCode = DSPResult::NO_DATA;
        }
    }
    // Stored whatever the outcome, so that a failed call does not leave the previous spectrum in
    // result().
    d->m_lastResult = result;
}

DSPResult DSPComputer::result() const
{
    return d->m_lastResult;
}

// Computes the first half and mirrors it, e rising evenly from -alpha at the edge towards 0 at the
// centre. Size 5 with alpha 2 gives e = -2, -1, 0 and weights of about 0.135, 0.607, 1, 0.607,
// 0.135. A size of 0 or less gives an empty window, the loop not being entered.
QVector<double> DSPComputer::gausswin(int size, double alpha)
{
    QVector<double> window(qMax(size, 0), 0.0);
    const int halfSize = (size + 1) / 2;
    const double step = size > 1 ? double(size) / (size - 1) : 0.0;
    double n = -size * 0.5;
    const double efact = 2.0 * alpha / size;
    for (int i = 0; i < halfSize; ++i) {
        const double e = efact * n;
        window[i] = std::exp(-0.5 * e * e);
        window[size - 1 - i] = window[i];
        n += step;
    }
    return window;
}
