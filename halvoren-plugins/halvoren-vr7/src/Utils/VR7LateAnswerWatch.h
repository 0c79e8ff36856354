#ifndef VR7LATEANSWERWATCH_H
#define VR7LATEANSWERWATCH_H

#include "ILogger.h"

#include <QObject>
#include <QString>

#include <functional>

struct VR7Frame;
class VR7FrameManager;
class VR7LinkStates;

// A change of the device's configuration or schedule whose answer did not come in time was
// told as not taken; the device may still take it and say so later. Watches the device's
// configuration and schedule answers, which fill its records: the first that shows the change
// taken is told, once, so the operator does not go on believing the opposite. What was
// watched is forgotten by itself at a new request and when the connection changes.
class VR7LateAnswerWatch : public QObject
{
    Q_OBJECT
public:
    using Test = std::function<bool()>;

    VR7LateAnswerWatch(const VR7FrameManager* frameManager, const VR7LinkStates* states, QObject* parent = nullptr);

    void setLogger(HalvorenLogger logger);
    // From now on, tells `told` when `taken` holds for the device's records. Nothing is
    // watched when it holds already: the answer came in time.
    void watch(const Test& taken, const QString& told);

public Q_SLOTS:
    // A new request: what was watched no longer concerns anyone.
    void onNewRequest();

private Q_SLOTS:
    void onFrameReceived(const VR7Frame& frame);
    // Another connection, or none: the request went with the link.
    void onConnectionChanged();

private:
    void forget();

    HalvorenLogger m_logger;
    Test m_taken;
    QString m_told;
};

#endif // VR7LATEANSWERWATCH_H
