#ifndef VR7_CHANNEL_H
#define VR7_CHANNEL_H

#include "nodes/VR7Node.h"

// One channel of a station; samples attach here.
class Channel : public VR7Node
{
public:
    explicit Channel(const QString& name);
    ~Channel() override;
};

#endif // VR7_CHANNEL_H
