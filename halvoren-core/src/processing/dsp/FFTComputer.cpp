#include "processing/dsp/FFTComputer.h"

#include "log/LoggerFactory.h"

#include <QHash>
#include <QList>
#include <QMutexLocker>
#include <QSharedPointer>

using namespace Halvoren::Core::Log;

// Defined before the plan cache so that it outlives it at exit: the cache's plans are
// destroyed under it.
QMutex FFTComputer::m_mutex;

namespace {
typedef QSharedPointer<fftw_plan_s> SharedPlan;

// Plans by transform length, most recently used last in the order list. A plan leaves
// the cache while a computer may still execute it, hence the shared ownership; it is
// destroyed, under the planner lock, by whoever releases it last.
struct PlanCache
{
    QHash<unsigned int, SharedPlan> plans;
    QList<unsigned int> usage;
};
PlanCache planCache;
}

FFTComputer::FFTComputer()
    : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("FFTComputer")))
{
}

FFTComputer::~FFTComputer()
{
    releaseBuffers();
}

void FFTComputer::allocateBuffers(unsigned int length)
{
    if (length == m_length)
        return;
    releaseBuffers();
    m_input = static_cast<double*>(fftw_malloc(sizeof(double) * length));
    m_output = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * (length / 2 + 1)));
    m_length = (m_input && m_output) ? length : 0;
}

void FFTComputer::releaseBuffers()
{
    fftw_free(m_input);
    fftw_free(m_output);
    m_input = nullptr;
    m_output = nullptr;
    m_length = 0;
}

bool FFTComputer::computeFFT(const QVector<double>& inDatas, unsigned int dataOffset, unsigned int nbDatas,
                             unsigned int FFTSize, const QVector<double>& apodizationWindow)
{
    computedSuccessfully = false;
    const qint64 windowEnd = qint64(dataOffset) + nbDatas;
    if (nbDatas == 0 || windowEnd > inDatas.size() || nbDatas > unsigned(apodizationWindow.size()))
        return false;

    const unsigned int length = qMax(FFTSize, nbDatas);
    allocateBuffers(length);
    if (m_length != length)
        return false;

    const double* samples = inDatas.constData() + dataOffset;
    const double* weights = apodizationWindow.constData();
    for (unsigned int i = 0; i < nbDatas; ++i)
        m_input[i] = weights[i] * samples[i];
    std::fill(m_input + nbDatas, m_input + length, 0.0);

    SharedPlan plan;
    QList<SharedPlan> evicted; // destroyed once the lock is released: their deleter takes it
    {
        QMutexLocker lock(&m_mutex);
        plan = planCache.plans.value(length);
        if (plan) {
            planCache.usage.removeOne(length);
        } else {
            HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Création du plan FFT de taille %1").arg(length));
            // FFTW_ESTIMATE does not touch the buffers while planning. Any buffer from
            // fftw_malloc has the alignment the plan expects, so other computers run it
            // on their own buffers.
            fftw_plan created = fftw_plan_dft_r2c_1d(int(length), m_input, m_output, FFTW_ESTIMATE);
            if (created) {
                plan = SharedPlan(created, [](fftw_plan_s* p) {
                    QMutexLocker destroyLock(&m_mutex);
                    fftw_destroy_plan(p);
                });
                planCache.plans.insert(length, plan);
                while (planCache.usage.size() >= maximumCachedPlans)
                    evicted.append(planCache.plans.take(planCache.usage.takeFirst()));
            }
        }
        if (plan)
            planCache.usage.append(length);
    }
    if (!plan)
        return false;

    fftw_execute_dft_r2c(plan.data(), m_input, m_output);

    const unsigned int outputCount = length / 2 + 1;
    outDatas.resize(int(outputCount));
    for (unsigned int k = 0; k < outputCount; ++k)
        outDatas[int(k)] = m_output[k][0] * m_output[k][0] + m_output[k][1] * m_output[k][1];
    computedSuccessfully = true;
    return true;
}
