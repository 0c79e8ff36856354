#ifndef HALVOREN_IMPORTMSEEDDATA_H
#define HALVOREN_IMPORTMSEEDDATA_H

#include "HalvorenCoreExport.h"
#include "io/ImportData.h"

struct MSRecord_s;
typedef struct MSRecord_s MSRecord;

class ImportFileNode;
class ImportMSeedDataPrivate;

// Reader of miniSEED files: the tree of network, station, location and channel codes of the
// file's data records, and the samples of chosen channels, every record decoded once per pass.
// A channel's records that follow each other on its sample grid are joined into one packet.
// Any record length and encoding the miniSEED library decodes is accepted.
class HALVOREN_CORE_EXPORT ImportMSeedData : public ImportData
{
    Q_OBJECT
public:
    explicit ImportMSeedData(QObject* parent = nullptr);
    ~ImportMSeedData() override;

    // True when a first data record can be read from the file.
    static bool fileMatch(const QString& path);

    void initialize(const QFileInfo& fileInfo) override;
    void setCompleteName(QString completeName) override;
    void setNodeIdentifier(unsigned int nodeId) override;
    DataSourceNode getNode() override;
    QList<QSharedPointer<IDataSourceNode> > getAcquirableNodes() override;
    // Channel nodes of a tree this reader type built: their records are told by their codes.
    bool setNodesToRead(const AcquisitionNodes& nodes) override;
    // Adds the record's network, station, location and channel to the tree where missing;
    // returns the channel's node.
    virtual QSharedPointer<ImportFileNode> updateMSeedMainNode(MSRecord* record);
    // The node whose samples the record's channel gives, or UnknownNodeIdentifier; asked once
    // per channel and pass.
    virtual NodeIdentifier nodeOfRecord(MSRecord* record);

public Q_SLOTS:
    void readInfo() override;
    void read() override;

protected:
    ImportMSeedData(QObject* parent, ImportMSeedDataPrivate& dd);

    ImportMSeedDataPrivate* d_ptr;

private:
    Q_DISABLE_COPY(ImportMSeedData)
};

#endif // HALVOREN_IMPORTMSEEDDATA_H
