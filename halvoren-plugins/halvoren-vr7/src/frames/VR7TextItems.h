#ifndef VR7TEXTITEMS_H
#define VR7TEXTITEMS_H

#include <QByteArray>

#include <functional>

// The text items of the link (control sentences and the SeedLink greeting) framed by one
// line-end rule: an item ends at its CR LF, or at a lone CR or LF where the line lost the
// other; where it lost both, before the first byte that cannot belong to its line (a "$", a
// byte that is no text, the start of another item) and never past MaxLength bytes. So a
// damaged line end costs no item behind it, and the bytes are cut alike however the reads
// divide them: a decision waits for the bytes it needs.
class VR7TextItems
{
public:
    // What the bytes at a position start, as far as they have arrived.
    enum class Extent
    {
        None,     // nothing: the byte is line noise
        Possible, // the bytes so far fit; the ones still to come decide
        Whole     // an item whose extent is known
    };
    // Above the longest text item the device sends (a time-reference answer with its
    // sixteen fields stays well under it).
    static constexpr int MaxLength = 200;
    // Whether another item starts at a position.
    using ItemStartTest = std::function<Extent(int position)>;

    // A control sentence: `opening` up to "*" and two hexadecimal digits, then its line end
    // (end set past it). With checksumRequired a line end before the checksum, or a "*"
    // without two hexadecimal digits, makes it line noise; without, the line end closes the
    // sentence, checksum or not.
    static Extent sentenceAt(const char* data, int size, int position, const QByteArray& opening,
                             bool checksumRequired, int& end);
    // The line of an item whose opening ends at `from`, started at `position`.
    static Extent lineAt(const char* data, int size, int position, int from, const ItemStartTest& otherItemAt,
                         int& end);

private:
    // The item's text ends at `at`: its line end, when it has one, goes with it.
    static Extent lineEndAt(const char* data, int size, int at, int& end);
};

#endif // VR7TEXTITEMS_H
