/*
 * Turns a Header and samples into the bytes of a signal file, which save() and load() move to and
 * from disk. integerFile() and rawFile() first set the header's end with spanSamples(), on their
 * own copy, then put the samples after headerBytes(). Only the coding of integer blocks is left to
 * the library.
 */
#pragma once

// Builders of signal files byte by byte, independent of the library's writer, so that the
// reader can be tested on files of either byte order, older versions and damaged layouts.

#include "signalfile/CSignal.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cstring>

namespace SignalFileFixture {

using Halvoren::Core::SignalFile::CSignal;

struct Header
{
    QByteArray magic = "ELVO";
    bool bigEndian = false;
    int version = 102;
    short type = CSignal::Long;
    int samplesPerBlock = 256;
    float frequency = 100.0f;
    float sensitivity = 2.5f;
    QByteArray comment;
    int beginDay = 738000;
    int beginMs = 3600000;
    int endDay = 738000;
    int endMs = 3600000;
    QByteArray channel = "HHZ";
    QByteArray station = "STA01";
    QByteArray unit = "Pa";
    int headerLength = -1; // computed when negative
};

// Assumes a little-endian host and reverses the bytes for the other order: the int 102 becomes 66
// 00 00 00, or 00 00 00 66 when bigEndian. Name T explicitly, since it fixes the field's width.
template <typename T>
void append(QByteArray& bytes, T value, bool bigEndian)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    if (bigEndian)
        std::reverse(raw, raw + sizeof(T));
    bytes.append(raw, sizeof(T));
}

inline QByteArray headerBytes(const Header& h)
{
    QByteArray body;
    append<short>(body, h.type, h.bigEndian);
    append<int>(body, h.samplesPerBlock, h.bigEndian);
    append<float>(body, h.frequency, h.bigEndian);
    // Version 100 has neither sensitivity nor comment, 101 has the sensitivity alone, and other
    // versions have both.
    if (h.version != 100) {
        append<float>(body, h.sensitivity, h.bigEndian);
        if (h.version != 101)
            body.append(h.comment).append('\0');
    }
    append<int>(body, h.beginDay, h.bigEndian);
    append<int>(body, h.beginMs, h.bigEndian);
    append<int>(body, h.endDay, h.bigEndian);
    append<int>(body, h.endMs, h.bigEndian);
    body.append(h.channel).append('\0').append(h.station).append('\0').append(h.unit).append('\0');
    QByteArray bytes = h.magic;
    bytes.append(h.bigEndian ? "MM" : "II", 2);
    // The 12 counts magic (4), byte order (2), this length (2) and version (4). The default header
    // has a 44-byte body, so it stores 56. A length given by the caller is written as it is, even
    // if it does not fit the body.
    append<short>(bytes, static_cast<short>(h.headerLength >= 0 ? h.headerLength : 12 + body.size()), h.bigEndian);
    append<int>(bytes, h.version, h.bigEndian);
    return bytes + body;
}

// Sets the header's end so that it describes `count` samples, the way writers do.
inline void spanSamples(Header& h, int count)
{
    // The two orders of calculation can round differently before the cast drops the fraction. 256
    // samples at 100 Hz span 2560 ms.
    const double span = count <= 1000000 ? (count * 1000.0) / h.frequency : count / double(h.frequency) * 1000.0;
    const long long end = static_cast<long long>(h.beginMs) + static_cast<long long>(span);
    // Past midnight the day moves on: a begin at 86399000 ms plus 2560 ms ends the next day at
    // 1560 ms.
    h.endDay = h.beginDay + static_cast<int>(end / 86400000);
    h.endMs = static_cast<int>(end % 86400000);
}

// A complete integer file: header, offset table and blocks coded by the library's codec.
inline QByteArray integerFile(Header h, const QVector<int>& samples)
{
    spanSamples(h, samples.size());
    CSignal codec;
    Halvoren::Core::SignalFile::CTime begin;
    codec.Create(h.type, h.frequency, begin, samples.size());
    for (int i = 0; i < samples.size(); ++i)
        codec.SetSample(i, samples[i]);
    QByteArray bytes = headerBytes(h);
    // Rounds up: 300 samples in blocks of 256 make 2 blocks, the last of 44.
    const int blocks = (samples.size() + h.samplesPerBlock - 1) / h.samplesPerBlock;
    QByteArray data;
    // Offsets count from the start of the file, and one extra entry marks the end of the last
    // block. With a 56-byte header and 2 blocks the first is 56 + 4 * 3 = 68.
    QVector<int> offsets{bytes.size() + 4 * (blocks + 1)};
    char* source = codec.DataPtr();
    QByteArray block(static_cast<int>(codec.MaxBlocSize(h.samplesPerBlock)), '\0');
    for (int k = 0; k < blocks; ++k) {
        const int count = std::min(h.samplesPerBlock, samples.size() - k * h.samplesPerBlock);
        const int size = codec.CompressBloc(source, block.data(), count);
        data.append(block.constData(), size);
        offsets.append(offsets.last() + size);
    }
    for (const int offset : offsets)
        append<int>(bytes, offset, h.bigEndian);
    return bytes + data;
}

// Uncompressed samples straight after the header, with no offset table. T alone sets their width,
// so the caller must choose an h.type that matches it.
template <typename T>
QByteArray rawFile(Header h, const QVector<T>& samples)
{
    spanSamples(h, samples.size());
    QByteArray bytes = headerBytes(h);
    for (const T value : samples)
        append<T>(bytes, value, h.bigEndian);
    return bytes;
}

inline bool save(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray load(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies because a field may lie at an unaligned offset. The value is read in the host's byte
// order, and offset + sizeof(T) must not pass the end of bytes.
template <typename T>
T fieldAt(const QByteArray& bytes, int offset)
{
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    return value;
}

} // namespace SignalFileFixture
