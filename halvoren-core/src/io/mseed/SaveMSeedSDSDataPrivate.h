#ifndef HALVOREN_SAVEMSEEDSDSDATAPRIVATE_H
#define HALVOREN_SAVEMSEEDSDSDATAPRIVATE_H

#include "io/mseed/SaveMSeedDataPrivate.h"

class SaveMSeedSDSDataPrivate : public SaveMSeedDataPrivate
{
public:
    QString computeFileName(const DataPacket& packet) override;
    QString computeHealthStateFileName(const HealthStatePacket& packet) override;
};

#endif // HALVOREN_SAVEMSEEDSDSDATAPRIVATE_H
