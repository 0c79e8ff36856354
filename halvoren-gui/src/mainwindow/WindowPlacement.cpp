/*
 * Computes window rectangles from the room the screens leave, without touching any window. A saved
 * place is kept if its corner is usable, else it goes through the same fitting that callers can
 * also ask for directly. The overloads without screens read the session's screens at each call.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace
{
QList<QRect> sessionScreens()
{
    QList<QRect> rooms;
    for (const QScreen* screen : QGuiApplication::screens())
        rooms.append(screen->availableGeometry());
    return rooms;
}
} // namespace

QRect WindowPlacement::onScreens(const QRect& saved, const QList<QRect>& screens)
{
    // The corner must lie within one single screen. With a screen 1920 wide at 0, a window saved
    // at left 1800 has its corner end at 1999 and is moved.
    const QRect corner(saved.topLeft(), QSize(std::min(saved.width(), ShownWidth), std::min(saved.height(), ShownHeight)));
    for (const QRect& room : screens) {
        if (room.contains(corner))
            return saved;
    }
    return whollyOnAScreen(saved, screens);
}

QRect WindowPlacement::onScreens(const QRect& saved)
{
    return onScreens(saved, sessionScreens());
}

QRect WindowPlacement::whollyOnAScreen(const QRect& window, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return window;
    QRect best = screens.first();
    // Below any real area, so the first screen is taken even when it shows nothing; on a tie the
    // earlier screen stays.
    long long bestArea = -1;
    for (const QRect& room : screens) {
        const QRect shown = room.intersected(window);
        const long long area = shown.isEmpty() ? 0 : (long long)shown.width() * shown.height();
        if (area > bestArea) {
            best = room;
            bestArea = area;
        }
    }
    // Bounding the size first keeps each clamp's lower limit from passing its upper one. QRect's
    // right() is left + width - 1, hence the + 1: for a width of 800 on 0 to 1919, left is at most
    // 1120.
    QRect placed(window.topLeft(), window.size().boundedTo(best.size()));
    placed.moveLeft(std::clamp(placed.left(), best.left(), best.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), best.top(), best.bottom() - placed.height() + 1));
    return placed;
}

QRect WindowPlacement::firstPlace(const QRect& screen)
{
    const QSize share(screen.width() * FirstShareWidthPercent / 100, screen.height() * FirstShareHeightPercent / 100);
    // The screen's bound comes last and wins: 1920x1040 gives 1536x884, 900x700 gives 800x600, and
    // 640x480 gives 640x480.
    const QSize size = share.expandedTo(QSize(ClassicWidth, ClassicHeight)).boundedTo(screen.size());
    QRect placed(QPoint(), size);
    placed.moveCenter(screen.center());
    return placed;
}

QRect WindowPlacement::firstPlace()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return firstPlace(primary ? primary->availableGeometry() : QRect(0, 0, ClassicWidth, ClassicHeight));
}

QRect WindowPlacement::whollyOnAScreen(const QRect& window)
{
    return whollyOnAScreen(window, sessionScreens());
}
