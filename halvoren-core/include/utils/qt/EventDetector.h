#ifndef HALVOREN_EVENTDETECTOR_H
#define HALVOREN_EVENTDETECTOR_H

#include "HalvorenCoreExport.h"
#include <QEvent>
#include <QObject>

// Tells, once per outermost dispatch of an event of one type, whether that event reached
// one object. The application calls preNotify/postNotify around each dispatch.
class HALVOREN_CORE_EXPORT EventDetector : public QObject
{
    Q_OBJECT
public:
    // The caller owns the new detector; notify(bool) goes to receiver's member slot.
    static EventDetector* create(QObject* target, QEvent::Type eventType, QObject* receiver, const char* member);

    explicit EventDetector(QObject* parent = nullptr);

    void preNotify(QObject* receiver, QEvent* event);
    void postNotify(QObject* receiver, QEvent* event);

Q_SIGNALS:
    void notify(bool eventReachedTarget);

private:
    bool m_started = false;
    QObject* m_topObject = nullptr;
    QObject* m_target = nullptr;
    QEvent::Type m_eventType = QEvent::None;
    bool m_eventReachedTarget = false;
};

#endif // HALVOREN_EVENTDETECTOR_H
