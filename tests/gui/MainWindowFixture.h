#ifndef HALVOREN_MAINWINDOWFIXTURE_H
#define HALVOREN_MAINWINDOWFIXTURE_H

#include "ProgramFixture.h"
#include "mainwindow/MainWindow.h"
#include "widgets/ToastWidget.h"
#include "widgets/docks/CustomDockWidget.h"
#include "widgets/docks/MinimizationArea.h"

#include "ConnectionConfigurationManager.h"
#include "settings/HalvorenSettings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScopedPointer>
#include <QTabWidget>
#include <QToolBar>

// The main window as the operator gets it, in the program's own installation, started anew
// for each test; a test class derives from it and calls its steps from its own initTestCase,
// init and cleanupTestCase. The window's parts are found by the names the operator's menus
// and the saved layout know them by.
class MainWindowFixture
{
protected:
    void startProgram() { m_program.reset(new ProgramFixture); }
    void stopProgram() { m_program.reset(); }
    void startWindow()
    {
        m_program->resetState();
        m_program->startWindow();
    }

    QScopedPointer<ProgramFixture> m_program;

    MainWindow* window() const { return m_program->window(); }
    HalvorenSettings* settings() const { return m_program->application()->getSettings(); }
    ConnectionConfigurationManager* recentConnections() const
    {
        return m_program->application()->getConnectionConfigurationManager();
    }

    template<typename T>
    T* child(const QString& name) const
    {
        return window()->findChild<T*>(name);
    }
    CustomDockWidget* dock(const QString& name) const { return child<CustomDockWidget>(name); }
    MinimizationArea* area(const QString& name) const { return child<MinimizationArea>(name); }
    QAction* action(const QString& name) const { return child<QAction>(name); }
    QMenu* menu(const QString& name) const { return child<QMenu>(name); }
    QTabWidget* tabs() const { return child<QTabWidget>(QStringLiteral("tabWidget")); }

    static QStringList texts(const QList<QAction*>& actions)
    {
        QStringList result;
        for (QAction* entry : actions)
            result << (entry->isSeparator() ? QStringLiteral("--") : entry->text());
        return result;
    }

    QMenu* recentMenu() const
    {
        for (QAction* entry : menu(QStringLiteral("menuDataSource"))->actions())
            if (entry->menu() && entry->text() == QStringLiteral("Sources de données récentes"))
                return entry->menu();
        return nullptr;
    }

    QToolBar* toastBar() const { return child<QToolBar>(QStringLiteral("toastWidget")); }
    ToastWidget* banner() const { return child<ToastWidget>(QStringLiteral("toast")); }
    QString toastText() const { return toastBar()->findChild<QLabel*>(QStringLiteral("labelMessage"))->text(); }
};

#endif // HALVOREN_MAINWINDOWFIXTURE_H
