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

private:
    // How much of the window's top-left corner a screen must show for its place to be kept.
    static constexpr int ShownWidth = 200;
    static constexpr int ShownHeight = 40;
};

#endif // HALVOREN_WINDOWPLACEMENT_H
