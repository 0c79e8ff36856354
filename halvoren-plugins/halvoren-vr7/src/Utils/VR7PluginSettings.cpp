#include "Utils/VR7PluginSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

const QString VR7PluginSettings::FirstStageFileKey = QStringLiteral("VR7/FirstStageFile");

QString VR7PluginSettings::firstStageFilePath()
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"),
                             QStringLiteral("HALVOREN"));
    const QString defaultPath =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../plugins/vr7-first-stage.bin"));
    return settings.value(FirstStageFileKey, defaultPath).toString();
}
