/*
 * Holds the root node's stations behind its d-pointer, in the order they were added.
 */
#ifndef HALVOREN_IMPORTZELVOMAINNODEPRIVATE_H
#define HALVOREN_IMPORTZELVOMAINNODEPRIVATE_H

#include "io/ImportFileNodePrivate.h"

#include <QList>
#include <QSharedPointer>

class ImportZelvoStationNode;

class ImportZelvoMainNodePrivate : public ImportFileNodePrivate
{
public:
    // Has no null entries, since addStation() drops them.
    QList<QSharedPointer<ImportZelvoStationNode> > m_mainNodes;
};

#endif // HALVOREN_IMPORTZELVOMAINNODEPRIVATE_H
