#pragma once

#include "HalvorenCoreExport.h"

namespace Halvoren::Core::SignalFile {

class CString;

// A view of a range of a CString. Assigning to it replaces that range in the string.
class HALVOREN_CORE_EXPORT CSubString
{
public:
    CSubString(CString* string, int start, int length);

    const char* Buf() const;
    int Len() const { return m_length; }
    int Start() const { return m_start; }

    // Compares at most the range's length.
    int Cmp(const char* text) const;
    bool operator==(const char* text) const { return Cmp(text) == 0; }
    bool operator!=(const char* text) const { return Cmp(text) != 0; }
    bool operator<(const char* text) const { return Cmp(text) < 0; }
    bool operator>(const char* text) const { return Cmp(text) > 0; }
    bool operator<=(const char* text) const { return Cmp(text) <= 0; }
    bool operator>=(const char* text) const { return Cmp(text) >= 0; }

    CSubString& operator=(const char* text);
    CSubString& operator=(const CString& text);
    CSubString& operator=(const CSubString& other);

    void Replace(const char* text, int n);

private:
    CString* m_string;
    int m_start;
    int m_length;
};

} // namespace Halvoren::Core::SignalFile
