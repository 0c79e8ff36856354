#pragma once

#include "HalvorenCoreExport.h"

namespace Halvoren::Core::SignalFile {

// A temporary byte buffer of a fixed size, released on destruction. Its bytes are not
// initialised.
class HALVOREN_CORE_EXPORT CScratch
{
public:
    CScratch() = default;
    explicit CScratch(int size);
    ~CScratch();

    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;

    // Allocates size bytes in place of the current buffer; false when the allocation fails.
    bool Init(int size);
    void End();

    char* Buf() const { return m_buffer; }
    operator char*() const { return m_buffer; }
    int Size() const { return m_size; }

private:
    int m_size = 0;
    char* m_buffer = nullptr;
};

} // namespace Halvoren::Core::SignalFile
