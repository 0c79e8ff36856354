/*
 * Holds a station node's channels behind its d-pointer, sorted by name, one channel to a name.
 */
#ifndef HALVOREN_IMPORTZELVOSTATIONNODEPRIVATE_H
#define HALVOREN_IMPORTZELVOSTATIONNODEPRIVATE_H

#include "io/ImportFileNodePrivate.h"

#include <QMap>
#include <QSharedPointer>

class ImportZelvoChannelNode;

class ImportZelvoStationNodePrivate : public ImportFileNodePrivate
{
public:
    // addChannel() stores no null, so a null lookup result means the name is absent.
    QMap<QString, QSharedPointer<ImportZelvoChannelNode> > m_stationChannelNameToChannelNode;
};

#endif // HALVOREN_IMPORTZELVOSTATIONNODEPRIVATE_H
