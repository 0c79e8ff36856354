/*
 * Gives the code that reads and writes settings one shared spelling for each stored entry, so a
 * getter and its setter cannot drift apart. Each constant is static, so every source file
 * including the header gets its own copy, initialised before that file's later globals.
 * QStringLiteral builds the text at compile time, so these copies need no heap allocation.
 */
#ifndef HALVOREN_SETTINGSKEYS_H
#define HALVOREN_SETTINGSKEYS_H

#include <QString>

// Keys of "halvoren.properties". Their spelling is part of the stored format
// ("ZoomInHactor" included).
namespace SettingsKeys
{
// A dot, unlike a slash, is no group separator to QSettings: a key joined with it stays whole in
// the INI file's General section.
static const QString Separator = QStringLiteral(".");
static const QString I18N = QStringLiteral("i18n");
static const QString Connexions = QStringLiteral("connexions");
static const QString RecordingFormat = QStringLiteral("recordingFormat");
static const QString RecordingFolder = QStringLiteral("recordingFolder");
static const QString RecordingHealthState = QStringLiteral("recordingHealthState");
static const QString GenerateRapportFileName = QStringLiteral("generateRapportFileName");
static const QString LastPatternSelected = QStringLiteral("lastPatternSelected");
static const QString SynchronizationTolerance = QStringLiteral("synchronizationTolerance");
static const QString ZoomInHFactor = QStringLiteral("ZoomInHactor");
static const QString ZoomInVFactor = QStringLiteral("ZoomInVFactor");
static const QString SynchronizationHorizontal = QStringLiteral("synchronizationHorizontal");
static const QString SynchronizationVertical = QStringLiteral("synchronizationVertical");
static const QString DisplaySamples = QStringLiteral("displaySamples");
static const QString UpscaleCurves = QStringLiteral("upscaleCurves");
static const QString CenterAmplitude = QStringLiteral("centerAmplitude");
static const QString MainWindowStateUsine = QStringLiteral("mainWindowStateUsine");
static const QString MainWindowState = QStringLiteral("mainWindowState");
static const QString MainWindowGeometryAsQRect = QStringLiteral("mainWindowGeometryAsQRect");
// The stored text has "Geometry" where the constant's name has none; searching a settings file for
// the constant's name finds nothing.
static const QString MainWindowIsMaximized = QStringLiteral("mainWindowGeometryIsMaximized");
static const QString MainWindowMenuBarIsVisible = QStringLiteral("mainWindowMenuBarIsVisible");
static const QString MainWindowsFloatingDocksIsBan = QStringLiteral("mainWindowsFloatingDocksIsBan");
static const QString MainWindowVisualizationBarIsVisible = QStringLiteral("mainWindowVisualizationBarIsVisible");
static const QString DockIsMinimized = QStringLiteral("dockIsMinimized");
// Already ends in the dot, so what follows is appended directly; putting Separator after it would
// give "calibration..", a different key.
static const QString CalibrationConfigurationPrefix = QStringLiteral("calibration.");
}

#endif // HALVOREN_SETTINGSKEYS_H
