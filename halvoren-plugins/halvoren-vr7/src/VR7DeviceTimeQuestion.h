#ifndef VR7DEVICETIMEQUESTION_H
#define VR7DEVICETIMEQUESTION_H

#include "ILogger.h"

#include "VR7LinkDialogue.h"

#include <QCoreApplication>

#include <functional>

class VR7DeviceKnowledge;
class VR7DeviceManager;

// The device's time, asked before a time window is judged by it: a download's, a deferred
// acquisition's, a calibration run's, under one rule. What the device told may be out of
// date once nothing streams, so its time is asked when the judgement depends on it. An answer
// that does not read, or none, is no answer: the time is forgotten (what was proposed on it
// follows the computer's clock again) and the operation stops there, told why: its window was
// chosen on a clock the device no longer vouches for.
class VR7DeviceTimeQuestion
{
    Q_DECLARE_TR_FUNCTIONS(VR7DeviceTimeQuestion)
public:
    VR7DeviceTimeQuestion(VR7LinkDialogue* dialogue, VR7DeviceKnowledge* device, VR7DeviceManager* deviceManager);

    void setLogger(HalvorenLogger logger);
    // Called once the device left its time unanswered, and nothing it told holds any more.
    void setTimeForgotten(std::function<void()> forgotten);
    enum class Outcome {
        Judge,   // the device's time is as good as it gets: judge the window
        Refused, // the device left its time unanswered: the operation stopped, told with refusal
        Gone     // the source went during the wait: return at once, touching nothing
    };
    // Asks, when needed, before a time window is judged. refusal opens what the operator is
    // told when the device does not answer. The operator may have acted meanwhile: on Judge
    // the caller checks again what it checked before.
    Outcome askBeforeJudging(const QString& refusal);
    // Asks, when needed, while the operator chooses records by the device's time: the start
    // proposed follows the answer, or the computer's clock when none comes.
    void askForProposal();

private:
    // Asks when needed; false when the device left its time unanswered, which is then
    // forgotten, `cause` telling how.
    bool asked(VR7LinkDialogue::TimeAnswer* answer, QString* cause);

    VR7LinkDialogue* m_dialogue;
    VR7DeviceKnowledge* m_device;
    VR7DeviceManager* m_deviceManager;
    HalvorenLogger m_logger;
    std::function<void()> m_timeForgotten;
};

#endif // VR7DEVICETIMEQUESTION_H
