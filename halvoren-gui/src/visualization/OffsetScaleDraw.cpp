/*
 * Shifts tick labels by an offset, dropping the cached labels whenever it is set.
 */
#include "visualization/OffsetScaleDraw.h"

void OffsetScaleDraw::setOffset(const double& offset)
{
    m_offset = offset;
    invalidateCache();
}

QwtText OffsetScaleDraw::label(double value) const
{
    return OperatorScaleDraw::label(value - m_offset);
}
