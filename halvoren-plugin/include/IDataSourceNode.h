#ifndef IDATASOURCENODE_H
#define IDATASOURCENODE_H

#include "ICalibrationConfiguration.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class IDataSourceNode;

typedef QSharedPointer<IDataSourceNode> DataSourceNode;
typedef QMap<unsigned int, QSharedPointer<IDataSourceNode> > AcquisitionNodes;
typedef int NodeFeaturesFlags;

// One node of a source's channel tree. No virtual destructor: plug-ins create the
// shared pointer from the concrete type so that the right destructor runs.
class IDataSourceNode
{
public:
    enum NodeType
    {
        BASE = 0,
        CHANNEL = 1,
        LOCALISATION = 2,
        STATION = 3,
        NETWORK = 4
    };

    enum DataSourceNodeProperty
    {
        NodeTypeProperty = 0
    };

    enum NodeFeatures
    {
        REALTIME_ACQ = 1,
        DIFFERED_ACQ = 2,
        DATA = 4,
        HEALTHSTATE = 8,
        VALIDATION = 16
    };

    virtual QVariant getProperty(DataSourceNodeProperty property) const = 0;
    virtual QString getName() const = 0;
    virtual QList<DataSourceNode> getNodes() const = 0;
    virtual NodeFeaturesFlags getFeatures() const = 0;
    virtual DataSourceNode getParent() const = 0;
    virtual QList<CalibrationOperationIdentifier> getSupportedCalibrationOperations() const = 0;

protected:
    IDataSourceNode() = default;
    ~IDataSourceNode() = default;
};

namespace FlagsUtils
{
// A node has a feature when every bit of the feature is set.
inline bool testFlag(int flags, int feature)
{
    return (flags & feature) == feature;
}
}

Q_DECLARE_METATYPE(DataSourceNode)
Q_DECLARE_METATYPE(AcquisitionNodes)

#endif // IDATASOURCENODE_H
