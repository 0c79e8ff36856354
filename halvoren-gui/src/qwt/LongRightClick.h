#ifndef HALVOREN_LONGRIGHTCLICK_H
#define HALVOREN_LONGRIGHTCLICK_H

#include <QObject>

class QMouseEvent;
class QTimer;

// Tells a zoomer whether the right press being released lasted 200 ms or more: such a
// press is a magnifier drag, whose release must not zoom back to the base.
class LongRightClick : public QObject
{
    Q_OBJECT
public:
    explicit LongRightClick(QObject* parent);

    // Starts timing a right press.
    void onPress(const QMouseEvent* event);
    // Whether the release belongs to the zoomer's own handling.
    bool releaseReachesZoomer(const QMouseEvent* event) const;

private Q_SLOTS:
    void onLongRightClickChanged();

private:
    QTimer* m_timer;
    bool m_longRightClick = false;
};

#endif // HALVOREN_LONGRIGHTCLICK_H
