#ifndef HALVOREN_IMPORTMSEEDDATA_H
#define HALVOREN_IMPORTMSEEDDATA_H

#include "io/ImportData.h"

struct MSRecord_s;
typedef struct MSRecord_s MSRecord;

class ImportMSeedDataPrivate;

// Reader of miniSEED files: the tree of network, station, location and channel codes of the
// file's data records, and for one channel every record of it as one packet. Any record
// length and encoding the miniSEED library decodes is accepted.
class ImportMSeedData : public ImportData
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
    // Adds the record's network, station, location and channel to the tree where missing.
    virtual void updateMSeedMainNode(MSRecord* record);
    // Whether the record belongs to the node given by setCompleteName.
    virtual bool isMsrMatchNodeId(MSRecord* record);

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
