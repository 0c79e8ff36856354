/*
 * Measures text items in a receive buffer that may stop in the middle of one, without copying
 * bytes or keeping state between calls. sentenceAt and lineAt scan forward from a position and
 * leave the line end to lineEndAt. sentenceAt sets end only when it returns Whole, whereas lineAt
 * sets it on every return.
 */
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

// Both characters are optional but ordered: CR LF moves by two, a lone LF by one, and anything
// else leaves the position unchanged.
int VR7TextItems::lineEndAt(const char* data, int size, int at)
{
    if (at < size && data[at] == '\r')
        ++at;
    if (at < size && data[at] == '\n')
        ++at;
    return at;
}

VR7TextItems::Extent VR7TextItems::sentenceAt(const char* data, int size, int position, const QByteArray& opening,
                                              bool checksumRequired, int& end)
{
    // Compares only the bytes received, so position must not exceed size. With 3 bytes of a 5-byte
    // opening, a match is Possible.
    const int compared = qMin(size - position, opening.size());
    if (std::memcmp(data + position, opening.constData(), static_cast<size_t>(compared)) != 0)
        return Extent::None;
    if (compared < opening.size())
        return Extent::Possible;
    const int limit = qMin(size, position + MaxLength);
    for (int i = position + opening.size(); i < limit; ++i) {
        const char c = data[i];
        if (c == '*') {
            // Both digits must be present: with "*" at 10 and a size of 12, the second is still to
            // come.
            if (i + 3 > size)
                return Extent::Possible;
            if (isHexDigit(data[i + 1]) && isHexDigit(data[i + 2])) {
                end = lineEndAt(data, size, i + 3);
                return Extent::Whole;
            }
            if (checksumRequired)
                return Extent::None;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (checksumRequired)
                return Extent::None;
            end = lineEndAt(data, size, i);
            return Extent::Whole;
        }
        // The sentence lost its end: whatever follows may be an item.
        if (c == '$' || !isText(c))
            return Extent::None;
    }
    // No end was found: 150 bytes may still grow into a sentence, 200 may not.
    return size - position < MaxLength ? Extent::Possible : Extent::None;
}

VR7TextItems::Extent VR7TextItems::lineAt(const char* data, int size, int from, int maxLength,
                                          const ItemStartTest& otherItemAt, int& end)
{
    const int limit = from + qMax(0, maxLength);
    for (int i = from; i < qMin(size, limit); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            end = lineEndAt(data, size, i);
            // A CR that came last may still be followed by its LF.
            return data[end - 1] == '\r' && end == size ? Extent::Possible : Extent::Whole;
        }
        if (c == '$' || !isText(c)) {
            end = i;
            return Extent::Whole;
        }
        const Extent other = otherItemAt(i);
        if (other != Extent::None) {
            end = i;
            return other == Extent::Possible ? Extent::Possible : Extent::Whole;
        }
    }
    // Short of the limit, more text may follow; at the limit the line is cut there.
    if (size < limit) {
        end = size;
        return Extent::Possible;
    }
    end = limit;
    return Extent::Whole;
}
