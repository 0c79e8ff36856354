#ifndef VR7HEALTHSTATEPACKETBUILDER_H
#define VR7HEALTHSTATEPACKETBUILDER_H

#include "frames/VR7HealthChannelStr.h"

#include "HalvorenPluginTypes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class VR7InternalConfiguration;
class VR7InternalState;
class VR7PeriodicCalibrationParameters;

// Turns the device's last answers into one health-state packet: five categories of values
// formatted for the operator, in the frame manager's translation context. Each category
// also carries its names as source texts, which validation rules address values by
// whatever the interface's language.
class VR7HealthStatePacketBuilder
{
    Q_DECLARE_TR_FUNCTIONS(VR7FrameManager)
public:
    // packetTimeMs stamps the packet and dates the next scheduled calibration; nowMs is
    // the moment the uptime is counted to.
    static HealthStatePacket build(NodeIdentifier nodeId, qint64 packetTimeMs, qint64 nowMs,
                                   const VR7HealthChannelStr& answers, const VR7InternalConfiguration& configuration,
                                   const VR7InternalState* state, const VR7PeriodicCalibrationParameters* schedule);

    // The first scheduled run strictly after the packet's time, "Aucune" when none is left.
    static QString nextScheduledCalibration(const QDateTime& firstExecution, int periodicity, qint64 packetTimeMs);
    // The time board's last status date, which the device gives in UTC.
    static QString lastStatusDate(const VR7PPSStr& pps);
    // The same date as a time; invalid when the answer held none (a one-field answer).
    static QDateTime lastStatusDateTime(const VR7PPSStr& pps);

private:
    // Invalid when no run is left.
    static QDateTime nextScheduledCalibrationTime(const QDateTime& firstExecution, int periodicity,
                                                  qint64 packetTimeMs);
    static Category systemCategory(qint64 packetTimeMs, qint64 nowMs, const VR7HealthChannelStr& answers,
                                   const VR7InternalConfiguration& configuration, const VR7InternalState* state,
                                   const VR7PeriodicCalibrationParameters* schedule);
    static Category controlCategory(const VR7HealthStateStr& status);
    static Category configurationCategory(const VR7HealthStateStr& status,
                                          const VR7InternalConfiguration& configuration);
    static Category datationCategory(const VR7HealthChannelStr& answers);
    static Category memoryCategory(const VR7FlashStr& flash);
};

#endif // VR7HEALTHSTATEPACKETBUILDER_H
