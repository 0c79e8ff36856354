#ifndef VR7CONFIGURESEQUENCE_H
#define VR7CONFIGURESEQUENCE_H

#include "frames/VR7Frame.h"
#include "Sequences/VR7Sequence.h"

#include <QScopedPointer>
#include <QSharedPointer>

class VR7ConfigureSequencePrivate;
class VR7InternalConfiguration;

// Writes a new operating configuration into the device, makes it permanent, optionally
// writes a new serial number, then reboots the device so that it takes effect.
class VR7ConfigureSequence : public VR7Sequence
{
    Q_OBJECT
public:
    explicit VR7ConfigureSequence(QObject* parent = nullptr);
    ~VR7ConfigureSequence() override;

    void setConfiguration(QSharedPointer<VR7InternalConfiguration> configuration);
    void setChangeSerialNumber(bool changeSerialNumber);

public Q_SLOTS:
    void start() override;

private:
    // One step, its failure logged with its cause.
    bool applyStep(const QByteArray& sentence, FRAMETYPE answer, const QString& name, const QString& failure);

    QScopedPointer<VR7ConfigureSequencePrivate> d;
};

#endif // VR7CONFIGURESEQUENCE_H
