#include "ProgramFixture.h"

#include "application/HalvorenApplication.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"
#include "widgets/docks/CustomDockWidget.h"

#include "ConnectionConfigurationManager.h"
#include "DataSourceController.h"
#include "settings/HalvorenSettings.h"

#include <QTest>

ProgramFixture::ProgramFixture(const std::function<void(const TestInstallation&)>& prepare)
{
    if (prepare)
        prepare(m_installation);
    application()->initialize(m_installation.programFolder());
}

ProgramFixture::~ProgramFixture() = default;

HalvorenApplication* ProgramFixture::application() const
{
    return HalvorenApplication::instance();
}

MainWindow* ProgramFixture::startWindow()
{
    closeWindow();
    m_window.reset(new MainWindow);
    ProgramStart::showMainWindow(*m_window);
    // A window never exposed fails the test's next look at it; say why there.
    if (!QTest::qWaitForWindowExposed(m_window.data()))
        qWarning("The main window was not exposed within QtTest's five seconds");
    return m_window.data();
}

MainWindow* ProgramFixture::startWindowWithChosenSource()
{
    resetState();
    MainWindow* window = startWindow();
    DataSourceController::instance()->createDataSource(QStringLiteral("FakeDriver"), false,
                                                       Configuration{{QStringLiteral("port"), QStringLiteral("COM3")}});
    auto* healthStates = window->findChild<CustomDockWidget*>(QStringLiteral("healthStateDockWidget"));
    healthStates->show();
    healthStates->collapse();
    return window;
}

void ProgramFixture::closeWindow()
{
    m_window.reset();
}

void ProgramFixture::unloadDataSource()
{
    DataSourceController* controller = DataSourceController::instance();
    if (controller->isDataSourceActive())
        controller->destroyActiveDataSource();
    if (!QTest::qWaitFor([controller] { return !controller->isDataSourceActive(); }, 30000))
        qWarning("The data source was not unloaded within 30 s");
}

void ProgramFixture::resetState()
{
    closeWindow();
    unloadDataSource();
    application()->getConnectionConfigurationManager()->cleanConfiguration();
    HalvorenSettings* settings = application()->getSettings();
    settings->setMainWindowState(QByteArray());
    settings->setMainWindowGeometryAsQRect(QRect(0, 0, 800, 600));
    settings->setMainWindowsIsMaximized(false);
    settings->setMainWindowsMenuBarIsVisible(true);
    settings->setMainWindowsFloatingDocksIsBan(false);
    settings->setMainWindowsVisualizationBarIsVisible(true);
    for (const char* dock : {"selectionDockWidget", "connectionDockWidget", "healthStateDockWidget", "dspDockWidget",
                             "validationDockWidget"})
        settings->SetDockMinimized(QString::fromLatin1(dock), false);
}
