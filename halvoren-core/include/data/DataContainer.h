#ifndef HALVOREN_DATACONTAINER_H
#define HALVOREN_DATACONTAINER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "OverridingParameters.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>

class ContinuousDataPacket;
class DataContainerPrivate;
class IFilter;

// The time-ordered store of one node's samples: received blocks filed into gap-free
// chains, capped in size, optionally filtered for display, guarded by one read-write lock.
//
// Readers that use chain pointers or contents hold lockForRead() meanwhile; the list
// queries do not lock. tStart(), tEnd(), latestBlockStart(), latestBlockEnd(), leftOutStart(), count(),
// pointsCount(), unit() and defaultUnit() may be read from any thread without the lock. The cursor lookups
// lock for themselves.
class HALVOREN_CORE_EXPORT DataContainer : public QObject
{
    Q_OBJECT
public:
    explicit DataContainer(QObject* parent = nullptr);
    ~DataContainer() override;

    void setNodeIdentifier(NodeIdentifier nodeId);
    NodeIdentifier getNodeIdentifier() const;
    void setPrecision(const double& precision);
    double getPrecision() const;

    // -1 when empty.
    double tStart() const;
    double tEnd() const;
    // The first and last samples of the block added last: where a live node's newest samples
    // lie, before tEnd() once the source's clock was set back. -1 when empty.
    double latestBlockStart() const;
    double latestBlockEnd() const;
    // Time of the earliest sample dropped to keep the node within its point limit: the samples
    // from it until tStart() are left out. -1 while nothing was dropped.
    double leftOutStart() const;
    // The span kept and the span left out, in words; empty while nothing was dropped.
    QString leftOutDescription() const;
    // Number of chains, and of samples over all chains.
    int count() const;
    int pointsCount() const;
    // Every chain in start order; they stay owned by the container.
    QList<ContinuousDataPacket*> packets() const;

    void setMaxNumberOfDrawablePointerReached(bool reached);
    bool isMaxNumberOfDrawablePointsReached() const;

    // One batch of this node's packets; the refused ones are removed from the list.
    void addPackets(QList<DataPacket>& packets);
    void addPacket(DataPacket packet);

    // The caller holds the container for writing around these six.
    void setOverriddenSensitivity(double sensitivity);
    void resetSensitivity();
    void setOverriddenUnit(QString unit);
    void resetUnit();
    // Takes ownership; null removes the filter.
    void setFilter(IFilter* filter);
    void removeFilter();
    // The samples are served through a display filter; the caller holds the lock.
    bool isFiltered() const;

    QString unit() const;
    QString defaultUnit() const;
    // The unit and sensitivity the container shows its samples in instead of its packets'
    // own, as last set; the caller holds the container for reading.
    OverridingParameters overridingParameters() const;

    void lockForRead();
    void lockForWrite();
    void unlock();

    // Holds the container's lock for a scope and releases it on every path out of it, for
    // readers and writers whose locked span allocates or returns early.
    class ReadLocker
    {
    public:
        explicit ReadLocker(DataContainer& container)
            : m_container(container)
        {
            m_container.lockForRead();
        }
        ~ReadLocker() { m_container.unlock(); }

    private:
        Q_DISABLE_COPY(ReadLocker)
        DataContainer& m_container;
    };

    class WriteLocker
    {
    public:
        explicit WriteLocker(DataContainer& container)
            : m_container(container)
        {
            m_container.lockForWrite();
        }
        ~WriteLocker() { m_container.unlock(); }

    private:
        Q_DISABLE_COPY(WriteLocker)
        DataContainer& m_container;
    };

    void clear();
    void dump() const;

    // Continuation lookups of the filing; the caller holds the lock.
    QList<ContinuousDataPacket*> packetForEndRange(const double& t) const;
    QList<ContinuousDataPacket*> packetForStartRange(const double& t1, const double& t2) const;

    // Time queries; the caller holds the lock while it uses the chains.
    QList<ContinuousDataPacket*> packetsForRange(const double& t1, const double& t2) const;
    QList<ContinuousDataPacket*> packetsForTime(const double& t) const;
    QList<ContinuousDataPacket*> packetsForPoint(const QPointF& point) const;
    QList<ContinuousDataPacket*> packetsLeftForTime(const double& t) const;
    QList<ContinuousDataPacket*> packetsRightForTime(const double& t) const;

    // Cursor lookups; they lock for reading themselves. getClosestPoint gives the null
    // point for an empty container, the other two give the point itself when there is
    // no stored point beyond it.
    QPointF getClosestPoint(const QPointF& point) const;
    QPointF getNextPoint(const QPointF& point) const;
    QPointF getPreviousPoint(const QPointF& point) const;

Q_SIGNALS:
    // Once per run of the container, when it first drops data to stay within its cap.
    void maxNumberOfDrawablePointsReached(int nodeId);

private:
    Q_DISABLE_COPY(DataContainer)
    // Files the samples of a packet as one block.
    void fileSamples(const DataPacket& packet);

    QScopedPointer<DataContainerPrivate> d;
};

typedef QSharedPointer<DataContainer> PDataContainer;

#endif // HALVOREN_DATACONTAINER_H
