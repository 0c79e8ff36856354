#ifndef HALVOREN_CONTINUOUSDATAPACKETITERATOR_H
#define HALVOREN_CONTINUOUSDATAPACKETITERATOR_H

#include "HalvorenCoreExport.h"
#include "data/Data.h"

#include <QList>
#include <QPointF>

class ContinuousDataPacket;

// Walks the samples of one chain across its blocks. The block under the iterator gives
// the sampling frequency and sensitivity of the current sample.
class HALVOREN_CORE_EXPORT ContinuousDataPacketIterator
{
public:
    ContinuousDataPacketIterator(const ContinuousDataPacket& packet, int dataIndex,
                                 QList<Data>::const_iterator dataIt);

    ContinuousDataPacketIterator& operator++();
    bool operator!=(const ContinuousDataPacketIterator& other) const;

    QPointF point() const { return m_dataIt->point(m_dataIndex); }
    double value() const { return m_dataIt->value(m_dataIndex); }
    QList<Data>::const_iterator dataBlocIt() const { return m_dataIt; }

private:
    const ContinuousDataPacket& m_continousDataPacket;
    int m_dataIndex;
    QList<Data>::const_iterator m_dataIt;
};

#endif // HALVOREN_CONTINUOUSDATAPACKETITERATOR_H
