#ifndef CUSTOMDOCKWIDGET_H
#define CUSTOMDOCKWIDGET_H

#include <QDockWidget>
#include <QScopedPointer>

class CustomTitleBar;
class CustomDockWidgetPrivate;

// A dock with its own title bar (collapse, expand, dock, undock, close) and two checkable
// actions for the window's menu: the minimize action, checked while the dock is expanded,
// and the show action, checked while it is shown. The main window decides what
// minimizing means (it hides the dock and puts its title into a minimization area).
class CustomDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit CustomDockWidget(QWidget* parent = nullptr);
    ~CustomDockWidget() override;

    QAction* toggleMinimizeAction() const;
    QAction* toggleShowAction() const;
    CustomTitleBar* titleBar() const;

    bool isExpanded() const;
    void setMinimizable(bool minimizable);
    bool isMinimizable() const;

public Q_SLOTS:
    void setVisible(bool visible) override;
    // Both toggle the minimize action once: each button is shown only where it applies.
    void expand();
    void collapse();
    void dock();
    void undock();

protected Q_SLOTS:
    void updateButtons();
    void updateDockWidgetShowState();
    void onTitleChanged(QString title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QScopedPointer<CustomDockWidgetPrivate> d;
};

#endif // CUSTOMDOCKWIDGET_H
