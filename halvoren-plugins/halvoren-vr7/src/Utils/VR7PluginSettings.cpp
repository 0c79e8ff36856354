/*
 * Reads the plug-in's settings from the user's INI store. Each reader opens the store through
 * open() and frees it on return, so no settings object is shared between calls.
 */
#include "Utils/VR7PluginSettings.h"

#include "utils/qt/TypedNumberReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopedPointer>
#include <QSettings>

const QString VR7PluginSettings::FirstStageFileKey = QStringLiteral("VR7/FirstStageFile");
const QString VR7PluginSettings::SilenceWarningDelayKey = QStringLiteral("VR7/SilenceWarningDelay");

namespace {

const double DefaultSilenceWarningDelaySeconds = 30.0;

} // namespace

QSettings* VR7PluginSettings::open()
{
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"),
                         QStringLiteral("HALVOREN"));
}

QString VR7PluginSettings::filePath()
{
    const QScopedPointer<QSettings> settings(open());
    return settings->fileName();
}

QString VR7PluginSettings::firstStageFilePath()
{
    const QScopedPointer<QSettings> settings(open());
    // cleanPath() folds the "..": a program in /opt/app/bin gives
    // /opt/app/plugins/vr7-first-stage.bin. Whether the file exists is not checked here.
    const QString defaultPath =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../plugins/vr7-first-stage.bin"));
    return settings->value(FirstStageFileKey, defaultPath).toString();
}

double VR7PluginSettings::silenceWarningDelaySeconds(QString* refusal)
{
    const QScopedPointer<QSettings> settings(open());
    const TypedNumberReader::Reading seconds = TypedNumberReader().readSetting(
        SilenceWarningDelayKey, settings->value(SilenceWarningDelayKey, DefaultSilenceWarningDelaySeconds),
        DefaultSilenceWarningDelaySeconds);
    *refusal = seconds.refusal;
    // Zero, a negative number or a NaN fails this comparison and gives the default too; `refusal`
    // still holds only what the reader reported.
    return seconds.value > 0.0 ? seconds.value : DefaultSilenceWarningDelaySeconds;
}
