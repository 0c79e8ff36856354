#ifndef MINIMIZATIONAREA_H
#define MINIMIZATIONAREA_H

#include <QScopedPointer>
#include <QToolBar>

class CustomDockWidget;
class CustomTitleBar;
class MinimizationAreaPrivate;

// A thin tool bar on one edge of the main window holding the title bars of the docks
// minimized on that side. Empty, it takes no room.
class MinimizationArea : public QToolBar
{
    Q_OBJECT
public:
    explicit MinimizationArea(QWidget* parent = nullptr);
    ~MinimizationArea() override;

    // Before the first dock is added.
    void setOrientation(Qt::Orientation orientation);
    void addDock(CustomDockWidget* dock);
    void removeDock(CustomDockWidget* dock);
    // The title bar standing for a minimized dock; null when the dock is not here.
    CustomTitleBar* titleBar(CustomDockWidget* dock) const;
    QList<CustomDockWidget*> minimizedDocks() const;
    // Room kept free before and after the title bars, in pixels.
    void setFirstMargin(int margin);
    void setLastMargin(int margin);
    void banUndockAction(bool ban);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QScopedPointer<MinimizationAreaPrivate> d;
};

#endif // MINIMIZATIONAREA_H
