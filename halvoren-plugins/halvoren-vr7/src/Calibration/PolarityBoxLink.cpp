/*
 * Carries the box's close request and the operator's answer across the two threads as queued
 * calls, each posted under the mutex that also guards the setting and clearing of both pointers.
 */
#include "Calibration/PolarityBoxLink.h"

#include "Calibration/MessageBoxLauncher.h"
#include "Calibration/PolarityCalibration.h"

#include <QMutexLocker>

PolarityBoxLink::PolarityBoxLink(PolarityCalibration* run)
    : m_run(run)
{
}

void PolarityBoxLink::leaveRun()
{
    const QMutexLocker lock(&m_mutex);
    m_run = nullptr;
    if (m_box)
        QMetaObject::invokeMethod(m_box, &MessageBoxLauncher::closeBox, Qt::QueuedConnection);
}

bool PolarityBoxLink::joinBox(MessageBoxLauncher* box)
{
    const QMutexLocker lock(&m_mutex);
    if (!m_run)
        return false;
    m_box = box;
    return true;
}

void PolarityBoxLink::leaveBox()
{
    const QMutexLocker lock(&m_mutex);
    m_box = nullptr;
}

void PolarityBoxLink::tellRun(bool turned)
{
    const QMutexLocker lock(&m_mutex);
    if (!m_run)
        return;
    // The queued lambda captures this copy, since reading m_run later in the run's thread would
    // happen outside the lock.
    PolarityCalibration* run = m_run;
    QMetaObject::invokeMethod(
        run, [run, turned] { turned ? run->onMsgBoxClosed() : run->onMsgBoxCanceled(); }, Qt::QueuedConnection);
}
