#ifndef SPECTRALVIEWINWINDOW_H
#define SPECTRALVIEWINWINDOW_H

#include "../../core/VisualizationTestDataManager.h"

#include "visualization/VisualizationController.h"

#include <QList>
#include <QMetaType>
#include <QRectF>
#include <QScopedPointer>
#include <QWidget>

#include <functional>

class DSPWidget;
class QAction;
class QPushButton;
class QSignalSpy;
class VisualizationAction;

// The spectral view in a window that holds the time-series view's zoom commands on the same
// keys, as the main window does ("Ctrl++", "Ctrl+-", "+", "-", "Esc"), beside a button that
// can take the focus instead. One node of samples in Pa is selected, so that both the
// commands and the spectral view have something to zoom.
class SpectralViewInWindow
{
public:
    // What a key does to the spectral plot while the view has the focus.
    enum SpectralZoom
    {
        ZoomInX,
        ZoomOutX,
        ZoomInY,
        ZoomOutY,
        DefaultZoom
    };
    // The window's commands, in the order of the table's `command` column.
    enum Command
    {
        ZoomInHorizontal,
        ZoomOutHorizontal,
        ZoomInVertical,
        ZoomOutVertical,
        Escape,
        CommandCount
    };
    // Sends one key, as a synthetic event or through the X server, to a focused widget.
    using KeySender = std::function<void(QWidget* focused, int key, Qt::KeyboardModifiers modifiers,
                                         const QString& xdotoolKeys)>;

    SpectralViewInWindow();
    ~SpectralViewInWindow();

    // The table of keys a real keyboard sends: columns key, modifiers, xdotool (the X key
    // names typing it on a US keyboard), zoom (SpectralZoom) and command (Command).
    static void addKeyRows();

    // Shows and activates the window and waits for the first spectrum.
    bool showWithSpectrum();

    // With the focus in the spectral view the key zooms its axes, reaches no window command
    // and leaves the time-series view alone; with the focus on the button the window's
    // command acts when `commandExpected`, and the spectral axes stay. Fails through QTest.
    void checkKey(const KeySender& send, int key, Qt::KeyboardModifiers modifiers, const QString& xdotoolKeys,
                  SpectralZoom zoom, Command command, bool commandExpected);

    QWidget* window() const { return m_window.data(); }
    DSPWidget* view() const { return m_view; }

private:
    QRectF spectralAxes() const;
    int commandsTriggered() const;

    VisualizationTestDataManager m_data;
    VisualizationController m_controller;
    QScopedPointer<QWidget> m_window;
    DSPWidget* m_view = nullptr;
    QPushButton* m_elsewhere = nullptr;
    QList<VisualizationAction*> m_commands;
    QList<QSignalSpy*> m_triggered;
};

Q_DECLARE_METATYPE(SpectralViewInWindow::SpectralZoom)
Q_DECLARE_METATYPE(SpectralViewInWindow::Command)

#endif // SPECTRALVIEWINWINDOW_H
