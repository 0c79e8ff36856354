/*
 * Owns one heap block from MemAlloc. Init frees the old block before anything else, so a failed
 * Init leaves an empty buffer of size 0.
 */
#include "CScratch.h"

#include "MemoryHelpers.h"

namespace Halvoren::Core::SignalFile {

CScratch::CScratch(int size)
{
    Init(size);
}

CScratch::~CScratch()
{
    End();
}

bool CScratch::Init(int size)
{
    End();
    if (size < 0)
        return false;
    m_buffer = MemAlloc(size);
    m_size = m_buffer ? size : 0;
    return m_buffer != nullptr;
}

void CScratch::End()
{
    MemFree(m_buffer);
    m_buffer = nullptr;
    m_size = 0;
}

} // namespace Halvoren::Core::SignalFile
