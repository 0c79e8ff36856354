/*
 * Turns requests into the exact bytes to send to the device. A getter starts from a command word
 * of VR7Frames, joins its fields with withFields where it has a list of them, and ends in
 * buildNMEACommand or buildSEEDLinkCommand, which add the framing. Text handed in by callers
 * passes acceptsFields before it is joined, while numbers are formatted here and cannot hold a
 * separator. The one piece of state is the logger, so the getters can be called in any order, and
 * callers must be ready for an empty result.
 */
#include "frames/VR7SentenceBuilder.h"

#include "frames/VR7Frames.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/SilentLogger.h"

#include <QDateTime>

using namespace Halvoren::Core::Log;

namespace {

// Characters that end a field or a sentence in each form.
const QByteArray ControlReserved = QByteArrayLiteral(",*$\r\n");
// The space counts here too: a channel filter such as "BHZ BHN" is refused, while a control field
// may contain spaces.
const QByteArray SeedLinkReserved = QByteArrayLiteral(" ,*$\r\n");

// Puts the separator before each field, so an empty field still holds its position: the fields
// "1", "" and "3" add ",1,,3". The body is a copy, so the command constant passed in stays as it
// was.
QByteArray withFields(QByteArray body, const QList<QByteArray>& fields)
{
    for (const QByteArray& field : fields)
        body += VR7Frames::NMEA_SEP + field;
    return body;
}

// Six numbers without zero padding, milliseconds dropped: 5 March 2024 at 07:08:09.500 gives
// "2024,3,5,7,8,9". No time zone is written or converted.
QByteArray windowTime(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    return QString::asprintf("%d,%d,%d,%d,%d,%d", date.year(), date.month(), date.day(), time.hour(),
                             time.minute(), time.second())
        .toLatin1();
}

// Writes CR and LF as visible text, so that a refused value cannot break the log message over
// several lines.
QString escapedText(const QByteArray& field)
{
    QString text = QString::fromLatin1(field);
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

} // namespace

// Starts on the silent logger, so a refusal can be logged even before setLogger is called.
VR7SentenceBuilder::VR7SentenceBuilder()
    : m_logger(SilentLogger::instance())
{
}

void VR7SentenceBuilder::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

// Starting from 0, an empty array gives 0, and "AB" gives 0x41 ^ 0x42 = 0x03. The result is a
// plain char, which may be signed: convert it to unsigned char before formatting it as a number.
char VR7SentenceBuilder::computeChecksum(const QByteArray& ba)
{
    char checksum = 0;
    for (const char c : ba)
        checksum ^= c;
    return checksum;
}

// The start mark goes in front after the checksum is computed, so the checksum covers rawCmd alone
// in both forms.
QByteArray VR7SentenceBuilder::buildNMEACommand(const QByteArray& rawCmd) const
{
    return VR7Frames::NMEA_START_CMD + buildSEEDLinkCommand(rawCmd);
}

QByteArray VR7SentenceBuilder::buildSEEDLinkCommand(const QByteArray& rawCmd) const
{
    // Where char is signed, a checksum of 0x80 or more would be negative and would not come out as
    // two hexadecimal digits without this cast.
    const unsigned char checksum = static_cast<unsigned char>(computeChecksum(rawCmd));
    // The checksum has a fixed width of two uppercase digits: 0x0A is formatted as "a", raised to
    // "A" and padded to "0A".
    return rawCmd + VR7Frames::CHECKSUM_SEP + QByteArray::number(checksum, 16).toUpper().rightJustified(2, '0')
           + VR7Frames::CMD_END;
}

// Stops at the first offending field, so a refused sentence logs one error. Empty fields pass,
// since they are a valid way to leave a position blank. The command serves the log message and is
// not checked itself.
bool VR7SentenceBuilder::acceptsFields(const QByteArray& command, const QList<QByteArray>& fields,
                                       const QByteArray& reservedCharacters) const
{
    for (const QByteArray& field : fields) {
        for (const char reserved : reservedCharacters) {
            if (field.contains(reserved)) {
                // Both texts go in through a single arg call, so a "%1" inside the refused value
                // is not taken for a placeholder.
                HALVOREN_LOG(m_logger, LogLevels::Error,
                             tr("Commande %1 refusée : la valeur « %2 » contient un caractère réservé du protocole")
                                 .arg(QString::fromLatin1(command), escapedText(field)));
                return false;
            }
        }
    }
    return true;
}

QByteArray VR7SentenceBuilder::getRequestOperationnalConfigCommand() const
{
    return buildNMEACommand(VR7Frames::REQUEST_CONF_COMMAND);
}

QByteArray VR7SentenceBuilder::getChangeLEDStateCommand(bool enable) const
{
    // Same ten positions as getChangeOperationnalConfigCommand, where the LED is third: three
    // separators before the value and seven after it leave the other nine fields empty. A change
    // to the layout there must be repeated here.
    return buildNMEACommand(VR7Frames::CHANGE_CONF_COMMAND + ",,," + (enable ? "1" : "0") + ",,,,,,,");
}

QByteArray VR7SentenceBuilder::getChangeOperationnalConfigCommand(QSharedPointer<VR7InternalConfiguration> configuration) const
{
    // Tested before the list is built, because filling it reads the configuration.
    if (!configuration)
        return QByteArray();
    // Position is all that identifies a value in the sentence, so this order is part of the
    // protocol and must not be rearranged.
    const QList<QByteArray> fields = {
        configuration->getSampleRate().toLatin1(),
        configuration->getADCGain().toLatin1(),
        configuration->isLEDEnable() ? QByteArrayLiteral("1") : QByteArrayLiteral("0"),
        configuration->getRS232BaudRate().toLatin1(),
        configuration->getNetwork().toLatin1(),
        configuration->getLocation().toLatin1(),
        configuration->getStation().toLatin1(),
        configuration->getADCEntry().toLatin1(),
        configuration->getBDFChannel().toLatin1(),
        configuration->getAutoname().toLatin1(),
    };
    // One bad value drops the whole sentence: leaving out just that field would move the later
    // ones to wrong positions.
    if (!acceptsFields(VR7Frames::CHANGE_CONF_COMMAND, fields, ControlReserved))
        return QByteArray();
    return buildNMEACommand(withFields(VR7Frames::CHANGE_CONF_COMMAND, fields));
}

QByteArray VR7SentenceBuilder::getWriteOperationnalConfigCommand() const
{
    return buildNMEACommand(VR7Frames::WRITE_CONF_COMMAND);
}

QByteArray VR7SentenceBuilder::getRequestStatCommand() const
{
    return buildNMEACommand(VR7Frames::REQUEST_STAT_COMMAND);
}

QByteArray VR7SentenceBuilder::getRequestADCEnvCommand() const
{
    return buildNMEACommand(VR7Frames::REQUEST_ADCENV_COMMAND);
}

QByteArray VR7SentenceBuilder::getRequestCardIdCommand() const
{
    return buildNMEACommand(VR7Frames::REQUEST_CARD_ID_COMMAND);
}

QByteArray VR7SentenceBuilder::getChangeCardIdCommand(const QByteArray& serialId) const
{
    // A serial such as "12,34" would arrive as two fields, so it is refused before being joined.
    if (!acceptsFields(VR7Frames::CHANGE_CARD_ID_COMMAND, {serialId}, ControlReserved))
        return QByteArray();
    return buildNMEACommand(withFields(VR7Frames::CHANGE_CARD_ID_COMMAND, {serialId}));
}

QByteArray VR7SentenceBuilder::getRequestFlashCommand() const
{
    return buildNMEACommand(VR7Frames::REQUEST_FLASH_COMMAND);
}

QByteArray VR7SentenceBuilder::getRequestPPSCommand() const
{
    return buildNMEACommand(VR7Frames::REQUEST_PPS_COMMAND);
}

// The values are written as given, with no range check: 1, 2 and 3 add ",1,2,3" to the command
// word.
QByteArray VR7SentenceBuilder::getStartSinusCalibrationCommand(int frequency, int amplitude, int repeat) const
{
    return buildNMEACommand(withFields(VR7Frames::START_SINUS_CALIB_COMMAND,
                                          {QByteArray::number(frequency), QByteArray::number(amplitude),
                                           QByteArray::number(repeat)}));
}

// Laid out like the sinus command, except that the first field is the order instead of the
// frequency.
QByteArray VR7SentenceBuilder::getStartMLSCalibrationCommand(int order, int amplitude, int repeat) const
{
    return buildNMEACommand(withFields(VR7Frames::START_MLS_CALIB_COMMAND,
                                          {QByteArray::number(order), QByteArray::number(amplitude),
                                           QByteArray::number(repeat)}));
}

QByteArray VR7SentenceBuilder::getStopCalibCommand() const
{
    return buildNMEACommand(VR7Frames::STOP_CALIB_COMMAND);
}

bool VR7SentenceBuilder::isStopCalibCommand(const QByteArray& sentence) const
{
    const QByteArray start = VR7Frames::NMEA_START_CMD + VR7Frames::STOP_CALIB_COMMAND;
    // Trimming removes the line end along with any surrounding blanks, so the comparison does not
    // depend on how the line was ended.
    const QByteArray line = sentence.trimmed();
    if (!line.startsWith(start))
        return false;
    // Whatever follows the body: nothing, a checksum, or extra text such as ",1", which matches
    // neither accepted form and gives false.
    const QByteArray checksum = line.mid(start.size());
    // The expected checksum is taken from a freshly built sentence: mid drops the body and chopped
    // drops the line end, which leaves the separator and two digits. Only the typed part needs
    // toUpper, as the built one is uppercase already.
    return checksum.isEmpty()
           || checksum.toUpper() == buildSEEDLinkCommand(VR7Frames::STOP_CALIB_COMMAND)
                                        .mid(VR7Frames::STOP_CALIB_COMMAND.size())
                                        .chopped(VR7Frames::CMD_END.size());
}

QByteArray VR7SentenceBuilder::getRequestPeriodicCalCommand() const
{
    return buildNMEACommand(VR7Frames::REQUEST_PERIODIC_CAL_COMMAND);
}

// Sends six fields in fixed order: periodicity, first execution, type, then three calibration
// parameters. Null parameters, an unsupported type or a reserved character give an empty result.
QByteArray VR7SentenceBuilder::getApplyPeriodicCalCommand(VR7PeriodicCalibrationParameters* parameters) const
{
    if (!parameters)
        return QByteArray();
    QList<QByteArray> fields;
    const int periodicity = parameters->periodicity();
    // A negative periodicity is sent as 0 and its date as 0 too. A periodicity of exactly 0 takes
    // the other branch and keeps its date.
    if (periodicity < 0) {
        fields << "0" << "0";
    } else {
        // The date goes out in whole seconds since the epoch: 1700000000999 ms becomes 1700000000.
        fields << QByteArray::number(periodicity)
               << QByteArray::number(parameters->firstExecutionDateTime().toMSecsSinceEpoch() / 1000);
    }
    const CalibrationOperationIdentifier type = parameters->calibrationType();
    if (type == SinusCalibrationIdentifier) {
        fields << "0";
    } else if (type == MLSCalibrationIdentifier) {
        fields << "1";
    } else {
        // The device knows only these two; a sentence without its type would shift the fields.
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Type d'étalonnage inconnu ou non supporté pour l'étalonnage périodique : %1").arg(static_cast<int>(type)));
        return QByteArray();
    }
    const QList<QByteArray> additional = parameters->additionalParameters();
    QList<QByteArray> calibrationParameters;
    // value gives an empty array past the end of the list, so there are three fields whatever its
    // length: a list of just "5" gives "5", "" and "". Entries after the third are not sent.
    for (int i = 0; i < 3; ++i)
        calibrationParameters << additional.value(i);
    // Only these three come from outside as text; the fields before them were formatted above.
    if (!acceptsFields(VR7Frames::APPLY_PERIODIC_CAL_COMMAND, calibrationParameters, ControlReserved))
        return QByteArray();
    return buildNMEACommand(withFields(VR7Frames::APPLY_PERIODIC_CAL_COMMAND, fields + calibrationParameters));
}

QByteArray VR7SentenceBuilder::getRequestWorkConfCommand() const
{
    return buildNMEACommand(VR7Frames::REQUEST_WORK_CONF_COMMAND);
}

QByteArray VR7SentenceBuilder::getWipeDataCommand() const
{
    return buildNMEACommand(VR7Frames::WIPE_COMMAND + ",DATA");
}

QByteArray VR7SentenceBuilder::getWipeAllCommand() const
{
    return buildNMEACommand(VR7Frames::WIPE_COMMAND + ",ALL");
}

QByteArray VR7SentenceBuilder::getRebootCommand() const
{
    return buildNMEACommand(VR7Frames::REBOOT_COMMAND);
}

QByteArray VR7SentenceBuilder::getRebootPPSCardCommand() const
{
    return buildNMEACommand(VR7Frames::REBOOT_COMMAND + ",PPS");
}

// The argument that selects this card in the sentence is CAL, not the name used by the method.
QByteArray VR7SentenceBuilder::getRebootK4RCardCommand() const
{
    return buildNMEACommand(VR7Frames::REBOOT_COMMAND + ",CAL");
}

QByteArray VR7SentenceBuilder::getStopCommand() const
{
    return buildNMEACommand(VR7Frames::STOP_COMMAND);
}

// The content must already be encoded as text: raw bytes could include a comma or a line feed and
// the block would be refused. The block number is written in decimal, so 65 gives "65" and not the
// letter "A".
QByteArray VR7SentenceBuilder::getUploadPageBlockCommand(unsigned char blockNumber, const QByteArray& blockContent) const
{
    if (!acceptsFields(VR7Frames::UPLOAD_PAGE_BLOCK_COMMAND, {blockContent}, ControlReserved))
        return QByteArray();
    return buildNMEACommand(
        withFields(VR7Frames::UPLOAD_PAGE_BLOCK_COMMAND, {QByteArray::number(blockNumber), blockContent}));
}

QByteArray VR7SentenceBuilder::getTransferPageCommand(unsigned int pageIdx) const
{
    return buildNMEACommand(withFields(VR7Frames::TRANSFER_PAGE_COMMAND, {QByteArray::number(pageIdx)}));
}

QByteArray VR7SentenceBuilder::getComputeFirmwareChecksumCommand() const
{
    return buildNMEACommand(VR7Frames::COMPUTE_FIRMWARE_CHECKSUM_COMMAND);
}

QByteArray VR7SentenceBuilder::getTransferFirmwareCommand() const
{
    return buildNMEACommand(VR7Frames::TRANSFER_FIRMWARE_COMMAND);
}

QByteArray VR7SentenceBuilder::getEnterSEEDLinkCommand() const
{
    return buildSEEDLinkCommand(VR7Frames::ENTER_SEEDLINK_COMMAND);
}

// The filter is a single word after the command, hence the stricter list that also refuses a
// space. An empty filter is accepted.
QByteArray VR7SentenceBuilder::getSelectChannelCommand(const QByteArray& channelFilter) const
{
    if (!acceptsFields(VR7Frames::SELECT_CHANNEL_COMMAND, {channelFilter}, SeedLinkReserved))
        return QByteArray();
    return buildSEEDLinkCommand(VR7Frames::SELECT_CHANNEL_COMMAND + VR7Frames::SEEDLINK_SEP + channelFilter);
}

QByteArray VR7SentenceBuilder::getStartAcquisitionCommand() const
{
    return buildSEEDLinkCommand(VR7Frames::START_REALTIME_ACQ_COMMAND);
}

// Uses another command word than the overload without dates. Commas part the numbers within each
// date-time, and the SeedLink separator parts the command, the start and the end.
QByteArray VR7SentenceBuilder::getStartAcquisitionCommand(QDateTime startDateTime, QDateTime endDateTime) const
{
    return buildSEEDLinkCommand(VR7Frames::START_DIFFERED_ACQ_COMMAND + VR7Frames::SEEDLINK_SEP
                                   + windowTime(startDateTime) + VR7Frames::SEEDLINK_SEP + windowTime(endDateTime));
}

QByteArray VR7SentenceBuilder::getRequestLOGCommand() const
{
    return buildSEEDLinkCommand(VR7Frames::REQUEST_LOG_COMMAND);
}

QByteArray VR7SentenceBuilder::getLeaveSEEDLinkCommand() const
{
    return buildSEEDLinkCommand(VR7Frames::LEAVE_SEEDLINK_COMMAND);
}
