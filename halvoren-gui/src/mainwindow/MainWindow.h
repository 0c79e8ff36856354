#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "HalvorenPluginTypes.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QScopedPointer>

namespace Ui {
class MainWindow;
}
class CustomDockWidget;
class MainWindowPrivate;

// The program's one top-level window: the central tab widget (the time-series view, then
// the active driver's own pages), five docks with their minimization areas, the menus and
// the tool bar, the toast banner and the acquisition progress. It follows the active data
// source and keeps the recent sources menu in step with the stored configurations.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // How one dock is created and placed.
    struct DockWidgetOptions
    {
        Qt::DockWidgetArea area = Qt::RightDockWidgetArea;
        Qt::DockWidgetAreas allowedAreas = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea
            | Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea;
        QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
        bool isVisible = true;
        bool floating = false;
    };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Applies the saved layout; called once the window is shown, and by "Recharger".
    void loadUserDisplaySettings();
    // Imports each existing file, in order.
    void openFiles(QList<QString> files);
    // Recreates the most recent connection configuration as the active data source,
    // without connecting it.
    void runLastAcquisition();

protected:
    // Waits for the answer to a question showing (CloseAfterQuestion), then for the settings
    // and validations still being saved, the window staying (SavesAtQuit), then for the data
    // source to let its device go (SourceUnloadAtQuit).
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab walks the controls the operator sees (SeenFocusChain).
    bool focusNextPrevChild(bool next) override;

private Q_SLOTS:
    void on_actionAbout_triggered();
    void onLanguageChanged();
    void onDataSourceChanged();
    void on_actionHideMenuBar_triggered();
    void on_actionSaveLayout_triggered();
    void on_actionLoadLayout_triggered();
    void on_actionLoadDefaultLayout_triggered();
    void on_actionBanFloattingDocks_triggered(bool enable);
    void on_actionQuit_triggered();
    void on_actionHelp_triggered();
    void onMenuBarMousePressedEvent(bool reachedMenuBar);
    void onDockWidgetMinimizationTriggered(bool expand);

private:
    CustomDockWidget* createDockWidget(QWidget* widget, MainWindow::DockWidgetOptions options);

    Ui::MainWindow* ui;
    QScopedPointer<MainWindowPrivate> d;
    friend class MainWindowPrivate;
};

#endif // MAINWINDOW_H
