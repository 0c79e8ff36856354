#ifndef VR7TEXTITEMS_H
#define VR7TEXTITEMS_H

#include <QByteArray>

#include <functional>

// The text items of the link (control sentences and the SeedLink greeting) framed by one
// rule: an item is whole once its own syntax ends it, a sentence at "*" and its two
// checksum digits, the greeting at its line's end; the device may send nothing more until
// the next command, so nothing behind is waited for. Its line end (CR LF, or what is left
// of it) goes with it as far as it came; what follows is the next item or line noise. A
// greeting that lost its line end ends before the first byte that cannot belong to its line
// (a "$", a byte that is no text, the start of another item), never past MaxLength bytes.
// So a damaged line end costs no item behind it, and the bytes are cut alike however the
// reads divide them: a decision waits only for the bytes it needs.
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

    // A control sentence: `opening` up to "*" and two hexadecimal digits, then what came of
    // its line end (end set past it). With checksumRequired a line end before the checksum,
    // or a "*" without two hexadecimal digits, makes it line noise; without, the line end
    // closes the sentence, checksum or not.
    static Extent sentenceAt(const char* data, int size, int position, const QByteArray& opening,
                             bool checksumRequired, int& end);
    // The text of a line from `from`, at most maxLength bytes, and its line end: end is set
    // past what belongs to the line so far. Whole once the line ended; Possible while it may
    // go on in bytes still to come (its text ran to the last byte, another item may start
    // there, or its CR came last and its LF may follow).
    static Extent lineAt(const char* data, int size, int from, int maxLength, const ItemStartTest& otherItemAt,
                         int& end);

private:
    // The item's text ends at `at`: what came of its line end goes with it.
    static int lineEndAt(const char* data, int size, int at);
};

#endif // VR7TEXTITEMS_H
