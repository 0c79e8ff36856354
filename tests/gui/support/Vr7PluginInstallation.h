#ifndef VR7PLUGININSTALLATION_H
#define VR7PLUGININSTALLATION_H

#include "TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QString>

// The program's installation with the VR7 plug-in just built as its only driver (the test
// defines HALVOREN_VR7_PLUGIN, the plug-in's file).
inline void installVr7Plugin(const TestInstallation& installation)
{
    const QString plugins = installation.path(QStringLiteral("plugins"));
    QFile::remove(plugins);
    QDir().mkpath(plugins);
    QFile::copy(QStringLiteral(HALVOREN_VR7_PLUGIN), plugins + QStringLiteral("/libHalvoren-VR7.so"));
}

#endif // VR7PLUGININSTALLATION_H
