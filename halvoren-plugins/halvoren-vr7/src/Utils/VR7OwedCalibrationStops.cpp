#include "Utils/VR7OwedCalibrationStops.h"

#include "Utils/VR7PluginSettings.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QScopedPointer>
#include <QSet>
#include <QSettings>
#include <QUrl>

namespace {

const QString Group = QStringLiteral("VR7OwedCalibrationStops");

QMutex& lock()
{
    static QMutex mutex;
    return mutex;
}

// The devices the settings could not take (a read-only or unreachable home): owed for the
// rest of this run of the program.
QSet<QString>& unsaved()
{
    static QSet<QString> devices;
    return devices;
}

// A serial number is any text: as a key, it must not read as a group path.
QString keyOf(const QString& serialNumber)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(serialNumber));
}

// Each device under a key of its own: another instance that changes another device's entry
// at the same moment keeps its change.
bool store(const QString& serialNumber, bool owed)
{
    const QScopedPointer<QSettings> settings(VR7PluginSettings::open());
    settings->beginGroup(Group);
    if (owed)
        settings->setValue(keyOf(serialNumber), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    else
        settings->remove(keyOf(serialNumber));
    settings->endGroup();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

QStringList& known()
{
    static QStringList devices;
    return devices;
}

QStringList stored()
{
    const QScopedPointer<QSettings> settings(VR7PluginSettings::open());
    settings->beginGroup(Group);
    QStringList devices;
    for (const QString& key : settings->childKeys())
        devices << QUrl::fromPercentEncoding(key.toLatin1());
    return devices;
}

} // namespace

void VR7OwedCalibrationStops::owe(const QString& serialNumber)
{
    if (serialNumber.isEmpty())
        return;
    const QMutexLocker locker(&lock());
    if (!store(serialNumber, true))
        unsaved().insert(serialNumber);
    if (!known().contains(serialNumber)) {
        known().append(serialNumber);
        known().sort();
    }
}

void VR7OwedCalibrationStops::settle(const QString& serialNumber)
{
    const QMutexLocker locker(&lock());
    unsaved().remove(serialNumber);
    store(serialNumber, false);
    known().removeAll(serialNumber);
}

bool VR7OwedCalibrationStops::isOwed(const QString& serialNumber)
{
    return !serialNumber.isEmpty() && owedDevices().contains(serialNumber);
}

QStringList VR7OwedCalibrationStops::owedDevices()
{
    const QMutexLocker locker(&lock());
    QSet<QString> devices = unsaved();
    for (const QString& device : stored())
        devices.insert(device);
    QStringList sorted(devices.cbegin(), devices.cend());
    sorted.sort();
    known() = sorted;
    return sorted;
}

QStringList VR7OwedCalibrationStops::lastKnown()
{
    const QMutexLocker locker(&lock());
    return known();
}
