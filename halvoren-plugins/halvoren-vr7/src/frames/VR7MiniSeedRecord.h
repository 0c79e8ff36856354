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
    // the record. 0 on success, else the library's (negative) result code.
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
    typedef std::array<char, 44> SourceKey;
    SourceKey sourceKey() const;
    // Time of the first sample, µs since 1970-01-01 UTC.
    qint64 startTimeUs() const;
    double sampleRate() const;
    int sequenceNumber() const;
    // The count the header announces, and the count the library decoded.
    qint64 headerSampleCount() const;
    qint64 decodedSampleCount() const;
    // 'i', 'f', 'd' or 'a'.
    char sampleType() const;
    // At least one sample of a type the library names was decoded.
    bool hasDecodedSamples() const;
    // The decoded samples as doubles; text bytes as signed 8-bit numbers.
    QVector<double> values() const;
    // The decoded samples of a text record.
    QByteArray text() const;

private:
    Q_DISABLE_COPY(VR7MiniSeedRecord)
    MSRecord_s* m_record = nullptr;
};

#endif // VR7MINISEEDRECORD_H
