/*
 * Stores the window's place, dock state and toggles in the settings and puts them back. Loading
 * goes in order: place and size, maximized, Qt's dock state, the tool bars kept shown, then
 * toggles and minimized docks, which are compared with what the restored state left. Loading the
 * factory layout resets the docks first, so that they stand even when no factory state is stored.
 * Toggles change by triggering their actions, so what is connected to them runs as on a click.
 */
#include "MainWindowLayout.h"

#include "WindowPlacement.h"
#include "settings/HalvorenSettings.h"
#include "settings/ISettings.h"
#include "settings/SettingsKeys.h"
#include "widgets/docks/CustomDockWidget.h"

#include <QAction>
#include <QMainWindow>

using namespace Halvoren::Core::Log;

// The three actions in `toggles` are used without a null check, so each must be set before the
// first save or load.
MainWindowLayout::MainWindowLayout(QMainWindow* window, const Toggles& toggles, const QList<CustomDockWidget*>& docks,
                                   const QList<CustomDockWidget*>& shownByFactory)
    : m_window(window)
    , m_toggles(toggles)
    , m_docks(docks)
    , m_shownByFactory(shownByFactory)
    , m_logger(LoggerFactory::instance().getLogger(QStringLiteral("MainWindowLayout")))
{
}

void MainWindowLayout::save(HalvorenSettings* settings) const
{
    if (!settings) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Impossible de sauvegarder la disposition de la fenêtre : aucune préférence chargée"));
        return;
    }
    settings->setMainWindowGeometryAsQRect(m_window->geometry());
    settings->setMainWindowsIsMaximized(m_window->isMaximized());
    // The action says "hidden" while the setting says "visible", hence the negation here and the
    // == test in load().
    settings->setMainWindowsMenuBarIsVisible(!m_toggles.hideMenuBar->isChecked());
    settings->setMainWindowsVisualizationBarIsVisible(m_toggles.timeSeriesToolBar->isChecked());
    settings->setMainWindowsFloatingDocksIsBan(m_toggles.banFloatingDocks->isChecked());
    // The 0 is Qt's state version: restoreState() refuses a state saved under another number, so
    // both calls must change together.
    settings->setMainWindowState(m_window->saveState(0));
    // Minimized states are stored under the dock's object name: a renamed dock no longer finds its
    // own.
    for (CustomDockWidget* dock : m_docks)
        settings->SetDockMinimized(dock->objectName(), !dock->isExpanded());
}

void MainWindowLayout::load(HalvorenSettings* settings)
{
    if (!settings) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Impossible de restaurer la disposition de la fenêtre : aucune préférence chargée"));
        return;
    }
    // With no place saved (the first start), or one unreadable, the window takes a roomy share
    // of the screen rather than the form's cramped size.
    const ISettings* store = settings->getSettings();
    // Without a store to ask, the test is skipped and the geometry read below decides by its own
    // validity.
    if (store && !store->isValueDefined(SettingsKeys::MainWindowGeometryAsQRect)) {
        placeOnAScreen(WindowPlacement::firstPlace(), Placement::Whole);
    } else if (const QRect geometry = settings->getMainWindowGeometryAsQRect(); geometry.isValid()) {
        // A place saved on a screen no longer there is not restored out of sight.
        placeOnAScreen(geometry, Placement::AsSaved);
    } else {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Géométrie de la fenêtre enregistrée illisible : la fenêtre prend sa taille par défaut"));
        placeOnAScreen(WindowPlacement::firstPlace(), Placement::Whole);
    }
    // Maximizing comes after the placing, so that the window has that place to return to when it
    // is restored.
    if (settings->getMainWindowsIsMaximized())
        m_window->showMaximized();

    // An empty state means none was saved and is passed over without an error; only a state Qt
    // refuses is logged.
    const QByteArray state = settings->getMainWindowState();
    if (!state.isEmpty() && !m_window->restoreState(state, 0))
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Disposition de la fenêtre enregistrée illisible : la disposition courante est conservée"));
    // Has to follow restoreState(), which can hide a tool bar that was hidden when the state was
    // saved.
    showKept();

    // Equal values mean disagreement here: with "hide" checked and "visible" stored as true, one
    // trigger unchecks it. The two toggles below compare like with like, so they use !=.
    if (m_toggles.hideMenuBar->isChecked() == settings->getMainWindowsMenuBarIsVisible())
        m_toggles.hideMenuBar->trigger();
    if (m_toggles.banFloatingDocks->isChecked() != settings->getMainWindowsFloatingDocksIsBan())
        m_toggles.banFloatingDocks->trigger();
    if (m_toggles.timeSeriesToolBar->isChecked() != settings->getMainWindowsVisualizationBarIsVisible())
        m_toggles.timeSeriesToolBar->trigger();
    for (CustomDockWidget* dock : m_docks) {
        const bool minimized = settings->GetDockMiminized(dock->objectName());
        if (minimized && dock->isExpanded())
            dock->collapse();
        else if (!minimized && !dock->isExpanded())
            dock->expand();
    }
}

void MainWindowLayout::keepShown(QWidget* toolBar)
{
    m_keptShown << toolBar;
}

void MainWindowLayout::showKept()
{
    for (QWidget* toolBar : m_keptShown)
        toolBar->show();
}

void MainWindowLayout::loadFactory(HalvorenSettings* settings)
{
    // Goes before restoreState(), which may then move, show or hide the docks again.
    for (CustomDockWidget* dock : m_docks) {
        if (!dock->toggleMinimizeAction()->isChecked())
            dock->toggleMinimizeAction()->trigger();
        dock->toggleShowAction()->setChecked(m_shownByFactory.contains(dock));
    }
    if (settings) {
        const QByteArray factoryState = settings->getMainWindowStateUsine();
        if (!factoryState.isEmpty() && !m_window->restoreState(factoryState, 0))
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         tr("Disposition usine illisible : la disposition courante est conservée"));
    }
    showKept();
    // Leaves the maximized state first, so that the move and resize below act on a normal window.
    m_window->showNormal();
    // The factory layout shows the whole window, wherever it was moved to.
    placeOnAScreen(QRect(m_window->pos(), WindowPlacement::firstPlace().size()), Placement::Whole);
    if (m_toggles.hideMenuBar->isChecked())
        m_toggles.hideMenuBar->trigger();
    if (!m_toggles.timeSeriesToolBar->isChecked())
        m_toggles.timeSeriesToolBar->trigger();
    if (m_toggles.banFloatingDocks->isChecked())
        m_toggles.banFloatingDocks->trigger();
}

void MainWindowLayout::placeOnAScreen(const QRect& place, Placement placement)
{
    // The screens show the window with its frame; `place` is its position and inner size.
    const QRect outer = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    // Frame thickness on each side: an outer left of 100 and an inner left of 108 give a margin of
    // 8.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    // With margins of 8, 31, 8 and 8, an inner size of 800 x 600 is checked against the screens as
    // 816 x 639.
    const QRect framed(place.topLeft(), place.size().grownBy(frame));
    const QRect placed = placement == Placement::Whole ? WindowPlacement::whollyOnAScreen(framed)
                                                       : WindowPlacement::onScreens(framed);
    // move() places the frame's corner but resize() takes the size without the frame, so the
    // margins come off again: 816 x 639 gives back 800 x 600.
    m_window->move(placed.topLeft());
    m_window->resize(placed.size().shrunkBy(frame));
}
