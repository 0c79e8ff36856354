/*
 * Passes the parent on to QObject and does nothing else.
 */
#include "MetadataOnlyPlugin.h"

MetadataOnlyPlugin::MetadataOnlyPlugin(QObject* parent)
    : QObject(parent)
{
}
