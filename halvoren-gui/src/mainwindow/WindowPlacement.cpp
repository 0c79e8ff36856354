#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QRect WindowPlacement::onScreens(const QRect& saved, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return saved;
    const QRect corner(saved.topLeft(), QSize(std::min(saved.width(), ShownWidth), std::min(saved.height(), ShownHeight)));
    QRect best = screens.first();
    long long bestArea = -1;
    for (const QRect& room : screens) {
        if (room.contains(corner))
            return saved;
        const QRect shown = room.intersected(saved);
        const long long area = shown.isEmpty() ? 0 : (long long)shown.width() * shown.height();
        if (area > bestArea) {
            best = room;
            bestArea = area;
        }
    }
    QRect placed(saved.topLeft(), saved.size().boundedTo(best.size()));
    placed.moveLeft(std::clamp(placed.left(), best.left(), best.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), best.top(), best.bottom() - placed.height() + 1));
    return placed;
}

QRect WindowPlacement::onScreens(const QRect& saved)
{
    QList<QRect> rooms;
    for (const QScreen* screen : QGuiApplication::screens())
        rooms.append(screen->availableGeometry());
    return onScreens(saved, rooms);
}
