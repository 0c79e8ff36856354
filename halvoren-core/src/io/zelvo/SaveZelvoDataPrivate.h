#ifndef HALVOREN_SAVEZELVODATAPRIVATE_H
#define HALVOREN_SAVEZELVODATAPRIVATE_H

#include "io/SaveDataPrivate.h"

#include <QSharedPointer>

class IOPackets;

class SaveZelvoDataPrivate : public SaveDataPrivate
{
public:
    QString computeFileName(const DataPacket& packet) override;
    QString computeHealthStateFileName(const HealthStatePacket& packet) override;
    // Converts the temporary files of these nodes into signal files and forgets the nodes.
    void closeRecording(QList<unsigned int> nodeIds) override;

    void initTempFile(QSharedPointer<IOPackets> ioPackets, const DataPacket& packet);
    void processPacket(QSharedPointer<IOPackets> ioPackets, const DataPacket& packet);
    void closeIOPackets(const QList<QSharedPointer<IOPackets> >& ioPacketsList);
    void convertTempFileToZelvo(QSharedPointer<IOPackets> ioPackets);
    PacketInfo getInfo(const DataPacket& packet) const;
    // The name itself when free, else the name with the next free counter after its last ".".
    QString incrementFileNameRecurse(const QString& fileName) const;
    // The counter rule, probing for the name followed by probeSuffix.
    QString nextFreeName(const QString& fileName, const QString& probeSuffix) const;
    QString getAbbr(const QString& station, const QString& channel);
    QString createAbbr(const QString& station);
    // Whether the packet continues the node's last packet within 0.4 sample period.
    bool isContinuous(const PacketInfo& last, const DataPacket& packet, double* low, double* high) const;

    QMap<unsigned int, QSharedPointer<IOPackets> > m_nodeIdsToIOPacket;
    QMap<unsigned int, PacketInfo> m_nodeIdsToLastPacketInfo;
    QMap<QString, int> m_abbrToNbOccurence;
    QMap<QString, QString> m_stationChannelToAbbr;
};

#endif // HALVOREN_SAVEZELVODATAPRIVATE_H
