#pragma once

// A decoder of the blocks of 32-bit Zelvo signal files written from the format's description
// alone, never from the library's codec, so that it can tell which samples a damaged file
// truly holds. A block holds its samples when its bytes are exactly what a writer makes of
// them: every code the one a writer chooses for its difference, the code bits past a short
// last group and the padding nibbles 0, and no byte left after the last sample. A block whose
// bytes end before its last sample (cut short) holds the samples decoded before its end; any
// other block holds none.

#include <QByteArray>
#include <QMap>
#include <QtEndian>

#include <cstdint>

namespace IndependentZelvoDecoder {

class Nibbles
{
public:
    explicit Nibbles(const QByteArray& bytes) : m_bytes(bytes) {}
    int position() const { return m_position; }
    bool has(int count) const { return m_position + count <= 2 * m_bytes.size(); }
    std::uint32_t take(int count)
    {
        std::uint32_t value = 0;
        for (int k = 0; k < count; ++k, ++m_position) {
            const auto byte = static_cast<unsigned char>(m_bytes.at(m_position / 2));
            value = (value << 4) | ((m_position % 2 == 0 ? byte >> 4 : byte) & 0xFu);
        }
        return value;
    }

private:
    const QByteArray& m_bytes;
    int m_position = 0;
};

// The code a writer chooses for a difference: 00, 01, 10 or 11.
inline int writerCode(std::int32_t d)
{
    if (d >= -8 && d <= 7)
        return 0;
    if (d >= -128 && d <= 127)
        return 1;
    if (d >= -32768 && d <= 32767)
        return 2;
    return 3;
}

// The samples a block of `expected` samples truly holds, from its first.
inline QVector<std::int32_t> heldSamples(const QByteArray& block, int expected)
{
    static const int ItemNibbles[4] = {1, 2, 4, 8};
    QVector<std::int32_t> values;
    Nibbles stream(block);
    if (!stream.has(8))
        return values;
    std::int32_t previous = static_cast<std::int32_t>(stream.take(8));
    values.append(previous);
    while (values.size() < expected) {
        if (!stream.has(8))
            return values;
        const std::uint32_t code = stream.take(8);
        const int inGroup = std::min(16, expected - values.size());
        for (int i = 0; i < inGroup; ++i) {
            const int kind = int(code >> (30 - 2 * i)) & 3;
            const int nibbles = ItemNibbles[kind];
            if (!stream.has(nibbles))
                return values;
            const std::uint32_t item = stream.take(nibbles);
            const int shift = 32 - 4 * nibbles;
            const std::uint32_t value = kind == 3 ? item
                                                  : std::uint32_t(previous)
                                                        + std::uint32_t(std::int32_t(item << shift) >> shift);
            const auto d = static_cast<std::int32_t>(value - std::uint32_t(previous));
            if (writerCode(d) != kind)
                return {};
            previous = static_cast<std::int32_t>(value);
            values.append(previous);
        }
        if (inGroup < 16 && (code & (0xFFFFFFFFu >> (2 * inGroup))) != 0)
            return {};
        if (stream.position() % 2 != 0) {
            if (!stream.has(1))
                return values;
            if (stream.take(1) != 0)
                return {};
        }
    }
    if (stream.position() != 2 * block.size())
        return {};
    return values;
}

// Every sample a little-endian 32-bit file truly holds, by its index in the file.
inline QMap<int, std::int32_t> heldSamples(const QByteArray& file, int sampleCount, int samplesPerBlock)
{
    QMap<int, std::int32_t> held;
    const int headerLength = qFromLittleEndian<qint16>(file.constData() + 6);
    const int blocks = (sampleCount + samplesPerBlock - 1) / samplesPerBlock;
    if (headerLength + 4 * (blocks + 1) > file.size())
        return held;
    const auto entry = [&](int k) { return qFromLittleEndian<qint32>(file.constData() + headerLength + 4 * k); };
    for (int k = 0; k < blocks; ++k) {
        const int begin = std::min(entry(k), int(file.size()));
        const int end = std::min(entry(k + 1), int(file.size()));
        const int expected = std::min(samplesPerBlock, sampleCount - k * samplesPerBlock);
        const QVector<std::int32_t> values = heldSamples(file.mid(begin, std::max(end - begin, 0)), expected);
        for (int i = 0; i < values.size(); ++i)
            held.insert(k * samplesPerBlock + i, values[i]);
    }
    return held;
}

} // namespace IndependentZelvoDecoder
