#ifndef HALVOREN_SAVEMSEEDDATA_H
#define HALVOREN_SAVEMSEEDDATA_H

#include "HalvorenCoreExport.h"
#include "io/FormatType.h"
#include "io/SaveData.h"

class SaveMSeedDataPrivate;

// Recording format MSEED_SINGLE_FILE: one miniSEED file per channel for the whole recording,
// named after the UTC time of the channel's first packet, in the record folder.
class HALVOREN_CORE_EXPORT SaveMSeedData : public SaveData
{
    Q_OBJECT
public:
    explicit SaveMSeedData(QObject* parent = nullptr);

    static bool formatMatch(const FormatType& format);

    bool needNewFile(DataPacket packet) override;

public Q_SLOTS:
    void onDataPacketToSave(DataPacket packet) override;
    void onStopRecording() override;

protected:
    SaveMSeedData(QObject* parent, SaveMSeedDataPrivate& dd);

    SaveMSeedDataPrivate* d_func() const;
};

#endif // HALVOREN_SAVEMSEEDDATA_H
