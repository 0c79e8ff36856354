#ifndef HALVOREN_IMPORTZELVODATA_H
#define HALVOREN_IMPORTZELVODATA_H

#include "HalvorenCoreExport.h"
#include "io/ImportData.h"

#include <QScopedPointer>

class ImportZelvoDataPrivate;

// Reader of Zelvo signal files: a file holds one channel of one station, read whole as a
// single packet through the signal-file library.
class HALVOREN_CORE_EXPORT ImportZelvoData : public ImportData
{
    Q_OBJECT
public:
    explicit ImportZelvoData(QObject* parent = nullptr);
    ~ImportZelvoData() override;

    // True when the file starts with the format's magic, in any mix of cases.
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
    QScopedPointer<ImportZelvoDataPrivate> d;
};

#endif // HALVOREN_IMPORTZELVODATA_H
