#ifndef HALVOREN_VALIDATIONMSEEDFILE_H
#define HALVOREN_VALIDATIONMSEEDFILE_H

#include "HalvorenPluginTypes.h"

#include <QFile>
#include <QString>

// The miniSEED file of a saved validation: each block appended as 64-bit float samples in
// 4096-byte big-endian records, flushed at once.
class ValidationMSeedFile
{
public:
    // Creates or empties the file.
    bool open(const QString& fileName);
    // Codes of the records written next (network, station, location, channel).
    void setCodes(const QString& network, const QString& station, const QString& location, const QString& channel);
    // The packet's values from its timestamp at its frequency; nothing for an empty packet.
    bool write(const DataPacket& packet);
    // False when something could not be written to the disk.
    bool close();
    QString errorString() const;

private:
    static void writeRecord(char* record, int length, void* handlerData);

    QFile m_file;
    QByteArray m_network;
    QByteArray m_station;
    QByteArray m_location;
    QByteArray m_channel;
    bool m_writeFailed = false;
};

#endif // HALVOREN_VALIDATIONMSEEDFILE_H
