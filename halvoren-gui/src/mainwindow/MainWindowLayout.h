#ifndef MAINWINDOWLAYOUT_H
#define MAINWINDOWLAYOUT_H

#include "log/LoggerFactory.h"

#include <QCoreApplication>
#include <QList>
#include <QRect>

class CustomDockWidget;
class HalvorenSettings;
class QAction;
class QMainWindow;
class QWidget;

// The main window's layout as the operator saves it, reloads it or takes the factory's: the
// window's place and size on the screens there are now, maximized or not, where its docks and
// tool bars stand, which docks are minimized, the menu bar, the time-series tool bar and the
// ban of floating docks. A saved layout that cannot be read leaves the window usable.
class MainWindowLayout
{
    Q_DECLARE_TR_FUNCTIONS(MainWindowLayout)
public:
    // The window's commands the layout holds the state of.
    struct Toggles
    {
        QAction* hideMenuBar = nullptr;
        QAction* banFloatingDocks = nullptr;
        QAction* timeSeriesToolBar = nullptr;
    };

    // `docks` in the order the settings store them; `shownByFactory` are shown by the
    // factory layout, the others hidden.
    MainWindowLayout(QMainWindow* window, const Toggles& toggles, const QList<CustomDockWidget*>& docks,
                     const QList<CustomDockWidget*>& shownByFactory);

    void save(HalvorenSettings* settings) const;
    void load(HalvorenSettings* settings);
    void loadFactory(HalvorenSettings* settings);
    // A tool bar every layout shows (the banner's row): one saved while it came and went may
    // hold it hidden.
    void keepShown(QWidget* toolBar);

private:
    // How much of the window a screen must show: a saved place is kept while a screen shows
    // its top-left corner; the whole window otherwise.
    enum class Placement { AsSaved, Whole };
    // Moves and sizes the window to that place (its position and inner size), on a screen
    // that shows it.
    void placeOnAScreen(const QRect& place, Placement placement);
    void showKept();

    QMainWindow* const m_window;
    const Toggles m_toggles;
    const QList<CustomDockWidget*> m_docks;
    const QList<CustomDockWidget*> m_shownByFactory;
    QList<QWidget*> m_keptShown;
    HalvorenLogger m_logger;
};

#endif // MAINWINDOWLAYOUT_H
