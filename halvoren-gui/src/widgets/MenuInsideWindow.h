#ifndef HALVOREN_MENUINSIDEWINDOW_H
#define HALVOREN_MENUINSIDEWINDOW_H

#include <QObject>

class QFontMetrics;
class QMenu;
class QWidget;

// Keeps a pop-up menu inside the window of the widget that opens it, and on its screen: the
// menu shows where Qt places it, moved back left (or up) by what would stand past the
// window's edge. Its lines are made to fit by `fitText`, the whole text in a tool tip that
// wraps. The filter is a child of the menu and lives as long as it.
class MenuInsideWindow : public QObject
{
    Q_OBJECT
public:
    static void install(QMenu* menu, QWidget* owner);
    // The widest a menu opened from `owner` may be: its window's width, within its screen.
    static int widthBound(const QWidget* owner);
    // A tool tip showing `text` whole: as it is when it fits in `width`, wrapped otherwise
    // (a long path breaks after its separators, a long name every few characters).
    static QString wrappedToolTip(const QString& text, const QFontMetrics& metrics, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuInsideWindow(QMenu* menu, QWidget* owner);

    QMenu* m_menu;
    QWidget* m_owner;
};

#endif // HALVOREN_MENUINSIDEWINDOW_H
