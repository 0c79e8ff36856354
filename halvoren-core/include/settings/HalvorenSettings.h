#ifndef HALVOREN_HALVORENSETTINGS_H
#define HALVOREN_HALVORENSETTINGS_H

#include "HalvorenCoreExport.h"
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRect>
#include <QScopedPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class ISettings;
class HalvorenSettingsPrivate;

// The typed settings: one accessor per setting, bound to a fixed key and default. Holds
// no value of its own: getters read the store afresh and setters write through.
class HALVOREN_CORE_EXPORT HalvorenSettings : public QObject
{
public:
    explicit HalvorenSettings(QObject* parent = nullptr);
    ~HalvorenSettings() override;

    ISettings* getSettings() const;
    void setSettings(ISettings* settings);
    // Puts the changes made so far on disk (they otherwise go when the event loop runs);
    // false with the cause when they could not be kept. True with no store.
    bool flush(QString* cause);
    // The same off the window's thread, its end told to `ended` (ISettings::save).
    void save(QObject* context, const std::function<void(bool stored, const QString& cause, bool retrying)>& ended);
    // Gives up the changes not yet stored (ISettings::dropUnsavedChanges).
    void dropUnsavedChanges();
    // Tells again each number of the file refused so far: one read before the program's
    // window existed reached neither its banner nor its log dock.
    void tellRefusedNumbers() const;

    void setMainWindowStateUsine(const QByteArray& state);
    QByteArray getMainWindowStateUsine() const;

    virtual QString getLanguage() const;
    virtual void setLanguage(QString language);
    virtual void setMainWindowState(const QByteArray& state);
    virtual QByteArray getMainWindowState() const;
    virtual void setMainWindowGeometryAsQRect(const QRect& geometry);
    virtual QRect getMainWindowGeometryAsQRect() const;
    virtual void setMainWindowsIsMaximized(bool maximized);
    virtual bool getMainWindowsIsMaximized() const;
    virtual void setMainWindowsMenuBarIsVisible(bool visible);
    virtual bool getMainWindowsMenuBarIsVisible() const;
    virtual void setMainWindowsFloatingDocksIsBan(bool banned);
    virtual bool getMainWindowsFloatingDocksIsBan() const;
    virtual void setMainWindowsVisualizationBarIsVisible(bool visible);
    virtual bool getMainWindowsVisualizationBarIsVisible() const;
    virtual bool GetDockMiminized(const QString& dockName);
    virtual void SetDockMinimized(const QString& dockName, bool minimized);
    virtual void SetDockValue(const QString& dockName, const QString& key, const QVariant& value);
    virtual QVariant GetDockValue(const QString& dockName, const QString& key, const QVariant& defaultValue);
    virtual void saveRecordingFormat(const QString& format);
    virtual QString getRecordingFormat() const;
    virtual void saveRecordingFolder(const QString& folder);
    // The folder chosen, or the default one when none was.
    virtual QString getRecordingFolder() const;
    bool isRecordingFolderChosen() const;
    // In the user's documents folder.
    static QString defaultRecordingFolder();
    // The first recording makes the default folder, as it makes the folders below any
    // recording folder: it is taken before it exists.
    static bool isDefaultRecordingFolder(const QString& folder);
    virtual void saveRecordingHealthStateEnable(bool enabled);
    virtual bool getRecordingHealthStateEnable() const;
    virtual void saveGenerateRapportFileName(const QString& fileName);
    virtual QString getGenerateRapportFileName() const;
    virtual void saveConnexions(const QList<QVariantMap>& connexions);
    virtual QList<QVariantMap> getConnexions() const;
    virtual double getSynchronizationTolerance() const;
    virtual double getZoomInHorizontalFactor() const;
    virtual double getZoomInVerticalFactor() const;
    virtual void setSynchronizationHorizontalEnable(bool enabled);
    virtual bool getSynchronizationHorizontalEnable() const;
    virtual void setSynchronizationVerticalEnable(bool enabled);
    virtual bool getSynchronizationVerticalEnable() const;
    virtual void setDisplaySamplesEnable(bool enabled);
    virtual bool getDisplaySamplesEnable() const;
    virtual void setUpscaleCurvesEnable(bool enabled);
    virtual bool getUpscaleCurvesEnable() const;
    virtual void setCenterAmplitudesEnable(bool enabled);
    virtual bool getCenterAmplitudesEnable() const;
    virtual void saveLastPatternNameSelected(const QString& name);
    virtual QString getLastPatternNameSelected() const;
    virtual void saveCalibrationConfiguration(const QString& driverName, const QString& operationName,
                                              const QVariantMap& parameters);
    virtual QVariantMap getCalibrationConfiguration(const QString& driverName, const QString& operationName) const;

private:
    QScopedPointer<HalvorenSettingsPrivate> d;
};

#endif // HALVOREN_HALVORENSETTINGS_H
