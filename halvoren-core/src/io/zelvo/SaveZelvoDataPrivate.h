#ifndef HALVOREN_SAVEZELVODATAPRIVATE_H
#define HALVOREN_SAVEZELVODATAPRIVATE_H

#include "io/SaveDataPrivate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSharedPointer>

class IOPackets;

class SaveZelvoDataPrivate : public SaveDataPrivate
{
    Q_DECLARE_TR_FUNCTIONS(SaveZelvoData)

public:
    QString computeFileName(const DataPacket& packet) override;
    QString computeHealthStateFileName(const HealthStatePacket& packet) override;
    // Converts the temporary files of these nodes into signal files and forgets the nodes.
    void closeRecording(QList<unsigned int> nodeIds) override;

    void initTempFile(QSharedPointer<IOPackets> ioPackets, const DataPacket& packet);
    void processPacket(QSharedPointer<IOPackets> ioPackets, const DataPacket& packet);
    void closeIOPackets(const QList<QSharedPointer<IOPackets> >& ioPacketsList);
    // Writes the signal file and removes the temporary file; false when the temporary file is
    // kept because the signal file could not be written.
    bool convertTempFileToZelvo(QSharedPointer<IOPackets> ioPackets, const QString& station, const QString& channel);
    // A temporary file whose conversion failed stays on disk, claimed, and is tried again when
    // writing works again, at each file change, at most every minute otherwise, and at the stop.
    void keepForConversion(QSharedPointer<IOPackets> ioPackets, const NodeInfo& info);
    void retryConversions();
    // Temporary files an earlier recording left in the record folder are converted once.
    void convertLeftovers();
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

    struct PendingConversion
    {
        QSharedPointer<IOPackets> ioPackets;
        QString station;
        QString channel;
    };
    QList<PendingConversion> m_pendingConversions;
    QElapsedTimer m_sinceLastRetry;
    bool m_leftoversConverted = false;
};

#endif // HALVOREN_SAVEZELVODATAPRIVATE_H
