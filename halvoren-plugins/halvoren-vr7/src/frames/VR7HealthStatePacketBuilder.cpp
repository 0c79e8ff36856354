/*
 * Builds the packet that shows the device's health, from its last answers, its configuration and,
 * when present, its internal state and calibration schedule. build() stamps the packet and asks
 * five functions, one per category, to fill in the rows. They go through the small insert helpers,
 * which file a value under its translated label and keep the French source beside it. Nothing is
 * stored between calls: results depend on the arguments and on the language in force, so a packet
 * keeps the language it was built in.
 */
#include "frames/VR7HealthStatePacketBuilder.h"

#include "frames/VR7AnswerParsers.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/VR7Utils.h"
#include "utils/qt/OperatorLocale.h"

#include <type_traits>

namespace {

// Prints no time zone, so dates must be in UTC before they are formatted with it.
const QString DateFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");
// Stays an untranslated literal so that insertWord() can derive both the shown word and the source
// word from it. The context named here must match the one tr() searches, or the word would stay in
// French.
const char* const NoCalibration = QT_TRANSLATE_NOOP("VR7FrameManager", "Aucune");

// Names are given as source texts of the frame manager's context: they are shown
// translated and kept as they are for the validation rules.
Category category(const char* sourceName)
{
    // The literal serves as lookup key for tr() and as UTF-8 source name, so callers pass the
    // French text itself, never a translation.
    Category category;
    category.name = VR7HealthStatePacketBuilder::tr(sourceName);
    category.sourceName = QString::fromUtf8(sourceName);
    return category;
}

// Both maps are indexed by the translated label. Two labels of one category that translate to the
// same text would therefore share a key, so translations must stay distinct within a category. No
// source value is recorded here, which suits raw numbers, device text and dates.
void insert(Category& category, const char* sourceKey, const QVariant& value)
{
    const QString key = VR7HealthStatePacketBuilder::tr(sourceKey);
    category.healthStates.insert(key, value);
    category.sourceKeys.insert(key, QString::fromUtf8(sourceKey));
}

// A value the driver words itself: shown in the interface's language, kept in its French
// words for the validation rules, which are written in those words whatever the language.
void insertWorded(Category& category, const char* sourceKey, const QString& shown, const QString& source)
{
    // insert() and the line below must use the same translated key, since that key links the shown
    // value to its source wording.
    insert(category, sourceKey, shown);
    category.sourceValues.insert(VR7HealthStatePacketBuilder::tr(sourceKey), source);
}

// Takes the source word, usually marked with QT_TR_NOOP, and translates it here. Passing a word
// already translated would put that translation where the rules expect French.
void insertWord(Category& category, const char* sourceKey, const char* sourceValue)
{
    insertWorded(category, sourceKey, VR7HealthStatePacketBuilder::tr(sourceValue), QString::fromUtf8(sourceValue));
}

// A number with its unit, whose text ("%1 bds") is translated like any word; shown with the
// interface language's decimal mark, kept in the C locale for the validation rules.
template <typename Value>
void insertMeasure(Category& category, const char* sourceKey, const char* sourceFormat, const Value& value)
{
    // A text the device sent (a baud rate) is shown as it came.
    QString shown;
    // The choice must be made at compile time: a text value has no conversion to qlonglong or
    // double, so an ordinary if would not compile for it.
    if constexpr (std::is_integral<Value>::value)
        shown = OperatorLocale::number(qlonglong(value));
    else if constexpr (std::is_floating_point<Value>::value)
        shown = OperatorLocale::number(double(value));
    else
        shown = value;
    // With 12.5 and "%1 V", an interface in French shows "12,5 V" while the rules read "12.5 V".
    insertWorded(category, sourceKey, VR7HealthStatePacketBuilder::tr(sourceFormat).arg(shown),
                 QString::fromUtf8(sourceFormat).arg(value));
}

} // namespace

// state and schedule may be null: uptime then reads as zero and the next calibration as "Aucune".
// The answers and the configuration are required.
HealthStatePacket VR7HealthStatePacketBuilder::build(NodeIdentifier nodeId, qint64 packetTimeMs, qint64 nowMs,
                                                     const VR7HealthChannelStr& answers,
                                                     const VR7InternalConfiguration& configuration,
                                                     const VR7InternalState* state,
                                                     const VR7PeriodicCalibrationParameters* schedule)
{
    HealthStatePacket packet;
    packet.nodeId = nodeId;
    packet.timeStamp = static_cast<double>(packetTimeMs);
    packet.categories << systemCategory(packetTimeMs, nowMs, answers, configuration, state, schedule)
                      << controlCategory(answers.healthStateStr)
                      << configurationCategory(answers.healthStateStr, configuration)
                      << datationCategory(answers) << memoryCategory(answers.flashStr);
    return packet;
}

// Gives the text alone. systemCategory() calls the time version instead, because it must know
// whether it holds a date or the word for none.
QString VR7HealthStatePacketBuilder::nextScheduledCalibration(const QDateTime& firstExecution, int periodicity,
                                                              qint64 packetTimeMs)
{
    const QDateTime next = nextScheduledCalibrationTime(firstExecution, periodicity, packetTimeMs);
    return next.isValid() ? next.toString(DateFormat) : tr(NoCalibration);
}

// periodicity is in seconds; zero or less means a single run at firstExecution.
QDateTime VR7HealthStatePacketBuilder::nextScheduledCalibrationTime(const QDateTime& firstExecution, int periodicity,
                                                                    qint64 packetTimeMs)
{
    if (!firstExecution.isValid())
        return QDateTime();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(packetTimeMs, Qt::UTC);
    QDateTime next = firstExecution;
    // The test also keeps zero out of the division. With a first run at 00:00:00, a period of 3600
    // and a packet at 02:30:00, 9000 / 3600 gives 2 whole periods, so the next run is 3 periods
    // on, at 03:00:00. A packet at exactly 02:00:00 also gives 03:00:00.
    if (periodicity > 0 && now >= firstExecution) {
        const qint64 elapsedPeriods = firstExecution.secsTo(now) / periodicity;
        next = firstExecution.addSecs((elapsedPeriods + 1) * periodicity);
    }
    // A periodic schedule has already been moved past now, so this rejects just a single run that
    // is over.
    if (next < now)
        return QDateTime();
    return next.toUTC();
}

// An invalid date gives an empty string.
QString VR7HealthStatePacketBuilder::lastStatusDate(const VR7PPSStr& pps)
{
    return lastStatusDateTime(pps).toString(DateFormat);
}

QDateTime VR7HealthStatePacketBuilder::lastStatusDateTime(const VR7PPSStr& pps)
{
    // The hour field packs the whole time as decimal digits: 143015 splits into 14, 1430 % 100 =
    // 30 and 15, that is 14:30:15.
    const uint hour = pps.hour;
    const QTime time(static_cast<int>(hour / 10000), static_cast<int>(hour / 100 % 100), static_cast<int>(hour % 100));
    const QDate date(static_cast<int>(pps.year), static_cast<int>(pps.month), static_cast<int>(pps.day));
    // UTC like every date shown: read as local time, a date inside a daylight-saving gap
    // would not even exist.
    return QDateTime(date, time, Qt::UTC);
}

Category VR7HealthStatePacketBuilder::systemCategory(qint64 packetTimeMs, qint64 nowMs,
                                                     const VR7HealthChannelStr& answers,
                                                     const VR7InternalConfiguration& configuration,
                                                     const VR7InternalState* state,
                                                     const VR7PeriodicCalibrationParameters* schedule)
{
    Category system = category(QT_TR_NOOP("Système"));
    const QDateTime next = schedule ? nextScheduledCalibrationTime(schedule->firstExecutionDateTime(),
                                                                   schedule->periodicity(), packetTimeMs)
                                    : QDateTime();
    // A date reads the same in every language and needs no source value, whereas "Aucune" is a
    // word that rules must find in French.
    if (next.isValid())
        insert(system, QT_TR_NOOP("Prochaine calibration programmée"), next.toString(DateFormat));
    else
        insertWord(system, QT_TR_NOOP("Prochaine calibration programmée"), NoCalibration);
    insertWord(system, QT_TR_NOOP("LED"), configuration.isLEDEnable() ? QT_TR_NOOP("Active") : QT_TR_NOOP("Inactive"));
    insertMeasure(system, QT_TR_NOOP("Débit RS232"), QT_TR_NOOP("%1 bds"), configuration.getRS232BaudRate());
    // Counted from the boot that the last status answer implies, so that it keeps growing
    // between two answers.
    const qint64 bootMs = state ? state->getLastStatPacketTimestamp() - static_cast<qint64>(state->uptime() * 1000.0)
                                : nowMs;
    // If the last status came at 1,000,000 ms with an uptime of 600 s, the boot was at 400,000 ms;
    // at 1,030,000 ms the uptime is 630 s. Both texts must be made from the same difference.
    insertWorded(system, QT_TR_NOOP("Uptime"), VR7Utils::formatElapsedTime(nowMs - bootMs),
                 VR7Utils::elapsedTimeSourceText(nowMs - bootMs));
    insert(system, QT_TR_NOOP("Numéro de série"), answers.serialId);
    insert(system, QT_TR_NOOP("Version Firmware"), answers.healthStateStr.firmware);
    return system;
}

Category VR7HealthStatePacketBuilder::controlCategory(const VR7HealthStateStr& status)
{
    Category control = category(QT_TR_NOOP("Contrôle"));
    // The comparison is exact: any text other than "H", even an empty one, reads as "Oui". The
    // hood below works alike, with "Ouvert" for anything but "C".
    insertWord(control, QT_TR_NOOP("Contact bobine-aimant"),
               status.GPIOSensorState == QLatin1String("H") ? QT_TR_NOOP("Non") : QT_TR_NOOP("Oui"));
    insertWord(control, QT_TR_NOOP("Ouverture capot"),
               status.hoodState == QLatin1String("C") ? QT_TR_NOOP("Fermé") : QT_TR_NOOP("Ouvert"));
    // The factors turn the raw readings into the shown units: 12500 becomes 12.5 V, 2150 becomes
    // 21.5 °C and 101325 becomes 1013.25 hPa.
    insertMeasure(control, QT_TR_NOOP("Tension d'alimentation"), QT_TR_NOOP("%1 V"), status.voltage * 0.001);
    insertMeasure(control, QT_TR_NOOP("Température"), QT_TR_NOOP("%1 °C"), status.diffAuxInput * 0.01);
    insertMeasure(control, QT_TR_NOOP("Pression atmosphérique"), QT_TR_NOOP("%1 hPa"), status.asymAuxInput * 0.01);
    insertMeasure(control, QT_TR_NOOP("Température interne"), QT_TR_NOOP("%1 °C"), status.internTemp * 0.01);
    return control;
}

Category VR7HealthStatePacketBuilder::configurationCategory(const VR7HealthStateStr& status,
                                                            const VR7InternalConfiguration& configuration)
{
    Category settings = category(QT_TR_NOOP("Configuration"));
    bool isNumber = false;
    // toInt() stands first because it sets isNumber, which is read after it. Text that is not a
    // number, like any number but 1, selects the pressure derivative.
    const bool pressureInput = configuration.getADCEntry().toInt(&isNumber) == 1 && isNumber;
    insertWord(settings, QT_TR_NOOP("Entrée"), pressureInput ? QT_TR_NOOP("Pression") : QT_TR_NOOP("Dérivée de pression"));
    insert(settings, QT_TR_NOOP("Gain ADC"), configuration.getADCGain());
    // This gain comes from the device's answer, while the other rows of the category come from the
    // configuration.
    insert(settings, QT_TR_NOOP("Gain électrique"), status.gain);
    insertMeasure(settings, QT_TR_NOOP("Fréquence d'échantillonage"), QT_TR_NOOP("%1 Hz"), configuration.getSampleRate());
    return settings;
}

Category VR7HealthStatePacketBuilder::datationCategory(const VR7HealthChannelStr& answers)
{
    const VR7PPSStr& pps = answers.ppsStr;
    Category datation = category(QT_TR_NOOP("Datation"));
    // The rows inside this block exist just for an "INFO" answer; synchronisation and version are
    // listed in any case, so a rule cannot count on the block's rows being there.
    if (pps.ppsInfo == QLatin1String("INFO")) {
        insertWord(datation, QT_TR_NOOP("Delta UTC/GPS"), deltaUTCGPSSourceText(pps.dUTCandTrimble));
        insertWord(datation, QT_TR_NOOP("Trimble"), trimbleSourceText(pps.dUTCandTrimble));
        // Text that does not parse counts as 0 in both parts.
        const int dephasage1 = pps.dephasage1.toInt();
        const double dephasage2 = pps.dephasage2.toDouble();
        insertWorded(datation, QT_TR_NOOP("Déphasage"),
                     OperatorLocale::number(getDephasageNanoseconds(dephasage1, dephasage2)) + QStringLiteral(" ns"),
                     getDephasageSyntax(dephasage1, dephasage2));
        insert(datation, QT_TR_NOOP("Date dernier statut"), lastStatusDate(pps));
        insert(datation, QT_TR_NOOP("Nombre de satellites"), pps.satellites);
    }
    // The default covers any source code not tested below, an empty one included.
    const QString& source = answers.healthStateStr.datationSource;
    const char* synchronised = QT_TR_NOOP("Erreur");
    if (source == QLatin1String("G") || source == QLatin1String("Z"))
        synchronised = QT_TR_NOOP("Oui");
    else if (source == QLatin1String("X"))
        synchronised = QT_TR_NOOP("Non");
    insertWord(datation, QT_TR_NOOP("GPS synchronisé"), synchronised);
    // The time board numbers its versions without the dot: 12 is version 1.2.
    QString version = pps.firmVersion;
    // An empty version must be left alone: inserting at position 1 would pad it and show a stray
    // dot.
    if (!version.isEmpty())
        version.insert(1, QLatin1Char('.'));
    // The system category has a row with this same label, so a rule needs the category name to
    // tell the two versions apart.
    insert(datation, QT_TR_NOOP("Version Firmware"), version);
    return datation;
}

Category VR7HealthStatePacketBuilder::memoryCategory(const VR7FlashStr& flash)
{
    Category memory = category(QT_TR_NOOP("Mémoire"));
    // These labels are also the keys that rules use. They contain the typographic apostrophe,
    // unlike those of the other categories, and swapping it for a plain one would change the key.
    insert(memory, QT_TR_NOOP("Compteur de détection d’évènements"), flash.counter);
    insert(memory, QT_TR_NOOP("Page en cours de lecture"), flash.currReadingPage);
    insert(memory, QT_TR_NOOP("Nombre d’erreurs de lecture de page"), flash.readErrorNumber);
    insert(memory, QT_TR_NOOP("Nombre d’erreurs de programmation de page"), flash.progErrorNumber);
    insert(memory, QT_TR_NOOP("Nombre d’erreurs d’effacement de bloc"), flash.erasingErrorNumber);
    insert(memory, QT_TR_NOOP("Numéro de page en cours"), flash.currPageNumber);
    insert(memory, QT_TR_NOOP("Numéro de bloc en cours"), flash.currBlockNumber);
    insert(memory, QT_TR_NOOP("Numéro de séquence SEEDlink"), flash.SLSeqNumber);
    return memory;
}
