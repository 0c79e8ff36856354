#ifndef HALVOREN_VR7SIMULATORSTATE_H
#define HALVOREN_VR7SIMULATORSTATE_H

#include <QByteArray>
#include <QList>
#include <QMap>

// Everything the simulated VR7 answers from. Tests change it freely between exchanges.
struct Vr7SimulatorState
{
    // Operating configuration (configuration answer, fields 0 to 10).
    QByteArray configurationMode = "1";
    QByteArray sampleRate = "100";
    QByteArray adcGain = "4";
    bool ledEnabled = true;
    QByteArray baudRate = "9600";
    QByteArray network = "NX";
    QByteArray location = "LX";
    QByteArray station = "SX";
    QByteArray adcEntry = "0";
    QByteArray pressureChannel = "BDF";
    QByteArray autoname = "0";
    // The configuration line of a periodic log record: the configuration as set, a change
    // waiting for the restart included (true), or the one the device works with.
    bool logTellsConfigurationAsSet = true;
    // What the device recorded before this time (ms since the epoch, on its clock) it
    // recorded under an earlier configuration, which its log records of then tell: the
    // configuration answer's fields after its mode ("100,8,1,9600,NX,LX,SX,0,BDF,0").
    qint64 earlierConfigurationUntilMs = 0;
    QByteArray earlierConfiguration;

    // Status answer; dumpMode makes it the single field "DUMPMODE".
    bool dumpMode = false;
    int voltage = 12345;           // mV
    QByteArray firmware = "2.14";
    quint32 uptime = 3600;          // s
    quint32 gain = 1;
    QByteArray hoodState = "C";
    QByteArray magnetContact = "H";
    QByteArray timeSource = "G";
    int differentialInput = 2150;   // hundredths of a degree
    int singleEndedInput = 101325;  // hundredths of a hPa
    int internalTemperature = 3125; // hundredths of a degree

    // Identifier answer.
    QByteArray serialNumber = "VR7SIM000042";
    QByteArray identifierExtra = "1";

    // Digitizer-environment answer.
    QList<QByteArray> environmentCoefficients = {"1", "0", "1", "0", "1", "0"};
    QByteArray internalTemperatureA = "0.5";
    QByteArray internalTemperatureB = "-12.25";
    QByteArray temperatureChannel = "LKO";
    QByteArray atmosphericChannel = "LDO";

    // Flash-memory answer, its ten fields.
    QList<QByteArray> flashFields = {"1", "00012A", "17", "3", "0", "1", "2", "5", "000000", "42"};

    // Time-reference answer: sixteen fields, or the single state text when not full. The
    // last status's time and date (fields 1 to 4) are the device's clock when it answers, and
    // in a periodic log record the hour that record was written.
    bool fullTimeReference = true;
    QByteArray timeReferenceState = "NOPPS";
    QList<QByteArray> timeReferenceFields = {"12", "102030", "7", "3", "2014", "0", "0", "448", "0", "0",
                                             "9", "0", "0", "0", "3", "0.0"};

    // Scheduled calibration: period (s, -1 never), first run (s since the epoch), type code
    // (0 sine, 1 MLS) and the three parameters.
    int calibrationPeriod = -1;
    qint64 calibrationFirstRun = 0;
    int calibrationTypeCode = 0;
    QList<QByteArray> calibrationParameters = {"1000", "100", "1"};

    // Data stream.
    int samplesPerRecord = 100;
    double environmentSampleRate = 1.0; // Hz, 0 streams no environment channel
    int logPeriodMs = 10000;            // data time between periodic log records, 0 for none
    int streamTickMs = 100;             // wall time between stream steps
    double speed = 1.0;                 // data ms streamed per wall ms in real time
    int windowRecordsPerTick = 64;      // records sent per step of a time window
    // The device samples without pause and keeps its records at fixed places (every
    // samplesPerRecord samples from 1970-01-01): a live stream begins, on each channel, with
    // the record being filled, which holds samples from before DATA (up to a whole record,
    // minutes on a slow channel). Otherwise each channel's first record starts at DATA. A
    // clock that steps moves the record being filled to the place that holds its first
    // sample's new time: a slow channel shows the step to its record's span.
    bool recordsAtFixedPlaces = false;

    // Faults. The device hangs up once it has sent this many data records of a stream,
    // all of their bytes read by the peer (0: never).
    int closeAfterRecords = 0;
    // Data records of a stream, counted from 1, that arrive damaged, as recordDamage says.
    QList<int> damagedRecords;
    enum class RecordDamage
    {
        // "END" written over the first sample, so that every sample is wrong, the check
        // byte left as it was: the check byte tells, unless the bytes written over XOR
        // alike (one time in 256).
        SamplesAndStaleCheckByte,
        // The check byte alone is wrong; the samples are intact.
        CheckByteOnly,
        // "END" written over the first sample and a check byte computed over the damage,
        // as when the device damages its own memory: only the samples tell.
        SamplesWithMatchingCheckByte,
        // The packet's "SL" mark arrives as "XL"; the record itself is intact.
        PacketMark,
    };
    RecordDamage recordDamage = RecordDamage::SamplesAndStaleCheckByte;
    // A noisy line: with a seed other than 0, 1 to 16 noise bytes (Vr7Simulator::lineNoise)
    // come in front of everything the device writes, answers, packets and end marker alike.
    quint32 noiseSeed = 0;
    // A frozen device sends and answers nothing; its stream goes on where it stopped once
    // it thaws, as after a cable cut without a hang-up.
    bool frozen = false;
    // The device freezes (frozen becomes true) once it has sent this many data records of
    // a stream (0: never).
    int freezeAfterRecords = 0;
    // The device's clock less the computer's, in ms: a device without its time reference
    // runs ahead (positive) or behind. It dates what it records and serves by it.
    qint64 clockOffsetMs = 0;
    // A positive leap second the device's clock inserts before this UTC midnight (ms since
    // the epoch, which counts no leap second; 0 for none): 23:59:60 follows 23:59:59, and
    // 00:00:00 comes a second later. The record whose first sample falls in that second is
    // dated second 60; every later sample is dated a second earlier than it would have been.
    qint64 leapSecondBeforeMs = 0;
    // A damaged line: every lineEndLossPeriod-th text line the device writes (greeting,
    // SeedLink answers, control sentences outside SeedLink), counted from 1, loses the end
    // of its CR LF that lineEndLoss names, as the last bytes before the device waits.
    enum class LineEndLoss
    {
        None,
        Cr,
        Lf,
        Both
    };
    LineEndLoss lineEndLoss = LineEndLoss::None;
    int lineEndLossPeriod = 1;
    // A line that carries at most this many bytes a second, as a serial line does (960 at
    // 9600 baud): what the device writes beyond it waits its turn. 0 carries all at once.
    int lineBytesPerSecond = 0;
    // Stream items (records and log records) still on their way when BYE reaches the
    // device, as over a link with latency: they arrive after the BYE was sent.
    int itemsInFlightAtLeave = 0;

    // Flash memory: the span its records cover (ms since the epoch). Records sit at fixed
    // places from the span's start, so a time window gets every stored record that
    // overlaps it, the first one possibly starting before the window. Both 0: every window
    // is served from its first instant.
    qint64 memoryBeginMs = 0;
    qint64 memoryEndMs = 0;

    // Behaviour: silent answers nothing; an override replaces the answer to a command word
    // (e.g. "PVR7QRUN" or "HELLO") with raw bytes, nothing when empty.
    bool silent = false;
    QMap<QByteArray, QByteArray> answerOverrides;
    // A command word taken (and answered) only this many ms after it came.
    QMap<QByteArray, int> answerDelaysMs;
    // Replaces the answer body to a control command word ("PVR7CALMLSSTART" ->
    // "PVR7ERROR,CAL"); the answer still travels the device's way, as a sentence or, inside
    // SeedLink, as a log record.
    QMap<QByteArray, QByteArray> answerBodyOverrides;
    // Inside SeedLink the answers to control sentences travel as sentences of their own,
    // between two whole records, rather than as log records, as some firmware sends them.
    bool answersBetweenRecords = false;

    // Without firmware the microcontroller's boot monitor answers instead: it takes every
    // byte as it comes (see Vr7Simulator::bootMonitorBytes) and says nothing.
    bool bootMonitor = false;
};

#endif // HALVOREN_VR7SIMULATORSTATE_H
