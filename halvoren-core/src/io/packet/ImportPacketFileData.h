#ifndef HALVOREN_IMPORTPACKETFILEDATA_H
#define HALVOREN_IMPORTPACKETFILEDATA_H

#include "HalvorenCoreExport.h"
#include "io/ImportData.h"

#include <QScopedPointer>

class ImportPacketFileDataPrivate;

// Reader of the temporary packet files of the Zelvo recorders, so that samples a failed
// conversion left in one can still be seen. A file holds one channel, named from the file
// itself: its station's abbreviation and the node identifier of its records. A last record
// cut short is dropped with a warning.
class HALVOREN_CORE_EXPORT ImportPacketFileData : public ImportData
{
    Q_OBJECT
public:
    explicit ImportPacketFileData(QObject* parent = nullptr);
    ~ImportPacketFileData() override;

    // True for a file named as the recorders name their temporary files whose first record is
    // whole and plausible.
    static bool fileMatch(const QString& path);

    void initialize(const QFileInfo& fileInfo) override;
    void setCompleteName(QString completeName) override;
    void setNodeIdentifier(unsigned int nodeId) override;
    DataSourceNode getNode() override;
    QList<QSharedPointer<IDataSourceNode> > getAcquirableNodes() override;

public Q_SLOTS:
    void readInfo() override;
    void read() override;

private:
    QScopedPointer<ImportPacketFileDataPrivate> d;
};

#endif // HALVOREN_IMPORTPACKETFILEDATA_H
