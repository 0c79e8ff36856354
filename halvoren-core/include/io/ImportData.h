#ifndef HALVOREN_IMPORTDATA_H
#define HALVOREN_IMPORTDATA_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"

#include <QFileInfo>
#include <QObject>

// A file reader. It is created without parent, initialised in the controller's thread, then
// moved to a thread of its own where it runs exactly one of its two slots; both slots end with
// fileAtEnd() on every path, since that signal ends the thread.
class HALVOREN_CORE_EXPORT ImportData : public QObject
{
    Q_OBJECT
public:
    explicit ImportData(QObject* parent = nullptr) : QObject(parent) {}
    ~ImportData() override = default;

    // Binds the reader to one file and sets up the root node of its tree.
    virtual void initialize(const QFileInfo& fileInfo) = 0;
    // The node whose samples read() produces: names from the file's root down, joined with "/".
    virtual void setCompleteName(QString completeName) = 0;
    virtual void setNodeIdentifier(unsigned int nodeId) = 0;
    virtual DataSourceNode getNode() = 0;
    virtual QList<QSharedPointer<IDataSourceNode> > getAcquirableNodes() = 0;
    // The nodes whose samples read() produces in one pass, each packet stamped with its node's
    // identifier. False when the reader reads one node per pass, the one named by
    // setCompleteName and setNodeIdentifier.
    virtual bool setNodesToRead(const AcquisitionNodes& nodes)
    {
        Q_UNUSED(nodes)
        return false;
    }

public Q_SLOTS:
    // Builds the tree below the root, then emits newNodeDetected() and fileAtEnd().
    virtual void readInfo() = 0;
    // Emits one dataProduced() per block of the selected nodes, then fileAtEnd().
    virtual void read() = 0;

Q_SIGNALS:
    void fileAtEnd();
    void newNodeDetected();
    void dataProduced(DataPacket packet);
};

#endif // HALVOREN_IMPORTDATA_H
