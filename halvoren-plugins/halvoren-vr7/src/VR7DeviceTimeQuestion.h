#ifndef VR7DEVICETIMEQUESTION_H
#define VR7DEVICETIMEQUESTION_H

#include "ILogger.h"

#include <QCoreApplication>

#include <functional>

class VR7DeviceKnowledge;
class VR7DeviceManager;
class VR7LinkDialogue;

// The device's time, asked before a time window is judged by it: a download's, a deferred
// acquisition's, a calibration run's, under one rule. What the device told may be out of
// date once nothing streams, so its time is asked when the judgement depends on it. An answer
// that does not read, or none, is no answer: told once, and the window is then judged as for
// an unknown time, never on the clock the answer was meant to check.
class VR7DeviceTimeQuestion
{
    Q_DECLARE_TR_FUNCTIONS(VR7DeviceTimeQuestion)
public:
    VR7DeviceTimeQuestion(VR7LinkDialogue* dialogue, VR7DeviceKnowledge* device, VR7DeviceManager* deviceManager);

    void setLogger(HalvorenLogger logger);
    // Called once the device left its time unanswered, and nothing it told holds any more.
    void setTimeForgotten(std::function<void()> forgotten);
    // Asks, when needed, before a time window is judged. False when the source went during
    // the wait: the caller then returns at once, touching nothing. The operator may have
    // acted meanwhile: the caller checks again what it checked before.
    bool askBeforeJudging();

private:
    VR7LinkDialogue* m_dialogue;
    VR7DeviceKnowledge* m_device;
    VR7DeviceManager* m_deviceManager;
    HalvorenLogger m_logger;
    std::function<void()> m_timeForgotten;
};

#endif // VR7DEVICETIMEQUESTION_H
