#ifndef SHIPPEDLOGGINGSCENARIOFIXTURE_H
#define SHIPPEDLOGGINGSCENARIOFIXTURE_H

#include "ScenarioFixture.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

class MainWindow;

// What the scenarios that read the program's own log file share: the installation holds the
// logging the program ships, whose file appender writes under the user's home, so the home is
// a private folder for the whole test program. A test class derives from it and takes its
// set-up as from ScenarioFixture.
class ShippedLoggingScenarioFixture : public ScenarioFixture
{
    Q_OBJECT

protected Q_SLOTS:
    void initTestCase();

protected:
    // prepare changes the installation further, once the shipped logging is in it.
    void initTestCase(const std::function<void(const TestInstallation&)>& prepare);
    // The folder of the log file and its rotated copies.
    QString logFolder() const;
    // Starts the window of a program whose log file lost its lines from the start, and checks
    // that the loss is told once the window is shown, in the banner and in the log dock, once,
    // with `cause`.
    void verifyLossFromTheStartShownWithTheWindow(const QString& cause);

private:
    QTemporaryDir m_home;
};

#endif // SHIPPEDLOGGINGSCENARIOFIXTURE_H
