#ifndef HALVOREN_IMPORTMSEEDDATAPRIVATE_H
#define HALVOREN_IMPORTMSEEDDATAPRIVATE_H

#include "HalvorenPluginTypes.h"
#include "ILogger.h"
#include "IDataSourceNode.h"

#include <QFileInfo>
#include <QSharedPointer>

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
    // Logs, naming the file, a read that ended on a bad record or left bytes unread.
    void reportDamage(const QString& path, int result, qint64 unreadBytes);

    QFileInfo m_fileInfo;
    HalvorenLogger m_logger;
    QString m_completeName;
    NodeIdentifier m_nodeId = UnknownNodeIdentifier;
    QSharedPointer<ImportFileNode> m_fileNodeRoot;
    QList<QSharedPointer<IDataSourceNode> > m_acquirablesNodes;
    QString m_unit = QStringLiteral("USI");
    double m_sensitivity = 1.0;
    QString m_iniFileName;
};

#endif // HALVOREN_IMPORTMSEEDDATAPRIVATE_H
