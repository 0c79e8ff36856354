#ifndef VR7UPLOADFIRMWARESEQUENCE_H
#define VR7UPLOADFIRMWARESEQUENCE_H

#include "frames/VR7Frame.h"
#include "Sequences/VR7Sequence.h"

#include <QScopedPointer>

class VR7UploadFirmwareSequencePrivate;

// Replaces the firmware of a VR7 that runs its own: stops its digitizing, sends the image
// padded to the whole firmware area in 960 blocks, commits every four of them as a page,
// compares the device's checksum of what it received with ours and, when they agree, has
// the device install it. Reports a step text and the fraction done throughout.
class VR7UploadFirmwareSequence : public VR7Sequence
{
    Q_OBJECT
public:
    explicit VR7UploadFirmwareSequence(QObject* parent = nullptr);
    ~VR7UploadFirmwareSequence() override;

    void setFirmwareFilePath(const QString& firmwareFilePath);

public Q_SLOTS:
    void start() override;

Q_SIGNALS:
    void started();
    void progressChanged(QString message, float percent);

private:
    bool runCommand(const QByteArray& sentence, FRAMETYPE answer, VR7Frame* response = nullptr);
    bool uploadPages();
    bool checkFirmwareChecksum();

    friend class VR7UploadFirmwareSequencePrivate;
    QScopedPointer<VR7UploadFirmwareSequencePrivate> d;
};

#endif // VR7UPLOADFIRMWARESEQUENCE_H
