#ifndef HALVOREN_SPECTRUMNOTE_H
#define HALVOREN_SPECTRUMNOTE_H

#include "processing/dsp/DSPResult.h"

#include <QCoreApplication>
#include <QString>

// What the spectral view tells of one channel's spectrum beside its curve: why there is no
// curve, what of the range shown the curve leaves out (gaps, runs shorter than a window,
// samples at another rate, windows holding non-finite values), and a display filter the
// values went through. Empty for the spectrum of the whole range, in one unbroken run, of
// the values as measured.
class SpectrumNote
{
    Q_DECLARE_TR_FUNCTIONS(SpectrumNote)
public:
    static QString of(const DSPResult& result, const QString& channel);
    // A channel shown whose first samples have not come: its unit, which places it under
    // one unit of the view, is not known yet (a slow live channel fills its first record).
    static QString awaitingSamples(const QString& channel);
    // A file's channel whose records hold text (a log): it has no samples, nor unit, and
    // never will.
    static QString textChannel(const QString& channel);

private:
    // Runs too short for a window are named by their spans while they are few.
    static constexpr int MostRunsNamed = 3;

    // The runs left out for being shorter than a window: their spans, or their count and
    // total length when there are many.
    static QString shortRunsLeftOut(const QVector<DSPResult::Run>& runs);
    // "du … au … UTC" from the first sample to the end of the last one, sampled at fe; the
    // day left out of the end when it is the start's, the milliseconds told when a bound
    // falls inside a second.
    static QString span(double tStart, double tLast, double fe);
};

#endif // HALVOREN_SPECTRUMNOTE_H
