#ifndef VR7LATEANSWERWATCH_H
#define VR7LATEANSWERWATCH_H

#include "ILogger.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>

class VR7InternalConfiguration;

// A change of the device's configuration whose answer did not come in time was told as
// not taken; the device may still take it and say so later. Watches the configuration the
// device's answers keep: the first one that shows the change taken is told, once, so the
// operator does not go on believing the opposite.
class VR7LateAnswerWatch : public QObject
{
    Q_OBJECT
public:
    using Test = std::function<bool(const VR7InternalConfiguration&)>;

    VR7LateAnswerWatch(QSharedPointer<VR7InternalConfiguration> deviceConfiguration, QObject* parent = nullptr);

    void setLogger(HalvorenLogger logger);
    // From now on, tells `told` when `taken` holds for the device's configuration, then runs
    // `then`. Nothing is watched when it holds already: the answer came in time.
    void watch(const Test& taken, const QString& told, const std::function<void()>& then = {});
    // A new request, or another connection: what was watched no longer concerns anyone.
    void forget();

private Q_SLOTS:
    void onConfigurationChanged();

private:
    HalvorenLogger m_logger;
    QSharedPointer<VR7InternalConfiguration> m_deviceConfiguration;
    Test m_taken;
    QString m_told;
    std::function<void()> m_then;
};

#endif // VR7LATEANSWERWATCH_H
