/*
 * Keeps a dock's title bar, its two menu actions and Qt's own dock state in step. The check mark
 * of the minimize action is the one record of whether the dock is expanded: collapsing and
 * expanding trigger that action, and undocking or closing a minimized dock triggers it first.
 * updateButtons() then chooses the buttons from that mark, the dock's features and its floating
 * state. The show action mirrors Qt's toggle view action, and a title change goes to both actions
 * and to the bar.
 */
#include "CustomDockWidget.h"

#include "CustomTitleBar.h"

#include <QAction>
#include <QPainter>

class CustomDockWidgetPrivate
{
public:
    // All three are children of the dock, which deletes them; these pointers own nothing.
    CustomTitleBar* m_titleBar = nullptr;
    QAction* m_toggleMinimizeAction = nullptr;
    QAction* m_toggleShowAction = nullptr;
};

CustomDockWidget::CustomDockWidget(QWidget* parent)
    : QDockWidget(parent)
    , d(new CustomDockWidgetPrivate)
{
    d->m_titleBar = new CustomTitleBar(this);
    setTitleBarWidget(d->m_titleBar);

    d->m_toggleMinimizeAction = new QAction(this);
    d->m_toggleMinimizeAction->setCheckable(true);
    d->m_toggleMinimizeAction->setChecked(true);

    d->m_toggleShowAction = new QAction(this);
    d->m_toggleShowAction->setCheckable(true);
    d->m_toggleShowAction->setChecked(toggleViewAction()->isChecked());

    connect(d->m_titleBar, &CustomTitleBar::closeButtonClicked, this, &QDockWidget::close);
    connect(d->m_titleBar, &CustomTitleBar::dockButtonClicked, this, &CustomDockWidget::dock);
    connect(d->m_titleBar, &CustomTitleBar::undockButtonClicked, this, &CustomDockWidget::undock);
    connect(d->m_titleBar, &CustomTitleBar::collapseButtonClicked, this, &CustomDockWidget::collapse);
    connect(d->m_titleBar, &CustomTitleBar::expandButtonClicked, this, &CustomDockWidget::expand);
    connect(this, &QWidget::windowTitleChanged, this, &CustomDockWidget::onTitleChanged);
    connect(this, &QDockWidget::featuresChanged, this, &CustomDockWidget::updateButtons);
    // The action has already switched its check mark when triggered() is emitted, so
    // updateButtons() reads the new state.
    connect(d->m_toggleMinimizeAction, &QAction::triggered, this, &CustomDockWidget::updateButtons);
    connect(this, &QDockWidget::topLevelChanged, this, &CustomDockWidget::updateButtons);
    // Connected to triggered(), not toggled(): the setChecked() of the next connection must not
    // come back here as if the operator had clicked.
    connect(d->m_toggleShowAction, &QAction::triggered, this, &CustomDockWidget::updateDockWidgetShowState);
    connect(toggleViewAction(), &QAction::toggled, d->m_toggleShowAction, &QAction::setChecked);

    // None of the signals above has been handled yet, so the first choice of buttons is made by
    // hand.
    updateButtons();
}

// Defined here because QScopedPointer needs the complete private class to delete it.
CustomDockWidget::~CustomDockWidget() = default;

QAction* CustomDockWidget::toggleMinimizeAction() const
{
    return d->m_toggleMinimizeAction;
}

QAction* CustomDockWidget::toggleShowAction() const
{
    return d->m_toggleShowAction;
}

CustomTitleBar* CustomDockWidget::titleBar() const
{
    return d->m_titleBar;
}

bool CustomDockWidget::isExpanded() const
{
    return d->m_toggleMinimizeAction->isChecked();
}

void CustomDockWidget::setMinimizable(bool minimizable)
{
    d->m_toggleMinimizeAction->setEnabled(minimizable);
    updateButtons();
}

bool CustomDockWidget::isMinimizable() const
{
    return d->m_toggleMinimizeAction->isEnabled();
}

void CustomDockWidget::setVisible(bool visible)
{
    QDockWidget::setVisible(visible);
    // Raising a tabified dock brings its tab to the front.
    if (visible)
        raise();
}

void CustomDockWidget::expand()
{
    d->m_toggleMinimizeAction->trigger();
}

void CustomDockWidget::collapse()
{
    d->m_toggleMinimizeAction->trigger();
}

void CustomDockWidget::dock()
{
    setFloating(false);
}

void CustomDockWidget::undock()
{
    if (!isExpanded())
        d->m_toggleMinimizeAction->trigger();
    setFloating(true);
}

void CustomDockWidget::updateButtons()
{
    const DockWidgetFeatures dockFeatures = features();
    d->m_titleBar->setButtonVisible(CustomTitleBar::CloseButton, dockFeatures.testFlag(DockWidgetClosable));

    const bool floatable = dockFeatures.testFlag(DockWidgetFloatable);
    // At most one of the two shows: a floating dock offers docking, a docked one undocking, and a
    // dock that is not floatable neither.
    d->m_titleBar->setButtonVisible(CustomTitleBar::DockButton, floatable && isFloating());
    d->m_titleBar->setButtonVisible(CustomTitleBar::UndockButton, floatable && !isFloating());

    const bool minimizable = isMinimizable();
    d->m_titleBar->setButtonVisible(CustomTitleBar::ExpandButton, minimizable && !isExpanded());
    d->m_titleBar->setButtonVisible(CustomTitleBar::CollapseButton, minimizable && isExpanded());
}

void CustomDockWidget::updateDockWidgetShowState()
{
    // The click has already flipped the show action. For a shown, expanded dock it is now
    // unchecked; triggering Qt's action unchecks that one too and closes the dock, and the
    // mirrored setChecked(false) changes nothing. A minimized dock is expanded instead.
    if (isExpanded())
        toggleViewAction()->trigger();
    else
        d->m_toggleMinimizeAction->trigger();
}

void CustomDockWidget::onTitleChanged(QString title)
{
    d->m_toggleShowAction->setText(title);
    d->m_toggleMinimizeAction->setText(title);
    d->m_titleBar->setTitle(title);
}

void CustomDockWidget::paintEvent(QPaintEvent* event)
{
    if (!isFloating()) {
        QDockWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(Qt::darkGray);
    // A one-pixel pen draws its right and bottom lines just outside the rectangle's size, so a 100
    // x 50 dock needs a 99 x 49 rectangle to keep them visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CustomDockWidget::closeEvent(QCloseEvent* event)
{
    // Expanded before it closes, so that the show action later reaches Qt's toggle instead of the
    // minimize action.
    if (!isExpanded())
        d->m_toggleMinimizeAction->trigger();
    QDockWidget::closeEvent(event);
}
