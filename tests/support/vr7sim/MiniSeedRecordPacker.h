#ifndef HALVOREN_MINISEEDRECORDPACKER_H
#define HALVOREN_MINISEEDRECORDPACKER_H

#include <QByteArray>
#include <QVector>

// What the simulated VR7 writes into the header of one record.
struct MiniSeedRecordHeader
{
    QByteArray network;
    QByteArray station;
    QByteArray location;
    QByteArray channel;
    double sampleRate = 0.0;
    qint64 startTimeUs = 0; // µs since 1970-01-01 UTC
    // The first sample lies in a leap second: the record is dated second 60 of the minute
    // before startTimeUs's, which then holds the time of that sample less a second.
    bool inLeapSecond = false;
    int sequenceNumber = 1;
};

// Packs one 512-byte miniSEED record as the VR7 sends it: data from byte 64 on and
// byte 56 holding the check byte (the XOR of the record computed with that byte as 0).
class MiniSeedRecordPacker
{
public:
    static const int RecordLength = 512;
    static const int CheckByteOffset = 56;
    static const int DataOffset = 64;
    static const int MaxTextLength = RecordLength - DataOffset;

    // Steim-2 integers, all in one record; empty when they do not fit.
    static QByteArray packIntegers(const MiniSeedRecordHeader& header, const QVector<qint32>& samples);
    // Text payload (the log channel); empty beyond MaxTextLength.
    static QByteArray packText(const MiniSeedRecordHeader& header, const QByteArray& text);

    static unsigned char checkByte(const QByteArray& record);
    static void setCheckByte(QByteArray& record);
};

#endif // HALVOREN_MINISEEDRECORDPACKER_H
