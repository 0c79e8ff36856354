/*
 * Keeps, per serial number, the stop a device is still owed, in a hash guarded by one mutex and
 * mirrored to an INI group. A run enters through oweFromStart(), goes on to withdrawStart() or
 * setRunStart(), and ends with leave() or settle(); each changes memory first, then has store()
 * write that one device. The mutex is not recursive, so store() and settingsFile() take no lock
 * themselves and count on their caller's. reload() merges the file into memory.
 */
#include "Utils/VR7OwedCalibrationStops.h"

#include "Utils/SilentLogger.h"
#include "Utils/VR7DeviceClock.h"
#include "Utils/VR7PluginSettings.h"

#include <QList>
#include <QMutexLocker>
#include <QPair>
#include <QSettings>
#include <QUrl>

#include <utility>

using namespace Halvoren::Core::Log;

const QString VR7OwedCalibrationStops::Group = QStringLiteral("VR7OwedCalibrationStops");

namespace {

using Cause = VR7OwedCalibrationStops::Cause;

const QString SinceKey = QStringLiteral("since");
const QString CauseKey = QStringLiteral("cause");
const QString RunStartKey = QStringLiteral("runStart");
const QString RunLengthKey = QStringLiteral("runLength");

// One table serves both directions, so what wordOf() writes causeOfWord() reads back. A new cause
// needs a row here: without one it is stored as an empty word and comes back as LinkLost.
const QList<QPair<Cause, QString>>& causeWords()
{
    static const QList<QPair<Cause, QString>> words = {{Cause::RunUnderWay, QStringLiteral("run-under-way")},
                                                       {Cause::LinkLost, QStringLiteral("link-lost")},
                                                       {Cause::LinkClosed, QStringLiteral("link-closed")},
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

// Earlier versions wrote no cause at first: a lost link owed the stop then.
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
    // Encoding turns a slash into %2F: "A/7" becomes "A%2F7", one group, where the raw text would
    // make a group "A" holding "7". serialOf() reverses it.
    return QString::fromLatin1(QUrl::toPercentEncoding(serialNumber));
}

QString serialOf(const QString& key)
{
    return QUrl::fromPercentEncoding(key.toLatin1());
}

QString timeText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

qint64 timeOf(const QVariant& value)
{
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // A missing or unreadable time gives -1, the mark of an unknown start, so a key that store()
    // left out reads back as it was.
    return time.isValid() ? time.toMSecsSinceEpoch() : -1;
}

qint64 lengthOf(const QVariant& value)
{
    bool ok = false;
    const qint64 length = value.toLongLong(&ok);
    // Negative or unreadable lengths become -1 as well, which hasRunEnded() takes as a run it
    // cannot declare over.
    return ok && length >= 0 ? length : -1;
}

// Earlier versions kept a device's entry as one text: "<UTC time> <cause>".
VR7OwedCalibrationStops::Entry earlierEntry(const QString& serialNumber, const QString& text)
{
    VR7OwedCalibrationStops::Entry entry;
    entry.serialNumber = serialNumber;
    // A text holding a time alone has an empty second section, which matches no word and gives
    // LinkLost. The run's start and length keep their -1 defaults.
    entry.owedSince = QDateTime::fromString(text.section(QLatin1Char(' '), 0, 0), Qt::ISODate);
    entry.cause = causeOfWord(text.section(QLatin1Char(' '), 1));
    return entry;
}

} // namespace

VR7OwedCalibrationStops::VR7OwedCalibrationStops(const QString& settingsFile)
    : m_settingsFile(settingsFile), m_logger(SilentLogger::instance())
{
}

VR7OwedCalibrationStops::~VR7OwedCalibrationStops() = default;

void VR7OwedCalibrationStops::setLogger(HalvorenLogger logger)
{
    // store() logs under this same lock, so the logger can be replaced while another thread is
    // writing an entry.
    const QMutexLocker locker(&m_mutex);
    m_logger = SilentLogger::orSilent(logger);
}

void VR7OwedCalibrationStops::reload()
{
    const QMutexLocker locker(&m_mutex);
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.beginGroup(Group);
    QHash<QString, Entry> stored;
    // Plain keys are the one-text form, subgroups the current one. The subgroups are read second,
    // so they win where a serial number has both.
    for (const QString& key : settings.childKeys()) {
        const QString serialNumber = serialOf(key);
        stored.insert(serialNumber, earlierEntry(serialNumber, settings.value(key).toString()));
    }
    for (const QString& key : settings.childGroups()) {
        settings.beginGroup(key);
        Entry entry;
        entry.serialNumber = serialOf(key);
        entry.owedSince = QDateTime::fromString(settings.value(SinceKey).toString(), Qt::ISODateWithMs);
        entry.cause = causeOfWord(settings.value(CauseKey).toString());
        entry.runStartMs = timeOf(settings.value(RunStartKey));
        entry.runLengthMs = lengthOf(settings.value(RunLengthKey));
        settings.endGroup();
        stored.insert(entry.serialNumber, entry);
    }
    // What the file could not take is known here only, and what a run holds is this
    // program's own.
    for (const QString& serialNumber : m_unsaved | m_heldByRun) {
        // Memory wins both ways: an entry it holds replaces the file's, and one it lacks is
        // dropped, so a settled stop whose removal could not be written does not come back.
        if (m_entries.contains(serialNumber))
            stored.insert(serialNumber, m_entries.value(serialNumber));
        else
            stored.remove(serialNumber);
    }
    m_entries = stored;
}

void VR7OwedCalibrationStops::oweFromStart(const QString& serialNumber, qint64 deviceStartMs, qint64 runLengthMs)
{
    if (serialNumber.isEmpty())
        return;
    const QMutexLocker locker(&m_mutex);
    // What was set aside must belong to this start alone: a leftover from a former start is
    // cleared before the present entry, if any, is kept for withdrawStart().
    m_replaced.remove(serialNumber);
    if (m_entries.contains(serialNumber))
        m_replaced.insert(serialNumber, m_entries.value(serialNumber));
    // The reference may be to an existing entry, so all its fields are assigned below and nothing
    // of the former run shows through.
    Entry& entry = m_entries[serialNumber];
    entry.serialNumber = serialNumber;
    entry.owedSince = QDateTime::currentDateTimeUtc();
    entry.cause = Cause::RunUnderWay;
    entry.runStartMs = deviceStartMs;
    entry.runLengthMs = runLengthMs;
    m_heldByRun.insert(serialNumber);
    store(serialNumber);
}

void VR7OwedCalibrationStops::withdrawStart(const QString& serialNumber)
{
    const QMutexLocker locker(&m_mutex);
    m_heldByRun.remove(serialNumber);
    // The former entry returns with its own cause and times, and take() empties its slot at once.
    // As the hold is gone, owedDevices() lists it again.
    if (m_replaced.contains(serialNumber))
        m_entries.insert(serialNumber, m_replaced.take(serialNumber));
    else
        m_entries.remove(serialNumber);
    store(serialNumber);
}

void VR7OwedCalibrationStops::setRunStart(const QString& serialNumber, qint64 deviceStartMs)
{
    const QMutexLocker locker(&m_mutex);
    // The device took the new start, which ends whatever it ran before.
    m_replaced.remove(serialNumber);
    // An unknown time leaves the start that oweFromStart() recorded. The check for an entry
    // matters too, since operator[] below would create one.
    if (!m_entries.contains(serialNumber) || deviceStartMs < 0)
        return;
    m_entries[serialNumber].runStartMs = deviceStartMs;
    store(serialNumber);
}

void VR7OwedCalibrationStops::leave(const QString& serialNumber, Cause cause)
{
    const QMutexLocker locker(&m_mutex);
    m_heldByRun.remove(serialNumber);
    // A run that ends after its stop was settled must not bring the debt back, which operator[]
    // would do by inserting a new entry.
    if (!m_entries.contains(serialNumber))
        return;
    m_entries[serialNumber].cause = cause;
    store(serialNumber);
}

void VR7OwedCalibrationStops::settle(const QString& serialNumber)
{
    const QMutexLocker locker(&m_mutex);
    m_heldByRun.remove(serialNumber);
    m_replaced.remove(serialNumber);
    m_entries.remove(serialNumber);
    store(serialNumber);
}

// `found` is written only when the answer is true. Unlike owedDevices(), this also reports an
// entry that a run still holds.
bool VR7OwedCalibrationStops::entry(const QString& serialNumber, Entry* found) const
{
    const QMutexLocker locker(&m_mutex);
    if (serialNumber.isEmpty() || !m_entries.contains(serialNumber))
        return false;
    *found = m_entries.value(serialNumber);
    return true;
}

QStringList VR7OwedCalibrationStops::owedDevices() const
{
    const QMutexLocker locker(&m_mutex);
    QStringList devices;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (!m_heldByRun.contains(it.key()))
            devices << it.key();
    }
    // QHash iterates in no dependable order, so without the sort the list could differ between
    // runs of the program.
    devices.sort();
    return devices;
}

QString VR7OwedCalibrationStops::causeText(Cause cause)
{
    switch (cause) {
    case Cause::RunUnderWay:
        return tr("que la fin du programme avait interrompu");
    case Cause::LinkClosed:
        return tr("laissé en cours à la fermeture de la liaison");
    case Cause::StopRefused:
        return tr("laissé en cours après un arrêt refusé");
    case Cause::StopUnanswered:
        return tr("laissé en cours après un arrêt sans réponse");
    // LinkLost leaves the switch for the final return, which also gives a text to a value outside
    // the enumeration.
    case Cause::LinkLost:
        break;
    }
    return tr("que la perte de la liaison avait interrompu");
}

bool VR7OwedCalibrationStops::hasRunEnded(const Entry& entry, qint64 deviceNowMs)
{
    // Without a length no end can be worked out: the run counts as still going, and its stop stays
    // owed.
    if (entry.runLengthMs < 0)
        return false;
    // Both times are on the device's clock, so no margin is needed: a start at 1,000,000 with a
    // length of 60,000 has ended from 1,060,000 on, and not yet at 1,059,999.
    if (entry.runStartMs >= 0)
        return deviceNowMs >= entry.runStartMs + entry.runLengthMs;
    if (!entry.owedSince.isValid())
        return false;
    // The device's clock may be ahead of the computer's, so the start is taken as late as DoubtMs
    // allows. Owed since 500,000 with a length of 60,000, the run has ended from 560,000 + DoubtMs
    // on; a smaller bound could write off a run still going.
    return deviceNowMs >= entry.owedSince.toMSecsSinceEpoch() + VR7DeviceClock::DoubtMs + entry.runLengthMs;
}

QString VR7OwedCalibrationStops::settingsFile()
{
    // The path found is kept in the member, which is also where the message in store() takes the
    // file's name from.
    if (m_settingsFile.isEmpty())
        m_settingsFile = VR7PluginSettings::filePath();
    return m_settingsFile;
}

void VR7OwedCalibrationStops::store(const QString& serialNumber)
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.beginGroup(Group);
    const QString key = keyOf(serialNumber);
    // An earlier version's entry of the same device goes with the change.
    settings.remove(key);
    // Each device under a key of its own: another instance that changes another device's
    // entry at the same moment keeps its change.
    if (m_entries.contains(serialNumber)) {
        const Entry& entry = m_entries[serialNumber];
        settings.beginGroup(key);
        settings.setValue(SinceKey, entry.owedSince.toString(Qt::ISODateWithMs));
        settings.setValue(CauseKey, wordOf(entry.cause));
        // An unknown start writes no key, and the remove() above has already dropped any older
        // one, so it reads back as -1.
        if (entry.runStartMs >= 0)
            settings.setValue(RunStartKey, timeText(entry.runStartMs));
        settings.setValue(RunLengthKey, entry.runLengthMs);
        settings.endGroup();
    }
    settings.endGroup();
    // QSettings would otherwise write later, and status() could not yet tell whether the file took
    // the change.
    settings.sync();
    if (settings.status() == QSettings::NoError) {
        // From here reload() takes the file's word for this device again, unless a run holds it.
        m_unsaved.remove(serialNumber);
        return;
    }
    m_unsaved.insert(serialNumber);
    // Told once: every later change meets the same file.
    if (std::exchange(m_unsavedTold, true))
        return;
    // The lock is still held here, so the logger must not call back into this object.
    HALVOREN_LOG(m_logger, LogLevels::ErrorToast,
                 tr("Le fichier de réglages %1 ne peut pas être écrit : les arrêts d'étalonnage dus aux VR7 n'y sont "
                    "plus tenus et ne sont gardés que jusqu'à la fin du programme ; un VR7 dont l'étalonnage est "
                    "interrompu ensuite ne recevra pas son arrêt après un redémarrage du programme.")
                     .arg(m_settingsFile));
}
