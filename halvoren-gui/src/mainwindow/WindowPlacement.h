#ifndef HALVOREN_WINDOWPLACEMENT_H
#define HALVOREN_WINDOWPLACEMENT_H

#include <QList>
#include <QRect>

// Where a window saved at some place comes back, on the screens there are now: at its place
// when a screen shows its top-left corner with room for its title; else moved onto the
// screen that shows most of it (the first one when none does), as large as that screen
// allows. A window saved on a screen since unplugged is never left out of sight.
class WindowPlacement
{
public:
    // `screens`: the room each screen leaves windows (its available geometry).
    static QRect onScreens(const QRect& saved, const QList<QRect>& screens);
    // The same on the screens of this session.
    static QRect onScreens(const QRect& saved);
    // Wholly on the screen that shows most of the window (the first one when none does),
    // moved the least and as large as that screen allows.
    static QRect whollyOnAScreen(const QRect& window, const QList<QRect>& screens);
    // The same on the screens of this session.
    static QRect whollyOnAScreen(const QRect& window);
    // Where the window opens with no place saved (the first start, the factory layout): a
    // large share of the screen's room, centred, so the docks are not cramped; never smaller
    // than the window's classic size when the screen has room for it.
    static QRect firstPlace(const QRect& screen);
    // The same on the primary screen of this session.
    static QRect firstPlace();

private:
    // How much of the window's top-left corner a screen must show for its place to be kept.
    static constexpr int ShownWidth = 200;
    static constexpr int ShownHeight = 40;
    static constexpr int FirstShareWidthPercent = 80;
    static constexpr int FirstShareHeightPercent = 85;
    static constexpr int ClassicWidth = 800;
    static constexpr int ClassicHeight = 600;
};

#endif // HALVOREN_WINDOWPLACEMENT_H
