/*
 * Holds the one definition of each text used to form or recognise VR7 sentences and SeedLink
 * commands. Answer headers are stored with their "$", command bodies without it, so the two groups
 * cannot be used in the same way. Including the header is required here: its extern declarations
 * give these constants external linkage, while a plain const at namespace scope would be local to
 * this file and other files would fail to link.
 */
#include "frames/VR7Frames.h"

namespace VR7Frames
{
// Every answer header begins with "$PVR7", the start that marks a control sentence inside the
// SeedLink stream; a header without it would not be found there.
const QByteArray CONF_RESPONSE = QByteArrayLiteral("$PVR7CONF");
const QByteArray STAT_RESPONSE = QByteArrayLiteral("$PVR7STAT");
const QByteArray ID_REPONSE = QByteArrayLiteral("$PVR7ID");
const QByteArray ADCENV_REPONSE = QByteArrayLiteral("$PVR7ADCENV");
const QByteArray ERROR_REPONSE = QByteArrayLiteral("$PVR7ERROR");
const QByteArray OK_REPONSE = QByteArrayLiteral("$PVR7OK");
const QByteArray FWCKSUM_REPONSE = QByteArrayLiteral("$PVR7FWCKSUM");
const QByteArray FLASH_RESPONSE = QByteArrayLiteral("$PVR7FLASH");
const QByteArray PPS_RESPONSE = QByteArrayLiteral("$PVR7PPS");
const QByteArray PERCAL_RESPONSE = QByteArrayLiteral("$PVR7PERCAL");
const QByteArray GOPERCAL_RESPONSE = QByteArrayLiteral("$PVR7GOPERCAL");
const QByteArray NMEA_SEP = QByteArrayLiteral(",");
const QByteArray NMEA_START_CMD = QByteArrayLiteral("$");
const QByteArray CHECKSUM_SEP = QByteArrayLiteral("*");
// The word sent is QRUN; QCONF belongs to REQUEST_WORK_CONF_COMMAND below. Check the text and not
// just the constant's name before exchanging the two.
const QByteArray REQUEST_CONF_COMMAND = QByteArrayLiteral("PVR7QRUN");
const QByteArray CHANGE_CONF_COMMAND = QByteArrayLiteral("PVR7SCONF");
const QByteArray WRITE_CONF_COMMAND = QByteArrayLiteral("PVR7WCONF");
const QByteArray REQUEST_WORK_CONF_COMMAND = QByteArrayLiteral("PVR7QCONF");
const QByteArray REQUEST_STAT_COMMAND = QByteArrayLiteral("PVR7QSTAT");
const QByteArray REQUEST_ADCENV_COMMAND = QByteArrayLiteral("PVR7QADCENV");
const QByteArray REQUEST_CARD_ID_COMMAND = QByteArrayLiteral("PVR7QID");
const QByteArray CHANGE_CARD_ID_COMMAND = QByteArrayLiteral("PVR7WSERIAL");
const QByteArray REQUEST_FLASH_COMMAND = QByteArrayLiteral("PVR7QFLASH");
const QByteArray REQUEST_PPS_COMMAND = QByteArrayLiteral("PVR7QPPS");
const QByteArray START_SINUS_CALIB_COMMAND = QByteArrayLiteral("PVR7CALSINSTART");
const QByteArray START_MLS_CALIB_COMMAND = QByteArrayLiteral("PVR7CALMLSSTART");
const QByteArray STOP_CALIB_COMMAND = QByteArrayLiteral("PVR7CALSTOP");
const QByteArray REQUEST_PERIODIC_CAL_COMMAND = QByteArrayLiteral("PVR7QPERCAL");
const QByteArray APPLY_PERIODIC_CAL_COMMAND = QByteArrayLiteral("PVR7WPERCAL");
const QByteArray REBOOT_COMMAND = QByteArrayLiteral("PVR7BOOT");
const QByteArray WIPE_COMMAND = QByteArrayLiteral("PVR7WIPE");
const QByteArray STOP_COMMAND = QByteArrayLiteral("PVR7STOP");
const QByteArray UPLOAD_PAGE_BLOCK_COMMAND = QByteArrayLiteral("PVR7WDFC");
const QByteArray TRANSFER_PAGE_COMMAND = QByteArrayLiteral("PVR7PDFC");
const QByteArray COMPUTE_FIRMWARE_CHECKSUM_COMMAND = QByteArrayLiteral("PVR7CKFW");
const QByteArray TRANSFER_FIRMWARE_COMMAND = QByteArrayLiteral("PVR7CFW");
// From here to BYE the commands are bare words without the PVR7 prefix.
const QByteArray ENTER_SEEDLINK_COMMAND = QByteArrayLiteral("HELLO");
const QByteArray SELECT_CHANNEL_COMMAND = QByteArrayLiteral("SELECT");
const QByteArray START_REALTIME_ACQ_COMMAND = QByteArrayLiteral("DATA");
const QByteArray START_DIFFERED_ACQ_COMMAND = QByteArrayLiteral("TIME");
const QByteArray REQUEST_LOG_COMMAND = QByteArrayLiteral("LOG");
const QByteArray LEAVE_SEEDLINK_COMMAND = QByteArrayLiteral("BYE");
// CR comes first, then LF: two bytes to count in a length that includes the line end.
const QByteArray CMD_END = QByteArrayLiteral("\r\n");
const QByteArray SEEDLINK_SEP = QByteArrayLiteral(" ");
}
