#ifndef HALVOREN_SAVEMSEEDDATAPRIVATE_H
#define HALVOREN_SAVEMSEEDDATAPRIVATE_H

#include "io/SaveDataPrivate.h"

#include <QSharedPointer>

class WriterMSeed;

class SaveMSeedDataPrivate : public SaveDataPrivate
{
public:
    // The stream codes of the records of a node, as the file names show them too.
    struct StreamCodes
    {
        QString network;
        QString station;
        QString location;
        QString channel;
    };

    QString computeFileName(const DataPacket& packet) override;
    QString computeHealthStateFileName(const HealthStatePacket& packet) override;
    // Told of each data file a node starts; the single-file format has nothing to say.
    virtual void noteNewFile(const QString& fileName);

    static StreamCodes streamCodes(const NodeInfo& info);

    // The open output of each node that has written.
    QMap<unsigned int, QSharedPointer<WriterMSeed> > m_nodeIdsToWriter;
};

#endif // HALVOREN_SAVEMSEEDDATAPRIVATE_H
