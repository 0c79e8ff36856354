#ifndef HALVOREN_FFTCOMPUTER_H
#define HALVOREN_FFTCOMPUTER_H

#include "HalvorenCoreExport.h"
#include "ILogger.h"

#include <QMutex>
#include <QVector>

#include <fftw3.h>

// Squared magnitudes of the real-to-complex transform of one apodized window. Keeps its
// transform buffers between windows of the same length. Plans are shared by every
// computer of the process, one per transform length, kept in a small cache: the planner
// is not re-entrant, so plans are made and destroyed under one lock and executed outside it.
class HALVOREN_CORE_EXPORT FFTComputer
{
public:
    // Plans kept for this many transform lengths; the least recently used goes first.
    static constexpr int maximumCachedPlans = 16;

    FFTComputer();
    ~FFTComputer();

    // Transforms inDatas[dataOffset … dataOffset + nbDatas - 1] × apodizationWindow,
    // zero-padded to FFTSize (or nbDatas when larger), into outDatas. False, with
    // outDatas untouched, when the window leaves the samples or no plan can be made.
    bool computeFFT(const QVector<double>& inDatas, unsigned int dataOffset, unsigned int nbDatas,
                    unsigned int FFTSize, const QVector<double>& apodizationWindow);

    // re² + im² of each of the L/2 + 1 outputs (L the transform length).
    QVector<double> outDatas;
    bool computedSuccessfully = false;

private:
    Q_DISABLE_COPY(FFTComputer)

    void allocateBuffers(unsigned int length);
    void releaseBuffers();

    static QMutex m_mutex;

    HalvorenLogger m_logger;
    unsigned int m_length = 0;
    double* m_input = nullptr;
    fftw_complex* m_output = nullptr;
};

#endif // HALVOREN_FFTCOMPUTER_H
