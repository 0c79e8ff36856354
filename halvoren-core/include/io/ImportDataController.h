#ifndef HALVOREN_IMPORTDATACONTROLLER_H
#define HALVOREN_IMPORTDATACONTROLLER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"

#include <QObject>
#include <QScopedPointer>

class IDataManager;
class ImportData;
class ImportDataControllerPrivate;
class ReaderFactory;

// Opens recorded data files as node trees and, when the operator selects their channels,
// reads the samples in reader threads and hands them to the data manager as packets. The
// channels selected in one go are read together, one pass per file; those that select
// themselves when a tree is announced take the samples the tree's own pass decoded.
class HALVOREN_CORE_EXPORT ImportDataController : public QObject
{
    Q_OBJECT
public:
    explicit ImportDataController(QObject* parent = nullptr);
    ~ImportDataController() override;

    void setDataManager(IDataManager* manager);
    // Opens one file and starts building its tree in a reader thread.
    void loadNodes(const QString& path);
    // The root node of every file whose tree is built, in opening order.
    QList<QSharedPointer<IDataSourceNode> > getImportDataNodes();
    // Loads the data of the newly selected imported nodes and forgets the deselected ones.
    void updateAcquisition();

Q_SIGNALS:
    void dataAvailable(DataPacket packet);

protected:
    // The readers that recognise files; subclasses may register further formats.
    ReaderFactory& readerFactory();

private:
    // Starts reading the newly selected nodes, file by file.
    void loadSelectedNodes();
    // Adds to the imported files the roots whose trees are built, as far as every file asked
    // for before them has joined or failed.
    void joinBuiltRoots();
    void loadFile(const QString& path, const AcquisitionNodes& nodes);
    // Runs the reader's slot in a thread of its own, which ends with the reader's fileAtEnd().
    void startReader(ImportData* reader, void (ImportData::*slot)());

    QScopedPointer<ImportDataControllerPrivate> d;
};

#endif // HALVOREN_IMPORTDATACONTROLLER_H
