/*
 * Turns typed preference calls into key and QVariant lookups on one attached ISettings store, and
 * the answers back into Qt types. Values pass through the private object, which covers a missing
 * store: reads then give the fallback and writes go nowhere. The fallbacks written in the getters
 * serve only when the store has no value for the key, so they come after any defaults file.
 * Numbers take a stricter path that refuses doubtful text and remembers which refusals were told.
 * Attach a store with setSettings before the first write.
 */
#include "settings/HalvorenSettings.h"

#include "log/LoggerFactory.h"
#include "settings/ISettings.h"
#include "settings/SettingsKeys.h"
#include "utils/qt/TypedNumberReader.h"

#include <QStandardPaths>
#include <QDir>
#include <QStringList>

using namespace Halvoren::Core::Log;

class HalvorenSettingsPrivate
{
public:
    // The fallback is handed down to the store as well, so a missing key and a missing store give
    // the caller the same answer.
    QVariant getValue(const QString& key, const QVariant& defaultValue) const
    {
        return m_settings ? m_settings->getValue(key, defaultValue) : defaultValue;
    }

    // Callers learn whether a change was kept from flush or save, not from here. With no store the
    // value is dropped.
    void setValue(const QString& key, const QVariant& value)
    {
        if (m_settings)
            m_settings->setValue(key, value);
    }

    // A stored text that is not a number keeps the default rather than reading as 0.
    // A number a hand wrote in the file means the same under every locale; one that could
    // mean two ("1,500") is refused, and the operator is told once in the window.
    double getNumber(const QString& key, double defaultValue) const
    {
        // The default is passed twice for two cases: to getValue for a key that is not stored, and
        // to readSetting for a text it refuses. The C locale reads "0.25" as a quarter even on a
        // desktop whose decimal sign is a comma.
        const TypedNumberReader::Reading number =
            TypedNumberReader(QLocale::c()).readSetting(key, getValue(key, defaultValue), defaultValue);
        // Refusals are compared by their whole text: a getter called a hundred times on the same
        // bad value raises one toast, while a differently worded refusal is still told.
        if (!number.refusal.isEmpty() && !m_toldRefusals.contains(number.refusal)) {
            m_toldRefusals.append(number.refusal);
            HALVOREN_LOG(m_logger, LogLevels::WarnToast, number.refusal);
        }
        return number.value;
    }

    // The driver stands between the prefix and the operation, so the same operation on two drivers
    // keeps two entries. Both names are joined as given: renaming either one leaves the stored
    // entry out of reach.
    static QString calibrationKey(const QString& driverName, const QString& operationName)
    {
        return SettingsKeys::CalibrationConfigurationPrefix + SettingsKeys::Separator + driverName
            + SettingsKeys::Separator + operationName;
    }

    // The dock name opens the key with no prefix before it, so it must differ from the first part
    // of other settings' keys.
    static QString dockKey(const QString& dockName, const QString& key)
    {
        return dockName + SettingsKeys::Separator + key;
    }

    // Borrowed, not owned: nothing here deletes it, so whoever attaches it must keep it alive
    // while this object is in use. Null until setSettings.
    ISettings* m_settings = nullptr;
    // Mutable because getNumber is const yet has to note what it told. Messages stay in the order
    // first met and are not removed.
    mutable QStringList m_toldRefusals;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("HalvorenSettings"));
};

HalvorenSettings::HalvorenSettings(QObject* parent)
    : QObject(parent)
    , d(new HalvorenSettingsPrivate)
{
}

HalvorenSettings::~HalvorenSettings() = default;

ISettings* HalvorenSettings::getSettings() const
{
    return d->m_settings;
}

// Only the pointer changes: the former store is neither flushed nor deleted, so flush it first if
// it holds changes. The told refusals stay, so the same message met in the new store raises no
// second toast.
void HalvorenSettings::setSettings(ISettings* settings)
{
    d->m_settings = settings;
}

// No store counts as success, and the cause is then left as the caller passed it: read it only
// after a false.
bool HalvorenSettings::flush(QString* cause)
{
    return !d->m_settings || d->m_settings->flush(cause);
}

// With no store, the callback runs at once, before save returns, and the context is not used. The
// callback is called without a test, so it must not be empty.
void HalvorenSettings::save(QObject* context,
                            const std::function<void(bool stored, const QString& cause, bool retrying)>& ended)
{
    if (d->m_settings)
        d->m_settings->save(context, ended);
    else
        ended(true, QString(), false);
}

void HalvorenSettings::dropUnsavedChanges()
{
    if (d->m_settings)
        d->m_settings->dropUnsavedChanges();
}

// Logs again the refusals met so far, bypassing the once-only check of getNumber. The list is not
// emptied, so a second call repeats them, and a bad number that no getter has read yet is not
// among them.
void HalvorenSettings::tellRefusedNumbers() const
{
    for (const QString& refusal : d->m_toldRefusals)
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast, refusal);
}

void HalvorenSettings::setMainWindowStateUsine(const QByteArray& state)
{
    d->setValue(SettingsKeys::MainWindowStateUsine, state);
}

QByteArray HalvorenSettings::getMainWindowStateUsine() const
{
    return d->getValue(SettingsKeys::MainWindowStateUsine, QByteArray()).toByteArray();
}

QString HalvorenSettings::getLanguage() const
{
    return d->getValue(SettingsKeys::I18N, QStringLiteral("fr")).toString();
}

void HalvorenSettings::setLanguage(QString language)
{
    d->setValue(SettingsKeys::I18N, language);
}

void HalvorenSettings::setMainWindowState(const QByteArray& state)
{
    d->setValue(SettingsKeys::MainWindowState, state);
}

QByteArray HalvorenSettings::getMainWindowState() const
{
    return d->getValue(SettingsKeys::MainWindowState, QByteArray()).toByteArray();
}

void HalvorenSettings::setMainWindowGeometryAsQRect(const QRect& geometry)
{
    d->setValue(SettingsKeys::MainWindowGeometryAsQRect, geometry);
}

QRect HalvorenSettings::getMainWindowGeometryAsQRect() const
{
    // Only a missing key gives the 800 by 600 window at the origin. A stored value that is not a
    // rectangle converts to a null QRect instead.
    return d->getValue(SettingsKeys::MainWindowGeometryAsQRect, QRect(0, 0, 800, 600)).toRect();
}

void HalvorenSettings::setMainWindowsIsMaximized(bool maximized)
{
    d->setValue(SettingsKeys::MainWindowIsMaximized, maximized);
}

bool HalvorenSettings::getMainWindowsIsMaximized() const
{
    // A flag read from a text file may arrive as text: toBool takes an empty text, "0" and "false"
    // in any case as false and other text as true, so "no" reads as true. The other flags here
    // convert the same way.
    return d->getValue(SettingsKeys::MainWindowIsMaximized, false).toBool();
}

void HalvorenSettings::setMainWindowsMenuBarIsVisible(bool visible)
{
    d->setValue(SettingsKeys::MainWindowMenuBarIsVisible, visible);
}

bool HalvorenSettings::getMainWindowsMenuBarIsVisible() const
{
    return d->getValue(SettingsKeys::MainWindowMenuBarIsVisible, true).toBool();
}

void HalvorenSettings::setMainWindowsFloatingDocksIsBan(bool banned)
{
    d->setValue(SettingsKeys::MainWindowsFloatingDocksIsBan, banned);
}

bool HalvorenSettings::getMainWindowsFloatingDocksIsBan() const
{
    return d->getValue(SettingsKeys::MainWindowsFloatingDocksIsBan, false).toBool();
}

void HalvorenSettings::setMainWindowsVisualizationBarIsVisible(bool visible)
{
    d->setValue(SettingsKeys::MainWindowVisualizationBarIsVisible, visible);
}

bool HalvorenSettings::getMainWindowsVisualizationBarIsVisible() const
{
    return d->getValue(SettingsKeys::MainWindowVisualizationBarIsVisible, true).toBool();
}

bool HalvorenSettings::GetDockMiminized(const QString& dockName)
{
    return GetDockValue(dockName, SettingsKeys::DockIsMinimized, false).toBool();
}

void HalvorenSettings::SetDockMinimized(const QString& dockName, bool minimized)
{
    SetDockValue(dockName, SettingsKeys::DockIsMinimized, minimized);
}

void HalvorenSettings::SetDockValue(const QString& dockName, const QString& key, const QVariant& value)
{
    d->setValue(HalvorenSettingsPrivate::dockKey(dockName, key), value);
}

// The type is left to the caller: a number or a flag may come back from a file as text, so convert
// the result rather than testing its type.
QVariant HalvorenSettings::GetDockValue(const QString& dockName, const QString& key, const QVariant& defaultValue)
{
    return d->getValue(HalvorenSettingsPrivate::dockKey(dockName, key), defaultValue);
}

void HalvorenSettings::saveRecordingFormat(const QString& format)
{
    d->setValue(SettingsKeys::RecordingFormat, format);
}

QString HalvorenSettings::getRecordingFormat() const
{
    return d->getValue(SettingsKeys::RecordingFormat, QStringLiteral("Fichier Zelvo")).toString();
}

void HalvorenSettings::saveRecordingFolder(const QString& folder)
{
    d->setValue(SettingsKeys::RecordingFolder, folder);
}

// The default is worked out at each call and not stored, so it follows a change of the Documents
// folder until a folder is chosen. A chosen folder is returned as stored, not cleaned.
QString HalvorenSettings::getRecordingFolder() const
{
    return isRecordingFolderChosen() ? d->getValue(SettingsKeys::RecordingFolder, QString()).toString()
                                     : defaultRecordingFolder();
}

bool HalvorenSettings::isRecordingFolderChosen() const
{
    // The root was the default once: nobody chose it, and only root could write there.
    const QString folder = d->getValue(SettingsKeys::RecordingFolder, QString()).toString();
    // Cleaning catches other spellings of the root: "/home/.." becomes "/" and so counts as not
    // chosen.
    return !folder.isEmpty() && QDir::cleanPath(folder) != QStringLiteral("/");
}

// Only names the folder, without creating it. With Documents at "/home/u/Documents" the result is
// "/home/u/Documents/Halvoren/recordings"; the home folder stands in when Qt knows no Documents
// location.
QString HalvorenSettings::defaultRecordingFolder()
{
    // Beside the folders the global preferences propose.
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0, QDir::homePath())
        + QStringLiteral("/Halvoren/recordings");
}

// Both sides are cleaned, so a trailing slash makes no difference. The comparison is on text
// alone: a symbolic link leading to the default folder does not match.
bool HalvorenSettings::isDefaultRecordingFolder(const QString& folder)
{
    return !folder.isEmpty() && QDir::cleanPath(folder) == QDir::cleanPath(defaultRecordingFolder());
}

void HalvorenSettings::saveRecordingHealthStateEnable(bool enabled)
{
    d->setValue(SettingsKeys::RecordingHealthState, enabled);
}

bool HalvorenSettings::getRecordingHealthStateEnable() const
{
    return d->getValue(SettingsKeys::RecordingHealthState, false).toBool();
}

void HalvorenSettings::saveGenerateRapportFileName(const QString& fileName)
{
    d->setValue(SettingsKeys::GenerateRapportFileName, fileName);
}

QString HalvorenSettings::getGenerateRapportFileName() const
{
    return d->getValue(SettingsKeys::GenerateRapportFileName, QStringLiteral("rapport.rtf")).toString();
}

// A store takes one QVariant per key, hence the conversion to a QVariantList. The new list
// replaces the former one whole, so pass every connexion, not just the changed ones.
void HalvorenSettings::saveConnexions(const QList<QVariantMap>& connexions)
{
    QVariantList stored;
    stored.reserve(connexions.size());
    for (const QVariantMap& connexion : connexions)
        stored.append(connexion);
    d->setValue(SettingsKeys::Connexions, stored);
}

QList<QVariantMap> HalvorenSettings::getConnexions() const
{
    QList<QVariantMap> connexions;
    const QVariantList stored = d->getValue(SettingsKeys::Connexions, QVariantList()).toList();
    // An element that is not a map becomes an empty map rather than being skipped, so length and
    // order match what was stored.
    for (const QVariant& element : stored)
        connexions.append(element.toMap());
    return connexions;
}

double HalvorenSettings::getSynchronizationTolerance() const
{
    return d->getNumber(SettingsKeys::SynchronizationTolerance, 0.1);
}

double HalvorenSettings::getZoomInHorizontalFactor() const
{
    return d->getNumber(SettingsKeys::ZoomInHFactor, 0.9);
}

double HalvorenSettings::getZoomInVerticalFactor() const
{
    return d->getNumber(SettingsKeys::ZoomInVFactor, 0.9);
}

void HalvorenSettings::setSynchronizationHorizontalEnable(bool enabled)
{
    d->setValue(SettingsKeys::SynchronizationHorizontal, enabled);
}

// Falls back to true where the vertical flag falls back to false: with nothing stored, only the
// horizontal one is on.
bool HalvorenSettings::getSynchronizationHorizontalEnable() const
{
    return d->getValue(SettingsKeys::SynchronizationHorizontal, true).toBool();
}

void HalvorenSettings::setSynchronizationVerticalEnable(bool enabled)
{
    d->setValue(SettingsKeys::SynchronizationVertical, enabled);
}

bool HalvorenSettings::getSynchronizationVerticalEnable() const
{
    return d->getValue(SettingsKeys::SynchronizationVertical, false).toBool();
}

void HalvorenSettings::setDisplaySamplesEnable(bool enabled)
{
    d->setValue(SettingsKeys::DisplaySamples, enabled);
}

bool HalvorenSettings::getDisplaySamplesEnable() const
{
    return d->getValue(SettingsKeys::DisplaySamples, false).toBool();
}

void HalvorenSettings::setUpscaleCurvesEnable(bool enabled)
{
    d->setValue(SettingsKeys::UpscaleCurves, enabled);
}

bool HalvorenSettings::getUpscaleCurvesEnable() const
{
    return d->getValue(SettingsKeys::UpscaleCurves, false).toBool();
}

void HalvorenSettings::setCenterAmplitudesEnable(bool enabled)
{
    d->setValue(SettingsKeys::CenterAmplitude, enabled);
}

bool HalvorenSettings::getCenterAmplitudesEnable() const
{
    return d->getValue(SettingsKeys::CenterAmplitude, false).toBool();
}

void HalvorenSettings::saveLastPatternNameSelected(const QString& name)
{
    d->setValue(SettingsKeys::LastPatternSelected, name);
}

QString HalvorenSettings::getLastPatternNameSelected() const
{
    return d->getValue(SettingsKeys::LastPatternSelected, QString()).toString();
}

// The map is stored whole under one key, not merged: a parameter left out of the new map is gone.
void HalvorenSettings::saveCalibrationConfiguration(const QString& driverName, const QString& operationName,
                                                    const QVariantMap& parameters)
{
    d->setValue(HalvorenSettingsPrivate::calibrationKey(driverName, operationName), parameters);
}

// An empty map may mean that nothing was saved for this pair or that an empty map was; the caller
// cannot tell which.
QVariantMap HalvorenSettings::getCalibrationConfiguration(const QString& driverName, const QString& operationName) const
{
    return d->getValue(HalvorenSettingsPrivate::calibrationKey(driverName, operationName), QVariantMap()).toMap();
}
