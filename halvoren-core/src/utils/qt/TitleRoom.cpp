#include "utils/qt/TitleRoom.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QWidget>

namespace {
// The frame's icon and its three buttons, each about as wide as the bar is high, and a margin.
const int FrameButtons = 5;
} // namespace

int TitleRoom::width(const QWidget* window)
{
    // Qt's own measure of a title bar's text.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = qMax(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                         QFontMetrics(font).height() + 8);
    const int wanted = QFontMetrics(font).horizontalAdvance(window->windowTitle()) + FrameButtons * bar;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? qMin(wanted, screen->availableGeometry().width()) : wanted;
}

void TitleRoom::make(QWidget* window)
{
    if (window->windowTitle().isEmpty())
        return;
    const int needed = TitleRoom::width(window);
    // A message box sets its size from its layout when it shows: the room is made there.
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
            const QMargins margins = grid->contentsMargins();
            grid->addItem(new QSpacerItem(needed - margins.left() - margins.right(), 0, QSizePolicy::Fixed,
                                          QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
        return;
    }
    // Laid out first: the size the window opens at is its form's or its contents'.
    window->ensurePolished();
    const int shown = window->testAttribute(Qt::WA_Resized) ? window->width() : window->sizeHint().width();
    if (shown < needed)
        window->resize(needed, window->testAttribute(Qt::WA_Resized) ? window->height() : window->sizeHint().height());
}
