#ifndef NODESEEDCODEPROPERTIES_H
#define NODESEEDCODEPROPERTIES_H

#include "IDataSourceNode.h"

// Properties a node answers through getProperty() when it stands for a SEED station and
// location at once: the codes its records carry, each apart. Other nodes answer an invalid
// value.
namespace NodeSeedCodeProperties
{
constexpr IDataSourceNode::DataSourceNodeProperty StationCode = static_cast<IDataSourceNode::DataSourceNodeProperty>(1);
constexpr IDataSourceNode::DataSourceNodeProperty LocationCode = static_cast<IDataSourceNode::DataSourceNodeProperty>(2);
}

#endif // NODESEEDCODEPROPERTIES_H
