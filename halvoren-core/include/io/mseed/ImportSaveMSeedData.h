#ifndef HALVOREN_IMPORTSAVEMSEEDDATA_H
#define HALVOREN_IMPORTSAVEMSEEDDATA_H

#include "HalvorenCoreExport.h"
#include "io/mseed/ImportMSeedData.h"

class ImportSaveMSeedDataPrivate;

// Reads the miniSEED file of one saved validation: its node tree comes from the folder
// names (year, month, day, station, channel), every record becomes samples of the one node
// it loads for, and unit and sensitivity come from the "validation.ini" beside the file.
class HALVOREN_CORE_EXPORT ImportSaveMSeedData : public ImportMSeedData
{
    Q_OBJECT
public:
    explicit ImportSaveMSeedData(QObject* parent = nullptr);

    void initialize(const QFileInfo& fileInfo) override;
    // Every record of the file gives samples of the one node loaded.
    NodeIdentifier nodeOfRecord(MSRecord* record) override;

    // Unit and sensitivity from the key lines of the "validation.ini" beside the file; after
    // initialize() and before read().
    void computeUnitAndSentivity();

    QString unit() const;
    double sensitivity() const;

public Q_SLOTS:
    void readInfo() override;

private:
    ImportSaveMSeedDataPrivate* d_func() const;
};

#endif // HALVOREN_IMPORTSAVEMSEEDDATA_H
