#ifndef HALVOREN_IMPORTSAVEMSEEDDATA_H
#define HALVOREN_IMPORTSAVEMSEEDDATA_H

#include "io/ImportData.h"

#include <QScopedPointer>

class ImportSaveMSeedDataPrivate;

// Reads the miniSEED file of one saved validation: its node tree comes from the folder
// names (year, month, day, station, channel), every record becomes samples of the one node
// it loads for, and unit and sensitivity come from the "validation.ini" beside the file.
class ImportSaveMSeedData : public ImportData
{
    Q_OBJECT
public:
    explicit ImportSaveMSeedData(QObject* parent = nullptr);
    ~ImportSaveMSeedData() override;

    // True when the file exists and the miniSEED library reads a first record from it.
    static bool fileMatch(const QString& path);

    void initialize(const QFileInfo& fileInfo) override;
    void setCompleteName(QString completeName) override;
    void setNodeIdentifier(unsigned int nodeId) override;
    DataSourceNode getNode() override;
    // Always empty: the channel is chosen through the browser's tree.
    QList<QSharedPointer<IDataSourceNode> > getAcquirableNodes() override;

    // Unit and sensitivity from the key lines of the "validation.ini" beside the file; after
    // initialize() and before read().
    void computeUnitAndSentivity();

    QString unit() const;
    double sensitivity() const;

public Q_SLOTS:
    void readInfo() override;
    void read() override;

private:
    QScopedPointer<ImportSaveMSeedDataPrivate> d;
};

#endif // HALVOREN_IMPORTSAVEMSEEDDATA_H
