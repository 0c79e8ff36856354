#ifndef VR7FRAME_H
#define VR7FRAME_H

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

// What the receive buffer holds.
enum SerialBufferMode
{
    NMEA = 0,
    SEEDLINK = 1
};

// The kind of one decoded device message.
enum FRAMETYPE
{
    STAT_FRAME = 0,
    CONF_FRAME = 1,
    WCONF_FRAME = 2,
    FLASH_FRAME = 3,
    PPS_FRAME = 4,
    PERCAL_FRAME = 5,
    GOPERCAL_FRAME = 6,
    ID_FRAME = 7,
    ADCENV_FRAME = 8,
    FIRMWARE_CHECKSUM_FRAME = 9,
    SEEDLINK_FRAME = 10,
    SEEDLINK_CMD_END = 11,
    SEEDLINK_CMD_OK = 12,
    SEEDLINK_ENTER_OK = 13,
    OK_FRAME = 14,
    ERROR_FRAME = 15,
    BADID_FRAME = 16,
    UNKNOWN_FRAME = 17,
    // The device refused a SeedLink command ("ERROR").
    SEEDLINK_CMD_ERROR = 18
};

// The items of the SeedLink stream itself (packets and its text answers), beside the
// device's control sentences.
inline bool isSeedLinkItem(FRAMETYPE type)
{
    return type == SEEDLINK_FRAME || type == SEEDLINK_CMD_END || type == SEEDLINK_CMD_OK || type == SEEDLINK_ENTER_OK
           || type == SEEDLINK_CMD_ERROR;
}

// One decoded device message.
struct VR7Frame
{
    // -1 for a sentence read from the link; else ms since 1970-01-01 UTC.
    qint64 timestamp = -1;
    FRAMETYPE type = UNKNOWN_FRAME;
    // The sentence's fields after its header, checksum excluded.
    QList<QByteArray> fields;
    // A line of the device's periodic log: a report, not the answer to a command.
    bool periodicLog = false;
    // A data record of the stream: its channel code and the time just past its last sample
    // (ms since 1970-01-01 UTC). Empty and -1 for anything else.
    QString channel;
    double endMs = -1.0;
    // The SeedLink packet's number, for a record that was read; -1 for anything else.
    int packetNumber = -1;
};

Q_DECLARE_METATYPE(VR7Frame)

#endif // VR7FRAME_H
