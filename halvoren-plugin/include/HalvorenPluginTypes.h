#ifndef HALVORENPLUGINTYPES_H
#define HALVORENPLUGINTYPES_H

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>

// Identifier of one selected node; one space for device, imported and saved nodes.
typedef unsigned int NodeIdentifier;
static const NodeIdentifier UnknownNodeIdentifier = 0xFFFFFFFF;

enum AcquisitionMode
{
    REAL_TIME_ACQ_MODE = 0,
    DIFFERED_TIME_ACQ_MODE = 1
};

// One acquisition or calibration request.
struct ParamAcquisitionData
{
    AcquisitionMode mode = REAL_TIME_ACQ_MODE;
    QDateTime startDateTime;   // UTC start of the window
    double durationTime = 0.0; // ms
};

// One block of consecutive samples of one node.
struct DataPacket
{
    NodeIdentifier nodeId = 0;
    double frequency = 0.0;   // Hz
    double timestamp = 0.0;   // first sample, ms since 1970-01-01 UTC
    QString unit;
    double sensibility = 0.0; // physical value = raw value * sensibility
    QVector<double> values;   // raw samples in time order
    // A positive leap second (23:59:60 UTC) lies among the samples. The times count none, as
    // the miniSEED library's do: the samples last a second longer than the times say, and a
    // first sample taken in the leap second is timed at the midnight after it.
    bool leapSecond = false;
};

// One group of health-state values, named in the interface's language.
struct Category
{
    QString name;
    QMap<QString, QVariant> healthStates;
    // The driver's own names of the group and of its values (the source texts of their
    // translations), which do not change with the interface's language: validation rules
    // address values by them. A name missing here is the shown name.
    QString sourceName{};
    QMap<QString, QString> sourceKeys{}; // shown key -> source key
    // The same, for the values the driver words itself ("Fermé", "Oui"): rules compare them
    // in the driver's own words. A value missing here is judged as shown.
    QMap<QString, QString> sourceValues{}; // shown key -> source value
};

// The health state of one node at one time.
struct HealthStatePacket
{
    NodeIdentifier nodeId = 0;
    QList<Category> categories;
    double timeStamp = 0.0; // ms since 1970-01-01 UTC
};

Q_DECLARE_METATYPE(ParamAcquisitionData)
Q_DECLARE_METATYPE(DataPacket)
Q_DECLARE_METATYPE(Category)
Q_DECLARE_METATYPE(HealthStatePacket)

#endif // HALVORENPLUGINTYPES_H
