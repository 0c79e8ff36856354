#ifndef VR7ANSWERPARSERS_H
#define VR7ANSWERPARSERS_H

#include "frames/VR7HealthChannelStr.h"

#include <QByteArray>
#include <QList>
#include <QString>

class VR7InternalConfiguration;

// Parsers of the answers that fill a record only; each takes the fields after the header
// and returns true when the answer is malformed (the record is then left untouched).
bool processFlashPacket(QList<QByteArray> fields, VR7FlashStr* flashStr);
// A full time answer whose time, date or satellite count is not a number, or names no real
// time, is malformed.
bool processPPSPacket(QList<QByteArray> fields, VR7PPSStr* ppsStr);
// The operating configuration answer, its changes announced once.
bool processConfigurationPacket(const QList<QByteArray>& fields, VR7InternalConfiguration* configuration);

// Texts of the time-reference fields shown in the health states.
// The delta's state in the device's own words (the source text of its translation).
const char* deltaUTCGPSSourceText(const QString& value);
QString getDeltaUTCGPS(QString value);
// The time board's receiver, in the device's own words as well.
const char* trimbleSourceText(const QString& value);
QString getTrimbleSyntax(QString value);
// The phase offset in nanoseconds; its text in the C locale, as the validation rules read it.
double getDephasageNanoseconds(int field16, double field17);
QString getDephasageSyntax(int field16, double field17);

#endif // VR7ANSWERPARSERS_H
