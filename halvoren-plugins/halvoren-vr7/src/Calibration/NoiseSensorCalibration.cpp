#include "Calibration/NoiseSensorCalibration.h"

#include "frames/VR7FrameManager.h"
#include "Utils/VR7TimeWindow.h"

NoiseSensorCalibration::NoiseSensorCalibration(QObject* parent)
    : ICalibration(parent)
{
}

NoiseSensorCalibration::~NoiseSensorCalibration() = default;

bool NoiseSensorCalibration::hasWindow() const
{
    return m_acquisition.mode == DIFFERED_TIME_ACQ_MODE && m_acquisition.startDateTime.isValid()
        && m_acquisition.durationTime > 0;
}

void NoiseSensorCalibration::exec()
{
    if (m_frameManager)
        connect(m_frameManager, &VR7FrameManager::frameReceived, this, &NoiseSensorCalibration::onFrameReceived,
                Qt::UniqueConnection);
}

void NoiseSensorCalibration::announceWindowStart()
{
    // The measurement is the window asked of the device's memory, whatever records bring it;
    // it starts once the device serves the window.
    if (m_windowStartAnnounced || !hasWindow())
        return;
    m_windowStartAnnounced = true;
    Q_EMIT started(static_cast<double>(m_acquisition.startDateTime.toMSecsSinceEpoch()));
}

void NoiseSensorCalibration::onFrameReceived(VR7Frame frame)
{
    // A window whose records step out of their time line holds another span than the one
    // asked for, and the device may close it early: the measurement ends as a failure.
    if (!followsTimeLine(frame)) {
        disconnect(m_frameManager, &VR7FrameManager::frameReceived, this, &NoiseSensorCalibration::onFrameReceived);
        Q_EMIT error();
        return;
    }
    m_coverage.onFrame(frame);
    if (frame.type == SEEDLINK_FRAME) {
        if (frame.timestamp >= 0) {
            m_lastRecordTime = frame.timestamp;
            announceWindowStart();
        }
        return;
    }
    if (frame.type == SEEDLINK_CMD_ERROR) {
        // The device refused the window: it records and sends nothing.
        Q_EMIT error();
        return;
    }
    if (frame.type != SEEDLINK_CMD_END)
        return;
    if (hasWindow()) {
        disconnect(m_frameManager, &VR7FrameManager::frameReceived, this, &NoiseSensorCalibration::onFrameReceived);
        if (!windowIsWhole()) {
            Q_EMIT error();
            return;
        }
        announceWindowStart();
        // The window holds the data before its end, not a sample at the end itself: its
        // last millisecond closes the span.
        Q_EMIT finished(static_cast<double>(m_acquisition.startDateTime.toMSecsSinceEpoch())
                        + m_acquisition.durationTime - 1.0);
        return;
    }
    // A stream without a window ends with the last record it brought.
    const qint64 end = m_lastRecordTime >= 0 ? m_lastRecordTime : frame.timestamp;
    Q_EMIT finished(static_cast<double>(end));
}

bool NoiseSensorCalibration::windowIsWhole()
{
    const QString missing =
        m_coverage.missingSpan(m_acquisition.startDateTime.toMSecsSinceEpoch(),
                               VR7TimeWindow::endMs(m_acquisition.startDateTime, m_acquisition.durationTime));
    if (missing.isEmpty())
        return true;
    HALVOREN_LOG(m_logger, Halvoren::Core::Log::LogLevels::ErrorToast,
                 tr("Étalonnage non terminé : le VR7 a clos la fenêtre de temps sans ses données %1 ; son horloge a "
                    "pu sauter en avant au-delà de la fin de la fenêtre")
                     .arg(missing));
    return false;
}
