#ifndef VR7LINKPARTS_H
#define VR7LINKPARTS_H

class VR7DeviceKnowledge;
class VR7DeviceManager;
class VR7DeviceTimeQuestion;
class VR7FrameManager;
class VR7LinkDialogue;
class VR7LinkStates;

// The parts of the data source's link that every duty is handed at its construction. The
// data source owns them; a duty keeps only those it uses, narrowed to what it may change.
struct VR7LinkParts
{
    VR7LinkStates* states;
    VR7LinkDialogue* dialogue;
    VR7DeviceKnowledge* device;
    VR7DeviceManager* deviceManager;
    VR7FrameManager* frameManager;
    // Asked before a window is judged on the device's clock.
    VR7DeviceTimeQuestion* timeQuestion;
};

#endif // VR7LINKPARTS_H
