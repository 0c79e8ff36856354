#ifndef PROGRAMFIXTURE_H
#define PROGRAMFIXTURE_H

#include "TestInstallation.h"

#include <QScopedPointer>

#include <functional>

class HalvorenApplication;
class MainWindow;

// The program started the way its entry starts it, in a test process whose application
// object is a HalvorenApplication (HALVOREN_GUI_TEST_MAIN): the application is initialised
// once over a private installation, then each test starts and stops main windows. The
// data-source controller stays with the fixture between windows, as it would stay with
// the application in a restarted program.
class ProgramFixture
{
public:
    // prepare changes the installation before the application is initialised over it.
    explicit ProgramFixture(const std::function<void(const TestInstallation&)>& prepare = {});
    ~ProgramFixture();

    const TestInstallation& installation() const { return m_installation; }
    HalvorenApplication* application() const;

    // Builds, shows and lays out a new main window (the previous one is closed first).
    MainWindow* startWindow();
    MainWindow* window() const { return m_window.data(); }
    // A first start's window as an operator first sees it: the fake driver's source chosen
    // on COM3 and the health-state dock folded into its minimization area.
    MainWindow* startWindowWithChosenSource();
    void closeWindow();
    // Lets the active data source go, and waits until it is gone (a connected one first
    // lets its device go).
    static void unloadDataSource();

    // Back to a first start: no saved layout, no recent connection, no active source.
    void resetState();

private:
    TestInstallation m_installation;
    QScopedPointer<MainWindow> m_window;
};

#endif // PROGRAMFIXTURE_H
