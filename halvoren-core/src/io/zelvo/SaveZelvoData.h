#ifndef HALVOREN_SAVEZELVODATA_H
#define HALVOREN_SAVEZELVODATA_H

#include "HalvorenCoreExport.h"
#include "io/FormatType.h"
#include "io/SaveData.h"

class SaveZelvoDataPrivate;

// Recording format ZELVO_SINGLE_FILE: one Zelvo signal file per channel and continuous run,
// in folders of UTC day and hour. A signal file is written in one piece, so each channel's
// packets wait in a temporary packet file until its run ends.
class HALVOREN_CORE_EXPORT SaveZelvoData : public SaveData
{
    Q_OBJECT
public:
    explicit SaveZelvoData(QObject* parent = nullptr);

    static bool formatMatch(const FormatType& format);

    bool needNewFile(DataPacket packet) override;

public Q_SLOTS:
    void onDataPacketToSave(DataPacket packet) override;
    void onStopRecording() override;

protected:
    SaveZelvoDataPrivate* d_func() const;

private:
    void writePacket(const DataPacket& packet);
};

#endif // HALVOREN_SAVEZELVODATA_H
