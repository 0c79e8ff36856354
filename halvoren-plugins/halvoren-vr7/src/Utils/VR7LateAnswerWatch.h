#ifndef VR7LATEANSWERWATCH_H
#define VR7LATEANSWERWATCH_H

#include "ILogger.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>

class VR7InternalConfiguration;
class VR7PeriodicCalibrationParameters;

// A change of the device's configuration or schedule whose answer did not come in time was
// told as not taken; the device may still take it and say so later. Watches the records the
// device's answers keep: the first answer that shows the change taken is told, once, so the
// operator does not go on believing the opposite.
class VR7LateAnswerWatch : public QObject
{
    Q_OBJECT
public:
    using Test = std::function<bool()>;

    VR7LateAnswerWatch(const QSharedPointer<VR7InternalConfiguration>& deviceConfiguration,
                       VR7PeriodicCalibrationParameters* deviceSchedule, QObject* parent = nullptr);

    void setLogger(HalvorenLogger logger);
    // From now on, tells `told` when `taken` holds for the device's records. Nothing is
    // watched when it holds already: the answer came in time.
    void watch(const Test& taken, const QString& told);
    // A new request, or another connection: what was watched no longer concerns anyone.
    void forget();

private Q_SLOTS:
    void onRecordChanged();

private:
    HalvorenLogger m_logger;
    Test m_taken;
    QString m_told;
};

#endif // VR7LATEANSWERWATCH_H
