/*
 * Each slot emits the signal of the same news with its arguments unchanged, in whatever thread the
 * slot runs; nothing is kept between calls, so the relay holds no state.
 */
#include "InternalWidgets/VR7FirmwareUploadRelay.h"

VR7FirmwareUploadRelay::VR7FirmwareUploadRelay(QObject* parent)
    : QObject(parent)
{
}

VR7FirmwareUploadRelay::~VR7FirmwareUploadRelay() = default;

void VR7FirmwareUploadRelay::onUploadStarted()
{
    Q_EMIT uploadStarted();
}

void VR7FirmwareUploadRelay::onUploadProgressionChanged(QString message, float progress)
{
    Q_EMIT uploadProgressionChanged(message, progress);
}

void VR7FirmwareUploadRelay::onUploadFinished()
{
    Q_EMIT uploadFinished();
}

void VR7FirmwareUploadRelay::onUploadError()
{
    Q_EMIT uploadError();
}
