#ifndef HALVOREN_IMPORTMSEEDLOCALISATIONNODEPRIVATE_H
#define HALVOREN_IMPORTMSEEDLOCALISATIONNODEPRIVATE_H

#include "io/ImportFileNodePrivate.h"

#include <QList>
#include <QSharedPointer>

class ImportMSeedChannelNode;

class ImportMSeedLocalisationNodePrivate : public ImportFileNodePrivate
{
public:
    // The children, in the order of their first record in the file.
    QList<QSharedPointer<ImportMSeedChannelNode> > m_localisationNodes;
};

#endif // HALVOREN_IMPORTMSEEDLOCALISATIONNODEPRIVATE_H
