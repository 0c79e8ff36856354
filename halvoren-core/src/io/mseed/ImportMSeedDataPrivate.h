#ifndef HALVOREN_IMPORTMSEEDDATAPRIVATE_H
#define HALVOREN_IMPORTMSEEDDATAPRIVATE_H

#include "HalvorenPluginTypes.h"
#include "ILogger.h"
#include "IDataSourceNode.h"

#include <QFileInfo>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

#include <libmseed.h>

class ImportFileNode;

class ImportMSeedDataPrivate
{
public:
    ImportMSeedDataPrivate();
    virtual ~ImportMSeedDataPrivate();

    // One packet of the record's decoded samples, stamped with the node identifier.
    virtual void fillDataPacket(MSRecord* record, DataPacket& packet);
    virtual void updateAcquirableNodes(QSharedPointer<IDataSourceNode> node);
    // Logs, naming the file, the bytes of a pass that gave no data record; bytes the library
    // skips on purpose (control headers, blank records) are no damage.
    void reportDamage(const QString& path, int result, qint64 damagedBytes, qint64 skippedBytes,
                      qint64 damageBeforeRecord);

    // A channel asked for by its node: the identifier stamped on its packets, and the network,
    // station, location and channel codes its records carry.
    struct ChannelToRead
    {
        NodeIdentifier nodeId;
        QStringList codes;
    };

    QFileInfo m_fileInfo;
    HalvorenLogger m_logger;
    QString m_completeName;
    NodeIdentifier m_nodeId = UnknownNodeIdentifier;
    QSharedPointer<ImportFileNode> m_fileNodeRoot;
    QList<QSharedPointer<IDataSourceNode> > m_acquirablesNodes;
    QString m_unit = QStringLiteral("USI");
    double m_sensitivity = 1.0;
    QString m_iniFileName;
    QVector<ChannelToRead> m_channelsToRead;
};

#endif // HALVOREN_IMPORTMSEEDDATAPRIVATE_H
