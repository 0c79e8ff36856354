#ifndef VR7PLUGINSETTINGS_H
#define VR7PLUGINSETTINGS_H

#include <QString>

// Settings of the plug-in itself, kept in the user's INI store beside the program's
// global settings.
class VR7PluginSettings
{
public:
    // Names the first-stage program that factory programming loads into the
    // microcontroller; by default the file "vr7-first-stage.bin" of the plug-in folder
    // beside the program's folder.
    static const QString FirstStageFileKey;

    static QString firstStageFilePath();
};

#endif // VR7PLUGINSETTINGS_H
