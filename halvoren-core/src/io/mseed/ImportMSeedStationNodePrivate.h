#ifndef HALVOREN_IMPORTMSEEDSTATIONNODEPRIVATE_H
#define HALVOREN_IMPORTMSEEDSTATIONNODEPRIVATE_H

#include "io/ImportFileNodePrivate.h"

#include <QList>
#include <QSharedPointer>

class ImportMSeedLocalisationNode;

class ImportMSeedStationNodePrivate : public ImportFileNodePrivate
{
public:
    // The children, in the order of their first record in the file.
    QList<QSharedPointer<ImportMSeedLocalisationNode> > m_stationNodes;
};

#endif // HALVOREN_IMPORTMSEEDSTATIONNODEPRIVATE_H
