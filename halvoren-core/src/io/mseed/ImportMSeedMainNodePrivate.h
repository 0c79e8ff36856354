#ifndef HALVOREN_IMPORTMSEEDMAINNODEPRIVATE_H
#define HALVOREN_IMPORTMSEEDMAINNODEPRIVATE_H

#include "io/ImportFileNodePrivate.h"

#include <QList>
#include <QSharedPointer>

class ImportMSeedNetworkNode;

class ImportMSeedMainNodePrivate : public ImportFileNodePrivate
{
public:
    // The children, in the order of their first record in the file.
    QList<QSharedPointer<ImportMSeedNetworkNode> > m_mainNodes;
};

#endif // HALVOREN_IMPORTMSEEDMAINNODEPRIVATE_H
