#include "frames/VR7HealthStatePacketBuilder.h"

#include "frames/VR7AnswerParsers.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/VR7Utils.h"

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");

Category category(const QString& name)
{
    Category category;
    category.name = name;
    return category;
}

} // namespace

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

QString VR7HealthStatePacketBuilder::nextScheduledCalibration(const QDateTime& firstExecution, int periodicity,
                                                              qint64 packetTimeMs)
{
    if (!firstExecution.isValid())
        return tr("Aucune");
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(packetTimeMs, Qt::UTC);
    QDateTime next = firstExecution;
    if (periodicity > 0 && now >= firstExecution) {
        const qint64 elapsedPeriods = firstExecution.secsTo(now) / periodicity;
        next = firstExecution.addSecs((elapsedPeriods + 1) * periodicity);
    }
    if (next < now)
        return tr("Aucune");
    return next.toUTC().toString(DateFormat);
}

QString VR7HealthStatePacketBuilder::lastStatusDate(const VR7PPSStr& pps)
{
    const uint hour = pps.hour;
    const QTime time(static_cast<int>(hour / 10000), static_cast<int>(hour / 100 % 100), static_cast<int>(hour % 100));
    const QDate date(static_cast<int>(pps.year), static_cast<int>(pps.month), static_cast<int>(pps.day));
    // UTC like every date shown: read as local time, a date inside a daylight-saving gap
    // would not even exist.
    return QDateTime(date, time, Qt::UTC).toString(DateFormat);
}

Category VR7HealthStatePacketBuilder::systemCategory(qint64 packetTimeMs, qint64 nowMs,
                                                     const VR7HealthChannelStr& answers,
                                                     const VR7InternalConfiguration& configuration,
                                                     const VR7InternalState* state,
                                                     const VR7PeriodicCalibrationParameters* schedule)
{
    Category system = category(tr("Système"));
    system.healthStates.insert(tr("Prochaine calibration programmée"),
                               schedule ? nextScheduledCalibration(schedule->firstExecutionDateTime(),
                                                                   schedule->periodicity(), packetTimeMs)
                                        : tr("Aucune"));
    system.healthStates.insert(tr("LED"), configuration.isLEDEnable() ? tr("Active") : tr("Inactive"));
    system.healthStates.insert(tr("Débit RS232"), tr("%1 bds").arg(configuration.getRS232BaudRate()));
    // Counted from the boot that the last status answer implies, so that it keeps growing
    // between two answers.
    const qint64 bootMs = state ? state->getLastStatPacketTimestamp() - static_cast<qint64>(state->uptime() * 1000.0)
                                : nowMs;
    system.healthStates.insert(tr("Uptime"), VR7Utils::formatElapsedTime(nowMs - bootMs));
    system.healthStates.insert(tr("Numéro de série"), answers.serialId);
    system.healthStates.insert(tr("Version Firmware"), answers.healthStateStr.firmware);
    return system;
}

Category VR7HealthStatePacketBuilder::controlCategory(const VR7HealthStateStr& status)
{
    Category control = category(tr("Contrôle"));
    control.healthStates.insert(tr("Contact bobine-aimant"),
                                status.GPIOSensorState == QLatin1String("H") ? tr("Non") : tr("Oui"));
    control.healthStates.insert(tr("Ouverture capot"), status.hoodState == QLatin1String("C") ? tr("Fermé") : tr("Ouvert"));
    control.healthStates.insert(tr("Tension d'alimentation"), tr("%1 V").arg(status.voltage * 0.001));
    control.healthStates.insert(tr("Température"), tr("%1 °C").arg(status.diffAuxInput * 0.01));
    control.healthStates.insert(tr("Pression atmosphérique"), tr("%1 hPa").arg(status.asymAuxInput * 0.01));
    control.healthStates.insert(tr("Température interne"), tr("%1 °C").arg(status.internTemp * 0.01));
    return control;
}

Category VR7HealthStatePacketBuilder::configurationCategory(const VR7HealthStateStr& status,
                                                            const VR7InternalConfiguration& configuration)
{
    Category settings = category(tr("Configuration"));
    bool isNumber = false;
    const bool pressureInput = configuration.getADCEntry().toInt(&isNumber) == 1 && isNumber;
    settings.healthStates.insert(tr("Entrée"), pressureInput ? tr("Pression") : tr("Dérivée de pression"));
    settings.healthStates.insert(tr("Gain ADC"), configuration.getADCGain());
    settings.healthStates.insert(tr("Gain électrique"), status.gain);
    settings.healthStates.insert(tr("Fréquence d'échantillonage"), tr("%1 Hz").arg(configuration.getSampleRate()));
    return settings;
}

Category VR7HealthStatePacketBuilder::datationCategory(const VR7HealthChannelStr& answers)
{
    const VR7PPSStr& pps = answers.ppsStr;
    Category datation = category(tr("Datation"));
    if (pps.ppsInfo == QLatin1String("INFO")) {
        datation.healthStates.insert(tr("Delta UTC/GPS"), getDeltaUTCGPS(pps.dUTCandTrimble));
        datation.healthStates.insert(tr("Trimble"), getTrimbleSyntax(pps.dUTCandTrimble));
        datation.healthStates.insert(tr("Déphasage"), getDephasageSyntax(pps.dephasage1.toInt(), pps.dephasage2.toDouble()));
        datation.healthStates.insert(tr("Date dernier statut"), lastStatusDate(pps));
        datation.healthStates.insert(tr("Nombre de satellites"), pps.satellites);
    }
    const QString& source = answers.healthStateStr.datationSource;
    QString synchronised = tr("Erreur");
    if (source == QLatin1String("G") || source == QLatin1String("Z"))
        synchronised = tr("Oui");
    else if (source == QLatin1String("X"))
        synchronised = tr("Non");
    datation.healthStates.insert(tr("GPS synchronisé"), synchronised);
    // The time board numbers its versions without the dot: 12 is version 1.2.
    QString version = pps.firmVersion;
    if (!version.isEmpty())
        version.insert(1, QLatin1Char('.'));
    datation.healthStates.insert(tr("Version Firmware"), version);
    return datation;
}

Category VR7HealthStatePacketBuilder::memoryCategory(const VR7FlashStr& flash)
{
    Category memory = category(tr("Mémoire"));
    memory.healthStates.insert(tr("Compteur de détection d’évènements"), flash.counter);
    memory.healthStates.insert(tr("Page en cours de lecture"), flash.currReadingPage);
    memory.healthStates.insert(tr("Nombre d’erreurs de lecture de page"), flash.readErrorNumber);
    memory.healthStates.insert(tr("Nombre d’erreurs de programmation de page"), flash.progErrorNumber);
    memory.healthStates.insert(tr("Nombre d’erreurs d’effacement de bloc"), flash.erasingErrorNumber);
    memory.healthStates.insert(tr("Numéro de page en cours"), flash.currPageNumber);
    memory.healthStates.insert(tr("Numéro de bloc en cours"), flash.currBlockNumber);
    memory.healthStates.insert(tr("Numéro de séquence SEEDlink"), flash.SLSeqNumber);
    return memory;
}
