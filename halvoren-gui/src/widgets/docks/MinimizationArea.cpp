/*
 * Represents each minimized dock by a title bar of its own, inserted as a tool bar action between
 * two spacers. The buttons of that bar are connected to the dock, so a click acts on the dock, and
 * the entry here stays until removeDock() is called. Whether the map is empty decides the size
 * hints, so adding and removing both ask for a new layout. The orientation selects the dimension
 * that margins and hints change, and a bar receives it once, in addDock().
 */
#include "MinimizationArea.h"

#include "CustomDockWidget.h"
#include "CustomTitleBar.h"

#include <QAction>
#include <QMap>

class MinimizationAreaPrivate
{
public:
    Qt::Orientation m_orientation = Qt::Horizontal;
    // The docks are borrowed, not owned; each value is the action that holds the dock's title bar.
    QMap<CustomDockWidget*, QAction*> m_minimizedDocks;
    QWidget* m_firstSpacer = nullptr;
    QAction* m_firstAction = nullptr;
    QWidget* m_lastSpacer = nullptr;
    QAction* m_lastAction = nullptr;

    void setMargin(QWidget* spacer, int margin) const
    {
        // Only the dimension along the area is set, by the orientation at the time of the call, so
        // setOrientation() must come before the margins.
        if (m_orientation == Qt::Horizontal)
            spacer->setMinimumWidth(margin);
        else
            spacer->setMinimumHeight(margin);
    }

    // A size whose thickness is zero while no dock is minimized here.
    QSize emptyWhenNoDock(QSize size) const
    {
        if (!m_minimizedDocks.isEmpty())
            return size;
        // A hint of 200 x 24 becomes 200 x 0 in a horizontal area and 0 x 24 in a vertical one.
        if (m_orientation == Qt::Horizontal)
            size.setHeight(0);
        else
            size.setWidth(0);
        return size;
    }
};

MinimizationArea::MinimizationArea(QWidget* parent)
    : QToolBar(parent)
    , d(new MinimizationAreaPrivate)
{
    d->m_firstSpacer = new QWidget(this);
    d->m_firstSpacer->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);
    d->m_lastSpacer = new QWidget(this);
    d->m_lastSpacer->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);
    d->m_firstAction = addWidget(d->m_firstSpacer);
    d->m_lastAction = addWidget(d->m_lastSpacer);
    setFloatable(false);
    setMovable(false);
    setIconSize(QSize(16, 16));
}

MinimizationArea::~MinimizationArea() = default;

void MinimizationArea::setOrientation(Qt::Orientation orientation)
{
    d->m_orientation = orientation;
    QToolBar::setOrientation(orientation);
}

void MinimizationArea::addDock(CustomDockWidget* dock)
{
    // A second entry for the same dock would replace its action in the map, and removeDock() could
    // no longer find the first bar.
    if (!dock || d->m_minimizedDocks.contains(dock))
        return;
    auto* bar = new CustomTitleBar;
    const QDockWidget::DockWidgetFeatures features = dock->features();
    bar->setButtonVisible(CustomTitleBar::CloseButton, features.testFlag(QDockWidget::DockWidgetClosable));
    bar->setButtonVisible(CustomTitleBar::UndockButton, features.testFlag(QDockWidget::DockWidgetFloatable));
    // Docking and collapsing have no use for a dock that is already minimized; expanding is its
    // way back.
    bar->setButtonVisible(CustomTitleBar::DockButton, false);
    bar->setButtonVisible(CustomTitleBar::CollapseButton, false);
    bar->setButtonVisible(CustomTitleBar::ExpandButton, true);
    bar->setTitle(dock->windowTitle());
    bar->setOrientation(d->m_orientation);

    connect(bar, &CustomTitleBar::expandButtonClicked, dock, &CustomDockWidget::expand);
    connect(bar, &CustomTitleBar::closeButtonClicked, dock, &QWidget::close);
    connect(bar, &CustomTitleBar::undockButtonClicked, dock, &CustomDockWidget::undock);
    connect(dock, &QWidget::windowTitleChanged, bar, &CustomTitleBar::setTitle);

    // Inserted before the last spacer's action, the new bar comes after the earlier ones and the
    // spacer stays at the end.
    d->m_minimizedDocks.insert(dock, insertWidget(d->m_lastAction, bar));
    updateGeometry();
}

void MinimizationArea::removeDock(CustomDockWidget* dock)
{
    // take() gives null for a dock that is not here, and the call then ends without a change.
    QAction* action = d->m_minimizedDocks.take(dock);
    if (!action)
        return;
    // The bar must be looked up while its action is still in the tool bar. Its deletion waits for
    // the event loop because this call may come from a click on one of the bar's own buttons.
    if (QWidget* bar = widgetForAction(action))
        bar->deleteLater();
    removeAction(action);
    action->deleteLater();
    updateGeometry();
}

CustomTitleBar* MinimizationArea::titleBar(CustomDockWidget* dock) const
{
    QAction* action = d->m_minimizedDocks.value(dock, nullptr);
    return action ? qobject_cast<CustomTitleBar*>(widgetForAction(action)) : nullptr;
}

QList<CustomDockWidget*> MinimizationArea::minimizedDocks() const
{
    // The map sorts its keys by pointer, so this is not the order of the bars on screen.
    return d->m_minimizedDocks.keys();
}

void MinimizationArea::setFirstMargin(int margin)
{
    d->setMargin(d->m_firstSpacer, margin);
}

void MinimizationArea::setLastMargin(int margin)
{
    d->setMargin(d->m_lastSpacer, margin);
}

void MinimizationArea::banUndockAction(bool ban)
{
    for (auto it = d->m_minimizedDocks.cbegin(); it != d->m_minimizedDocks.cend(); ++it) {
        if (auto* bar = qobject_cast<CustomTitleBar*>(widgetForAction(it.value())))
            bar->setButtonVisible(CustomTitleBar::UndockButton, !ban);
    }
}

QSize MinimizationArea::sizeHint() const
{
    return d->emptyWhenNoDock(QToolBar::sizeHint());
}

QSize MinimizationArea::minimumSizeHint() const
{
    return d->emptyWhenNoDock(QToolBar::minimumSizeHint());
}
