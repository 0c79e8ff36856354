#ifndef HALVOREN_IMPORTMSEEDNETWORKNODEPRIVATE_H
#define HALVOREN_IMPORTMSEEDNETWORKNODEPRIVATE_H

#include "io/ImportFileNodePrivate.h"

#include <QList>
#include <QSharedPointer>

class ImportMSeedStationNode;

class ImportMSeedNetworkNodePrivate : public ImportFileNodePrivate
{
public:
    // The children, in the order of their first record in the file.
    QList<QSharedPointer<ImportMSeedStationNode> > m_networkNodes;
};

#endif // HALVOREN_IMPORTMSEEDNETWORKNODEPRIVATE_H
