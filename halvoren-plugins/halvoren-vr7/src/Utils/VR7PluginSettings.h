#ifndef VR7PLUGINSETTINGS_H
#define VR7PLUGINSETTINGS_H

#include <QString>

class QSettings;

// Settings of the plug-in itself, kept in the user's INI store beside the program's
// global settings.
class VR7PluginSettings
{
public:
    // The store itself (HALVOREN/HALVOREN.ini of the user's settings), the caller's to delete.
    static QSettings* open();
    // The store's file.
    static QString filePath();

    // Names the first-stage program that factory programming loads into the
    // microcontroller; by default the file "vr7-first-stage.bin" of the plug-in folder
    // beside the program's folder.
    static const QString FirstStageFileKey;

    static QString firstStageFilePath();

    // How long, in seconds, the device may stay silent during an acquisition before the
    // operator is warned; 30 s by default. The warning waits at least three record
    // durations of the fastest channel, which may be longer. A value written by hand is read
    // as a typed number; one that does not read gives the default and `refusal` says why.
    static const QString SilenceWarningDelayKey;

    static double silenceWarningDelaySeconds(QString* refusal);
};

#endif // VR7PLUGINSETTINGS_H
