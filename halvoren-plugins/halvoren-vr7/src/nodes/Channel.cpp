/*
 * Passes CHANNEL and DATA to VR7Node and defines no child level.
 */
#include "nodes/Channel.h"

Channel::Channel(const QString& name)
    : VR7Node(name, IDataSourceNode::CHANNEL, IDataSourceNode::DATA)
{
}

Channel::~Channel() = default;
