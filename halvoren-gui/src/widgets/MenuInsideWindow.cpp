#include "widgets/MenuInsideWindow.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {

// The part of the screen the owner's window covers; the screen alone for a window off it.
QRect room(const QWidget* owner)
{
    const QWidget* window = owner->window();
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect inside = window->geometry() & available;
    return inside.isEmpty() ? available : inside;
}

} // namespace

MenuInsideWindow::MenuInsideWindow(QMenu* menu, QWidget* owner) : QObject(menu), m_menu(menu), m_owner(owner) {}

void MenuInsideWindow::install(QMenu* menu, QWidget* owner)
{
    menu->installEventFilter(new MenuInsideWindow(menu, owner));
}

int MenuInsideWindow::widthBound(const QWidget* owner)
{
    return room(owner).width();
}

QString MenuInsideWindow::wrappedToolTip(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Rich text wraps in a tool tip, at spaces only: a zero-width space lets a path break after
    // each separator, and a long name every few characters.
    const int longestRun = 24;
    QString breakable;
    int run = 0;
    for (const QChar character : text) {
        breakable += character;
        run = character.isSpace() ? 0 : run + 1;
        if (character == QLatin1Char('/') || character == QLatin1Char('\\') || run >= longestRun) {
            breakable += QChar(0x200B);
            run = 0;
        }
    }
    QString escaped = breakable.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return QStringLiteral("<p>%1</p>").arg(escaped);
}

bool MenuInsideWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menu && event->type() == QEvent::Show) {
        const QRect inside = room(m_owner);
        QRect placed = m_menu->geometry();
        if (placed.right() > inside.right())
            placed.moveRight(inside.right());
        if (placed.left() < inside.left())
            placed.moveLeft(inside.left());
        if (placed.bottom() > inside.bottom())
            placed.moveBottom(inside.bottom());
        if (placed.top() < inside.top())
            placed.moveTop(inside.top());
        if (placed.topLeft() != m_menu->pos())
            m_menu->move(placed.topLeft());
    }
    return false;
}
