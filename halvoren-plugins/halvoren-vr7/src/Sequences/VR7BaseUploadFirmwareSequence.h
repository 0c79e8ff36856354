#ifndef VR7BASEUPLOADFIRMWARESEQUENCE_H
#define VR7BASEUPLOADFIRMWARESEQUENCE_H

#include "Sequences/VR7Sequence.h"

#include <QScopedPointer>

class VR7BaseUploadFirmwareSequencePrivate;

// Programs a VR7 whose microcontroller holds no firmware, through the microcontroller's
// serial boot monitor and one byte at a time: four initialisation commands, the image
// loaded at 0x302000, the first-stage program loaded at 0x301000, then a jump to it.
// Reads no answers. The first-stage program is device code supplied with the plug-in as
// a file of its own.
class VR7BaseUploadFirmwareSequence : public VR7Sequence
{
    Q_OBJECT
public:
    // The size of the first-stage program, which the load command states.
    static constexpr int FirstStageSize = 3956;

    explicit VR7BaseUploadFirmwareSequence(QObject* parent = nullptr);
    ~VR7BaseUploadFirmwareSequence() override;

    void setFirmwareFilePath(const QString& firmwareFilePath);
    void setFirstStageFilePath(const QString& firstStageFilePath);

    // The boot monitor says nothing: there is nothing to decode.
    bool processFrameBuffer() override;

public Q_SLOTS:
    void start() override;

Q_SIGNALS:
    void started();
    void progressChanged(QString message, float percent);

private:
    friend class VR7BaseUploadFirmwareSequencePrivate;
    QScopedPointer<VR7BaseUploadFirmwareSequencePrivate> d;
};

#endif // VR7BASEUPLOADFIRMWARESEQUENCE_H
