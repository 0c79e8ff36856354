#include "Calibration/PolarityCalibration.h"

#include "Calibration/MessageBoxLauncher.h"
#include "Calibration/PolarityBoxLink.h"
#include "frames/VR7FrameManager.h"
#include "Utils/VR7DeviceClock.h"

#include <QDateTime>

#include <QCoreApplication>

#include <algorithm>

PolarityCalibration::PolarityCalibration(QObject* parent)
    : ICalibration(parent)
{
}

PolarityCalibration::~PolarityCalibration()
{
    // Released, whatever its end (a stop, a lost link, the source's end): the box goes with
    // it. The one place the program closes the box; the operator closes it himself.
    if (m_boxLink)
        m_boxLink->leaveRun();
}

void PolarityCalibration::exec()
{
    m_sinceStart.start();
    if (m_frameManager)
        connect(m_frameManager, &VR7FrameManager::frameReceived, this, &PolarityCalibration::onFrameReceived,
                Qt::UniqueConnection);
    // The box is made, shown and gone in the GUI thread; the link is all the two threads share.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    m_boxLink = std::make_shared<PolarityBoxLink>(this);
    const std::shared_ptr<PolarityBoxLink> link = m_boxLink;
    QMetaObject::invokeMethod(application, [link] { MessageBoxLauncher::show(link); }, Qt::QueuedConnection);
}

void PolarityCalibration::onFrameReceived(VR7Frame frame)
{
    // Only records of the stream carry a time; the stream's other lines tell nothing.
    if (frame.type != SEEDLINK_FRAME || frame.timestamp < 0)
        return;
    if (!m_bFirstFrameReceieved) {
        // A log record holds no sample: the run's data start with a channel's record.
        if (frame.channel.isEmpty())
            return;
        m_bFirstFrameReceieved = true;
        // The first record may be a slow channel's, begun minutes before the run: the run
        // starts when it started, on the device's clock, which that record has just told.
        // The stream starts with the run when the device sends no sample from before it.
        m_startTime = std::max(static_cast<double>(frame.timestamp),
                               static_cast<double>(deviceNowMs() - m_sinceStart.elapsed()));
        Q_EMIT started(m_startTime);
    }
    if (m_bMessageBoxClosed)
        finish();
}

void PolarityCalibration::onMsgBoxClosed()
{
    // The turn is done by the time the operator says so: the calibration holds that moment,
    // on the device's clock, however late the device's records come.
    m_sinceConfirmation.start();
    m_bMessageBoxClosed = true;
    if (m_bFirstFrameReceieved)
        finish();
}

void PolarityCalibration::onMsgBoxCanceled()
{
    m_canceledByOperator = true;
    stopCalib();
}

void PolarityCalibration::finish()
{
    m_bMessageBoxClosed = false;
    const auto confirmationTime = static_cast<double>(deviceNowMs() - m_sinceConfirmation.elapsed());
    Q_EMIT finished(std::max(m_startTime, confirmationTime));
}

qint64 PolarityCalibration::deviceNowMs() const
{
    return m_deviceClock ? m_deviceClock->nowMs() : QDateTime::currentMSecsSinceEpoch();
}

void PolarityCalibration::stopCalib()
{
    // The box's cancel and the stream's end may both stop it: its end is told once.
    if (m_bCanceled)
        return;
    ICalibration::stopCalib();
}
