#ifndef HALVOREN_SAVEZELVOTREEDATA_H
#define HALVOREN_SAVEZELVOTREEDATA_H

#include "HalvorenCoreExport.h"
#include "io/zelvo/SaveZelvoData.h"

// Recording format ZELVO_TREE: as ZELVO_SINGLE_FILE, and a new file at every change of UTC
// hour, so that each hour folder holds only the files that start in that hour.
class HALVOREN_CORE_EXPORT SaveZelvoTreeData : public SaveZelvoData
{
    Q_OBJECT
public:
    explicit SaveZelvoTreeData(QObject* parent = nullptr);

    static bool formatMatch(const FormatType& format);

    bool needNewFile(DataPacket packet) override;
};

#endif // HALVOREN_SAVEZELVOTREEDATA_H
