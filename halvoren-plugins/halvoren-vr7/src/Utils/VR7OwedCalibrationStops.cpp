#include "Utils/VR7OwedCalibrationStops.h"

#include "Utils/VR7PluginSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QList>
#include <QMutexLocker>
#include <QPair>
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

using Cause = VR7OwedCalibrationStops::Cause;

// The devices the settings could not take (a read-only or unreachable home), with their
// cause: owed for the rest of this run of the program.
QHash<QString, Cause>& unsaved()
{
    static QHash<QString, Cause> devices;
    return devices;
}

// The cause follows the time the stop became owed in the device's value.
const QList<QPair<Cause, QString>>& causeWords()
{
    static const QList<QPair<Cause, QString>> words = {{Cause::LinkLost, QStringLiteral("link-lost")},
                                                       {Cause::StopRefused, QStringLiteral("stop-refused")},
                                                       {Cause::StopUnanswered, QStringLiteral("stop-unanswered")}};
    return words;
}

QString wordOf(Cause cause)
{
    for (const auto& word : causeWords()) {
        if (word.first == cause)
            return word.second;
    }
    return QString();
}

// A value written before the cause was kept names none: a lost link owed it then.
Cause causeOfWord(const QString& text)
{
    for (const auto& word : causeWords()) {
        if (word.second == text)
            return word.first;
    }
    return Cause::LinkLost;
}

// A serial number is any text: as a key, it must not read as a group path.
QString keyOf(const QString& serialNumber)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(serialNumber));
}

// Each device under a key of its own: another instance that changes another device's entry
// at the same moment keeps its change.
bool store(const QString& serialNumber, bool owed, Cause cause = Cause::LinkLost)
{
    const QScopedPointer<QSettings> settings(VR7PluginSettings::open());
    settings->beginGroup(Group);
    if (owed)
        settings->setValue(keyOf(serialNumber), QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char(' ')
                                                     + wordOf(cause));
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

void VR7OwedCalibrationStops::owe(const QString& serialNumber, Cause cause)
{
    if (serialNumber.isEmpty())
        return;
    const QMutexLocker locker(&lock());
    if (!store(serialNumber, true, cause))
        unsaved().insert(serialNumber, cause);
    else
        unsaved().remove(serialNumber);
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

VR7OwedCalibrationStops::Cause VR7OwedCalibrationStops::causeOf(const QString& serialNumber)
{
    const QMutexLocker locker(&lock());
    if (unsaved().contains(serialNumber))
        return unsaved().value(serialNumber);
    const QScopedPointer<QSettings> settings(VR7PluginSettings::open());
    settings->beginGroup(Group);
    const QString word = settings->value(keyOf(serialNumber)).toString().section(QLatin1Char(' '), 1);
    return causeOfWord(word);
}

QString VR7OwedCalibrationStops::causeText(Cause cause)
{
    switch (cause) {
    case Cause::StopRefused:
        return QCoreApplication::translate("VR7ConnectSequence", "laissé en cours après un arrêt refusé");
    case Cause::StopUnanswered:
        return QCoreApplication::translate("VR7ConnectSequence", "laissé en cours après un arrêt sans réponse");
    case Cause::LinkLost:
        break;
    }
    return QCoreApplication::translate("VR7ConnectSequence", "que la perte de la liaison avait interrompu");
}

QStringList VR7OwedCalibrationStops::owedDevices()
{
    const QMutexLocker locker(&lock());
    QSet<QString> devices;
    for (auto it = unsaved().cbegin(); it != unsaved().cend(); ++it)
        devices.insert(it.key());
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
