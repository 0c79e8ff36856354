#ifndef HALVOREN_DSPCOMPUTER_H
#define HALVOREN_DSPCOMPUTER_H

#include "HalvorenCoreExport.h"
#include "processing/dsp/DSPResult.h"

#include <QCoreApplication>
#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QVector>

#include <cmath>

class DataContainer;
class DSPComputerPrivate;

// Power spectral density of one node's samples over a time range, by Welch's method:
// Hann-weighted overlapping windows, none across a gap or a change of rate, taken from every
// unbroken run of the range at the rate that covers most of it, averaged periodograms
// scaled to a one-sided density in unit²/Hz, optionally smoothed over a tenth of an octave,
// in dB. The result names the runs it covers and those it leaves out.
// One computer is used by one thread at a time; several computers may run at once.
class HALVOREN_CORE_EXPORT DSPComputer : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(DSPComputer)
public:
    // Levels never go below this (dB): zero power would give minus infinity, which no
    // plot can scale to.
    static constexpr double minimumLevel = -400.0;

    explicit DSPComputer(QObject* parent = nullptr);
    ~DSPComputer() override;

    void setDataContainer(QSharedPointer<DataContainer> dataContainer);

    // tstart < tend in ms since the epoch; windowSizePercent in (0, 1] of the points in
    // range; windowOverlapPercent in [0, 1) of the window. The outcome is result().
    void computeDSP(double tstart, double tend, double windowSizePercent, double windowOverlapPercent,
                    bool smoothing);
    DSPResult result() const;

    // Symmetric Gaussian window from exp(-alpha²/2) at both ends to about 1 in the middle.
    static QVector<double> gausswin(int size, double alpha);

    // Gaussian moving average whose width grows with the bin index so that it spans a
    // constant fraction w of an octave; empty when w is not above 0.
    template <typename T>
    static QVector<T> smooth(const QVector<T>& data, double w);

private:
    QScopedPointer<DSPComputerPrivate> d;
};

template <typename T>
QVector<T> DSPComputer::smooth(const QVector<T>& data, double w)
{
    // The Gaussian's full width at half maximum is half the window span.
    const double alpha = 2.3548200450309493;
    if (!(w > 0.0))
        return QVector<T>();

    const double f = std::pow(2.0, w / 2.0);
    const int n = data.size();
    QVector<T> smoothed(n);
    QVector<double> gaussian;
    double gaussianSum = 0.0;
    for (int i = 0; i < n; ++i) {
        const int c = i + 1;
        const double halfWidth = c * f - c / f;
        int lo = static_cast<int>(std::floor(c - halfWidth));
        int hi = static_cast<int>(std::ceil(c + halfWidth));
        if (c < 4)
            lo = hi = c;
        if (lo + 1 > hi)
            hi = lo;
        if (hi > n)
            hi = n;
        // Only widths above about one octave could reach below the first bin.
        lo = qMax(lo, 1);

        const int length = hi - lo + 1;
        if (length != gaussian.size()) {
            gaussian = gausswin(length, alpha);
            gaussianSum = 0.0;
            for (double g : qAsConst(gaussian))
                gaussianSum += g;
        }
        T sum = T();
        for (int k = 0; k < length; ++k)
            sum += data.at(lo - 1 + k) * gaussian.at(k);
        smoothed[i] = sum / gaussianSum;
    }
    return smoothed;
}

#endif // HALVOREN_DSPCOMPUTER_H
