#ifndef VR7REFRESHHEALTHSTATESSEQUENCE_H
#define VR7REFRESHHEALTHSTATESSEQUENCE_H

#include "Sequences/VR7Sequence.h"

// Brings the health states up to date: during a SeedLink transaction it asks for the log
// records; otherwise it queries identity, status, configuration, memory, time reference
// and schedule one after the other, then publishes one health-state packet.
class VR7RefreshHealthStatesSequence : public VR7Sequence
{
    Q_OBJECT
public:
    explicit VR7RefreshHealthStatesSequence(QObject* parent = nullptr);
    ~VR7RefreshHealthStatesSequence() override;

public Q_SLOTS:
    void start() override;
};

#endif // VR7REFRESHHEALTHSTATESSEQUENCE_H
