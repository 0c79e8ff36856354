#ifndef VR7MINISEEDRECORD_H
#define VR7MINISEEDRECORD_H

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <array>

struct MSRecord_s;

// One miniSEED record decoded by the miniSEED library. The library's record structure is
// kept between parses, so that decoding a stream does not allocate for every record.
class VR7MiniSeedRecord
{
    Q_DECLARE_TR_FUNCTIONS(VR7MiniSeedRecord)
public:
    VR7MiniSeedRecord();
    ~VR7MiniSeedRecord();

    // Parses and unpacks one record; `recordLength` 0 lets the library find the length in
    // the record. 0 on success, else the library's (negative) result code; a record whose
    // header places its samples outside the record gives MS_WRONGLENGTH, undecoded.
    int parse(const char* data, int size, int recordLength);
    // The operator's text for a result code of parse().
    static QString errorText(int code);

    // The length the record has, in bytes.
    int recordLength() const;
    QString network() const;
    QString station() const;
    QString location() const;
    QString channel() const;
    // The four codes as the header holds them, to tell sources apart cheaply.
    struct SourceKey
    {
        std::array<char, 44> codes{};
        bool operator==(const SourceKey& other) const { return codes == other.codes; }
    };
    SourceKey sourceKey() const;
    // The network, station, location and channel fields hold upper-case letters and
    // digits, left-justified and padded with spaces; only the location may be blank.
    bool hasSeedCodes() const;
    // Time of the first sample, µs since 1970-01-01 UTC.
    qint64 startTimeUs() const;
    // Time of the last sample, µs since 1970-01-01 UTC. These times count no leap second: a
    // record holding one spans, on them, a second less than its samples last.
    qint64 lastSampleTimeUs() const;
    // A positive leap second lies among the samples: the header says so, or dates the first
    // sample in it (second 60, which the library reads as the next minute's second 0).
    bool holdsLeapSecond() const;
    double sampleRate() const;
    int sequenceNumber() const;
    // The count the header announces, and the count the library decoded.
    qint64 headerSampleCount() const;
    qint64 decodedSampleCount() const;
    // 'i', 'f', 'd' or 'a'.
    char sampleType() const;
    // At least one sample of a type the library names was decoded.
    bool hasDecodedSamples() const;
    // Steim frames decode to the samples the header announces, the last one equal to the
    // reverse-integration constant of the first frame: frames that do not were damaged on
    // the way, whatever the record's check byte says. Records of other encodings carry no
    // such check and pass. Valid after any parse() that got past the header.
    enum class Integrity
    {
        Intact,
        SteimDecodingFailed,   // the frames could not be decoded into the announced samples
        SteimConstantMismatch  // decoded, but the last sample is not the constant
    };
    Integrity integrity() const;
    bool passesIntegrityCheck() const;
    // The decoded samples as doubles; text bytes as signed 8-bit numbers.
    QVector<double> values() const;
    // The decoded samples of a text record.
    QByteArray text() const;

private:
    Q_DISABLE_COPY(VR7MiniSeedRecord)
    // The data offset and the bytes the header's sample count needs in its encoding both
    // lie inside the first `size` bytes.
    bool payloadFitsRecord(int size) const;
    // Decodes the samples of the record whose header was just parsed; a library result.
    int unpackSamples(char* record, int size, int recordLength);
    // The byte order of the samples: the one blockette 1000 names, unless the process
    // imposes one.
    bool samplesAreBigEndian() const;
    bool isSteimCompressed() const;
    // Compares the last decoded sample with the first frame's reverse-integration constant.
    bool steimSamplesEndOnTheirConstant(const char* record) const;
    bool isFlaggedLeapSecond() const;
    bool startsInLeapSecond() const;
    MSRecord_s* m_record = nullptr;
    Integrity m_integrity = Integrity::Intact;
};

uint qHash(const VR7MiniSeedRecord::SourceKey& key, uint seed = 0);

#endif // VR7MINISEEDRECORD_H
