#include "Calibration/NoiseSensorCalibration.h"

#include "frames/VR7FrameManager.h"

NoiseSensorCalibration::NoiseSensorCalibration(QObject* parent)
    : ICalibration(parent)
{
}

NoiseSensorCalibration::~NoiseSensorCalibration() = default;

void NoiseSensorCalibration::exec()
{
    if (m_frameManager)
        connect(m_frameManager, &VR7FrameManager::frameReceived, this, &NoiseSensorCalibration::onFrameReceived,
                Qt::UniqueConnection);
}

void NoiseSensorCalibration::onFrameReceived(VR7Frame frame)
{
    if (frame.type == SEEDLINK_FRAME) {
        if (frame.timestamp >= 0)
            m_lastRecordTime = frame.timestamp;
        return;
    }
    if (frame.type == SEEDLINK_CMD_ERROR) {
        // The device refused the window: it records and sends nothing.
        Q_EMIT error();
        return;
    }
    if (frame.type != SEEDLINK_CMD_END)
        return;
    // The end line carries no time of the stream's own: the calibration ends with the last
    // record it brought.
    const qint64 end = m_lastRecordTime >= 0 ? m_lastRecordTime : frame.timestamp;
    Q_EMIT finished(static_cast<double>(end));
}
