/*
 * Steps through the samples of a chain one by one across its block boundaries, as a block iterator
 * paired with an index in that block.
 */
#include "data/ContinuousDataPacketIterator.h"

ContinuousDataPacketIterator::ContinuousDataPacketIterator(const ContinuousDataPacket& packet, int dataIndex,
                                                           QList<Data>::const_iterator dataIt)
    : m_continousDataPacket(packet)
    , m_dataIndex(dataIndex)
    , m_dataIt(dataIt)
{
}

ContinuousDataPacketIterator& ContinuousDataPacketIterator::operator++()
{
    // After a block's last sample comes index 0 of the next: in a block of 100 samples, 99 leads
    // to 0.
    if (++m_dataIndex >= m_dataIt->count()) {
        ++m_dataIt;
        m_dataIndex = 0;
    }
    return *this;
}

bool ContinuousDataPacketIterator::operator!=(const ContinuousDataPacketIterator& other) const
{
    return &m_continousDataPacket != &other.m_continousDataPacket || m_dataIt != other.m_dataIt
        || m_dataIndex != other.m_dataIndex;
}
