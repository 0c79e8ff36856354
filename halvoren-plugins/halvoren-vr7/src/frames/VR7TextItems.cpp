#include "frames/VR7TextItems.h"

#include <cstring>

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isText(char c)
{
    return c >= ' ' && c <= '~';
}

} // namespace

VR7TextItems::Extent VR7TextItems::lineEndAt(const char* data, int size, int at, int& end)
{
    if (at == size)
        return Extent::Possible;
    if (data[at] == '\r') {
        if (at + 1 == size)
            return Extent::Possible;
        end = at + 1 + (data[at + 1] == '\n' ? 1 : 0);
        return Extent::Whole;
    }
    end = at + (data[at] == '\n' ? 1 : 0);
    return Extent::Whole;
}

VR7TextItems::Extent VR7TextItems::sentenceAt(const char* data, int size, int position, const QByteArray& opening,
                                              bool checksumRequired, int& end)
{
    const int compared = qMin(size - position, opening.size());
    if (std::memcmp(data + position, opening.constData(), static_cast<size_t>(compared)) != 0)
        return Extent::None;
    if (compared < opening.size())
        return Extent::Possible;
    const int limit = qMin(size, position + MaxLength);
    for (int i = position + opening.size(); i < limit; ++i) {
        const char c = data[i];
        if (c == '*') {
            if (i + 3 > size)
                return Extent::Possible;
            if (isHexDigit(data[i + 1]) && isHexDigit(data[i + 2]))
                return lineEndAt(data, size, i + 3, end);
            if (checksumRequired)
                return Extent::None;
            continue;
        }
        if (c == '\r' || c == '\n')
            return checksumRequired ? Extent::None : lineEndAt(data, size, i, end);
        // The sentence lost its end: whatever follows may be an item.
        if (c == '$' || !isText(c))
            return Extent::None;
    }
    return size - position < MaxLength ? Extent::Possible : Extent::None;
}

VR7TextItems::Extent VR7TextItems::lineAt(const char* data, int size, int position, int from,
                                          const ItemStartTest& otherItemAt, int& end)
{
    const int limit = position + MaxLength;
    for (int i = from; i < qMin(size, limit); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n')
            return lineEndAt(data, size, i, end);
        if (c == '$' || !isText(c)) {
            end = i;
            return Extent::Whole;
        }
        const Extent other = otherItemAt(i);
        if (other == Extent::Possible)
            return Extent::Possible;
        if (other == Extent::Whole) {
            end = i;
            return Extent::Whole;
        }
    }
    if (size < limit)
        return Extent::Possible;
    end = limit;
    return Extent::Whole;
}
