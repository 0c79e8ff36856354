#ifndef WINDOWSSETTINGS_H
#define WINDOWSSETTINGS_H

#include <QString>

// Object names of the main window's docks and toast bar: they key the saved window state,
// and the dock names also key each dock's saved minimization.
namespace WindowsSettings
{
static const QString ConnectionDockWidget = QStringLiteral("connectionDockWidget");
static const QString SelectionDockWidget = QStringLiteral("selectionDockWidget");
static const QString HealthStateDockWidget = QStringLiteral("healthStateDockWidget");
static const QString DspDockWidget = QStringLiteral("dspDockWidget");
static const QString ValidationDockWidget = QStringLiteral("validationDockWidget");
static const QString ToastWidget = QStringLiteral("toastWidget");
}

#endif // WINDOWSSETTINGS_H
