#ifndef VR7_STATIONLOC_H
#define VR7_STATIONLOC_H

#include "nodes/VR7Node.h"

// A station and location pair, "station_location"; health states attach here.
class StationLoc : public VR7Node
{
public:
    explicit StationLoc(const QString& name);
    ~StationLoc() override;

    QSharedPointer<VR7Node> addNode(const QString& name) override;
    // Station and location codes apart, as the records carry them.
    QVariant getProperty(DataSourceNodeProperty property) const override;
};

#endif // VR7_STATIONLOC_H
