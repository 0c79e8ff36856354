#ifndef HALVOREN_SAVEMSEEDSDSDATA_H
#define HALVOREN_SAVEMSEEDSDSDATA_H

#include "HalvorenCoreExport.h"
#include "io/mseed/SaveMSeedData.h"

// Recording format MSEED_SDS: miniSEED files in an SDS archive under the record folder,
// one file per channel and UTC day.
class HALVOREN_CORE_EXPORT SaveMSeedSDSData : public SaveMSeedData
{
    Q_OBJECT
public:
    explicit SaveMSeedSDSData(QObject* parent = nullptr);

    static bool formatMatch(const FormatType& format);

    bool needNewFile(DataPacket packet) override;
};

#endif // HALVOREN_SAVEMSEEDSDSDATA_H
