#ifndef HALVOREN_SAVEMSEEDSDSDATAPRIVATE_H
#define HALVOREN_SAVEMSEEDSDSDATAPRIVATE_H

#include "io/mseed/SaveMSeedDataPrivate.h"

class SaveMSeedSDSDataPrivate : public SaveMSeedDataPrivate
{
public:
    QString computeFileName(const DataPacket& packet) override;
    QString computeHealthStateFileName(const HealthStatePacket& packet) override;
    // An archive written before the day files lost their ".mseed" is appended under the SDS
    // name; the operator is told once, since a day then has two files.
    void noteNewFile(const QString& fileName) override;

    bool m_oldNamingTold = false;
};

#endif // HALVOREN_SAVEMSEEDSDSDATAPRIVATE_H
