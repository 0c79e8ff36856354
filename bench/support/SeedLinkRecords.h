#ifndef HALVOREN_SEEDLINKRECORDS_H
#define HALVOREN_SEEDLINKRECORDS_H

#include <QByteArray>
#include <QList>

#include <functional>

// The pressure channel's records as the VR7 streams them, for the benchmarks that feed them
// to the plug-in.
namespace SeedLinkRecords {

const int RecordLength = 512;
// A record behind its SeedLink header ("SL" and six hexadecimal digits of sequence number).
const int PacketLength = RecordLength + 8;

// `count` full Steim-2 records of NX.SX.LX.BDF at 100 Hz from 2014-06-01 10:00 UTC, the i-th
// sample valued sample(i), each with the device's check byte; fewer when libmseed fails.
QList<QByteArray> pressureRecords(int count, const std::function<qint32(int)>& sample);

// The records one after the other, each behind its SeedLink header, numbered from 1.
QByteArray stream(const QList<QByteArray>& records);

} // namespace SeedLinkRecords

#endif // HALVOREN_SEEDLINKRECORDS_H
