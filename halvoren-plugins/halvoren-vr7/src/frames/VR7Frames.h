/*
 * Shares one set of protocol texts, whose values stay in the source file that defines them.
 * Includers therefore cannot use them in constant expressions, and a changed text needs no
 * recompiling of its users. They are objects at namespace scope, so a static initialiser in
 * another source file must not rely on their being constructed already.
 */
#ifndef VR7FRAMES_H
#define VR7FRAMES_H

#include <QByteArray>

// Texts of the VR7 protocol: answer headers, separators, command bodies and SeedLink words.
namespace VR7Frames
{
// Compare these with a whole header field, "$" included: "$PVR7ID,5" splits into the header
// "$PVR7ID" and the field "5".
extern const QByteArray CONF_RESPONSE;
extern const QByteArray STAT_RESPONSE;
extern const QByteArray ID_REPONSE;
extern const QByteArray ADCENV_REPONSE;
extern const QByteArray ERROR_REPONSE;
extern const QByteArray OK_REPONSE;
extern const QByteArray FWCKSUM_REPONSE;
extern const QByteArray FLASH_RESPONSE;
extern const QByteArray PPS_RESPONSE;
extern const QByteArray PERCAL_RESPONSE;
extern const QByteArray GOPERCAL_RESPONSE;
extern const QByteArray NMEA_SEP;
extern const QByteArray NMEA_START_CMD;
extern const QByteArray CHECKSUM_SEP;
// Command bodies carry no "$", "*" or line end; these have constants of their own.
extern const QByteArray REQUEST_CONF_COMMAND;
extern const QByteArray CHANGE_CONF_COMMAND;
extern const QByteArray WRITE_CONF_COMMAND;
extern const QByteArray REQUEST_WORK_CONF_COMMAND;
extern const QByteArray REQUEST_STAT_COMMAND;
extern const QByteArray REQUEST_ADCENV_COMMAND;
extern const QByteArray REQUEST_CARD_ID_COMMAND;
extern const QByteArray CHANGE_CARD_ID_COMMAND;
extern const QByteArray REQUEST_FLASH_COMMAND;
extern const QByteArray REQUEST_PPS_COMMAND;
extern const QByteArray START_SINUS_CALIB_COMMAND;
extern const QByteArray START_MLS_CALIB_COMMAND;
extern const QByteArray STOP_CALIB_COMMAND;
extern const QByteArray REQUEST_PERIODIC_CAL_COMMAND;
extern const QByteArray APPLY_PERIODIC_CAL_COMMAND;
extern const QByteArray REBOOT_COMMAND;
extern const QByteArray WIPE_COMMAND;
extern const QByteArray STOP_COMMAND;
extern const QByteArray UPLOAD_PAGE_BLOCK_COMMAND;
extern const QByteArray TRANSFER_PAGE_COMMAND;
extern const QByteArray COMPUTE_FIRMWARE_CHECKSUM_COMMAND;
extern const QByteArray TRANSFER_FIRMWARE_COMMAND;
// Arguments of SeedLink words are set apart by SEEDLINK_SEP, a space, not by the comma of
// NMEA_SEP.
extern const QByteArray ENTER_SEEDLINK_COMMAND;
extern const QByteArray SELECT_CHANNEL_COMMAND;
extern const QByteArray START_REALTIME_ACQ_COMMAND;
extern const QByteArray START_DIFFERED_ACQ_COMMAND;
extern const QByteArray REQUEST_LOG_COMMAND;
extern const QByteArray LEAVE_SEEDLINK_COMMAND;
extern const QByteArray CMD_END;
extern const QByteArray SEEDLINK_SEP;
}

#endif // VR7FRAMES_H
