#include "Vr7Simulator.h"

#include "MiniSeedRecordPacker.h"
#include "Vr7SimulatorPty.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const int FirmwareImageSize = 63360;
const int FirmwarePageSize = 264;
const int FirmwareBlockSize = 66;
const QByteArray LogMarker = QByteArrayLiteral("#VR7#LOGPERIODIC\n");
// Counts the sine excitation adds to the pressure samples: ten times the known signal's
// own sine, so that its line stands out of any spectrum of the run.
const double SineExcitationAmplitude = 40000.0;

// A sine excitation as the sensor felt it, in device time: its samples carry it for good.
struct SineExcitation
{
    double startMs = 0.0;
    double endMs = 0.0;
    double frequencyHz = 0.0;
};

// What the streams are made of: the operating configuration as the device started with it.
struct StreamSettings
{
    QByteArray network;
    QByteArray station;
    QByteArray location;
    QByteArray pressureChannel;
    QByteArray sampleRate;

    bool operator==(const StreamSettings& other) const
    {
        return network == other.network && station == other.station && location == other.location
               && pressureChannel == other.pressureChannel && sampleRate == other.sampleRate;
    }
    bool operator!=(const StreamSettings& other) const { return !(*this == other); }
};

struct StreamChannel
{
    QByteArray name;
    Vr7Simulator::ChannelRole role;
    double rate;
    qint64 nextIndex;
};

enum class StreamMode
{
    Idle,
    RealTime,
    Window
};

qint64 firstIndexAt(double timeMs, double rate)
{
    return static_cast<qint64>(std::ceil(timeMs * rate / 1000.0 - 1e-9));
}

double indexTime(qint64 index, double rate)
{
    return index * 1000.0 / rate;
}

// "2014,3,7,9,5,0" as UTC; invalid when malformed.
QDateTime parseWindowTime(const QByteArray& text)
{
    const QList<QByteArray> parts = text.split(',');
    if (parts.size() != 6)
        return QDateTime();
    int values[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return QDateTime();
    }
    return QDateTime(QDate(values[0], values[1], values[2]), QTime(values[3], values[4], values[5]), Qt::UTC);
}

} // namespace

class Vr7SimulatorPrivate
{
public:
    explicit Vr7SimulatorPrivate(Vr7Simulator* owner) : q(owner) {}

    void onBytesReceived(const QByteArray& bytes);
    void handleLine(QByteArray line);
    void takeSentence(const QByteArray& body, bool control);
    // A sine or MLS start whose parameters the device takes.
    bool startCalibration(const QByteArray& word, const QList<QByteArray>& fields);
    // A stop or a new start ends the sine under way now.
    void endSineExcitation();
    // What the sine excitations add to the pressure sample taken then (device time).
    qint32 sineExcitationAt(double timeMs) const;
    void handleControl(const QByteArray& body);
    void handleSeedLink(const QByteArray& body);
    void answerControl(const QByteArray& body);
    // Everything the device writes, behind line noise on a noisy line.
    void write(const QByteArray& bytes);
    // A text line ending in CR LF, as the line delivers it.
    void writeLine(const QByteArray& line);
    // The time on the device's clock (ms since 1970-01-01 UTC).
    double deviceNowMs() const;
    // The device's clock steps by this much: a live stream goes on from its new time.
    void stepClock(double stepMs);
    void writeToPeer(const QByteArray& bytes);
    QByteArray lineNoise();
    void resetSession();
    void hangUpOnceRead();

    QByteArray configurationBody() const;
    QByteArray configurationBody(const StreamSettings& settings) const;
    QByteArray statusBody() const;
    QByteArray identifierBody() const;
    QByteArray environmentBody() const;
    QByteArray flashBody() const;
    QByteArray timeReferenceBody() const;
    QByteArray scheduleBody() const;
    bool applyConfiguration(const QList<QByteArray>& fields);
    bool applySchedule(const QList<QByteArray>& fields);
    bool storeFirmwareBlock(const QList<QByteArray>& fields);
    bool commitFirmwarePage(const QList<QByteArray>& fields);
    qint32 firmwareChecksum() const;

    void startRealTime();
    bool startWindow(const QList<QByteArray>& arguments);
    void placeWindowInMemory();
    void stopStream();
    void onStreamTick();
    QList<StreamChannel> streamChannels(double fromMs) const;
    bool sendNextItem(bool realTime, double limitMs);
    // Records or log records of the window not sent yet.
    bool windowOwesItems() const;
    void sendItemsInFlight();
    void sendDataRecord(StreamChannel& channel);
    void damage(QByteArray& record) const;
    void sendPeriodicLog(double timeMs);
    void sendLogRecordAt(double timeMs, const QByteArray& text);
    void sendPacket(const QByteArray& record, Vr7SimulatorRecord entry);
    MiniSeedRecordHeader recordHeader(const QByteArray& channel, double rate, double startMs);
    // The settings the streams use: those of the last restart while a change waits for one.
    StreamSettings streamSettings() const;
    StreamSettings configuredSettings() const;

    Vr7Simulator* q;
    Vr7SimulatorState m_state;
    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    Vr7SimulatorPty* m_pty = nullptr;
    QByteArray m_input;
    QList<QByteArray> m_received;
    // Lines that came while the device was frozen, checksums checked.
    QList<QByteArray> m_heldLines;
    // The excitation under way ends then (wall time, ms since the epoch); 0 when none runs.
    qint64 m_calibrationEndMs = 0;
    QList<QByteArray> m_startedCalibrations;
    // Every sine excitation since the simulator began, the last one possibly running.
    QList<SineExcitation> m_sineExcitations;
    int m_rejected = 0;
    QByteArray m_bootMonitorBytes;
    QByteArray m_receivedBytes;
    QList<Vr7SimulatorRecord> m_records;
    bool m_inSeedLink = false;

    StreamMode m_streamMode = StreamMode::Idle;
    QTimer* m_streamTimer = nullptr;
    QList<StreamChannel> m_channels;
    double m_clockMs = 0.0;
    double m_windowEndMs = 0.0;
    double m_nextLogMs = 0.0;
    int m_packetSequence = 0;
    int m_recordSequence = 0;
    // Data records sent since the stream started.
    int m_streamRecordCount = 0;

    // Text lines written since the session began.
    int m_lineCount = 0;

    quint32 m_noiseSeed = 0;
    QRandomGenerator m_noise;

    // Set by the first configuration change since the device started: it takes effect at
    // the next restart.
    bool m_changeAwaitsRestart = false;
    StreamSettings m_settingsInEffect;

    QByteArray m_firmwareImage = QByteArray(FirmwareImageSize, '\xFF');
    QByteArray m_firmwarePage = QByteArray(FirmwarePageSize, '\xFF');
};

void Vr7SimulatorPrivate::onBytesReceived(const QByteArray& bytes)
{
    m_receivedBytes.append(bytes);
    if (m_state.bootMonitor) {
        m_bootMonitorBytes.append(bytes);
        Q_EMIT q->bootMonitorBytesReceived();
        return;
    }
    m_input.append(bytes);
    int end;
    while ((end = m_input.indexOf('\n')) >= 0) {
        const QByteArray line = m_input.left(end);
        m_input.remove(0, end + 1);
        handleLine(line);
    }
}

void Vr7SimulatorPrivate::handleLine(QByteArray line)
{
    while (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        return;
    const int star = line.lastIndexOf('*');
    if (star < 0 || star + 3 != line.size()) {
        ++m_rejected;
        return;
    }
    const bool control = line.startsWith('$');
    const QByteArray body = line.mid(control ? 1 : 0, star - (control ? 1 : 0));
    if (line.mid(star + 1).toUpper() != Vr7Simulator::checksumText(body)) {
        ++m_rejected;
        return;
    }
    m_received.append(body);
    Q_EMIT q->sentenceReceived(body);
    if (m_state.frozen) {
        m_heldLines.append(line);
        return;
    }
    // A freeze that ended without thaw() lost them.
    m_heldLines.clear();
    if (m_state.silent)
        return;
    takeSentence(body, control);
}

void Vr7SimulatorPrivate::takeSentence(const QByteArray& body, bool control)
{
    const QByteArray word = body.split(control ? ',' : ' ').first();
    if (m_state.answerOverrides.contains(word)) {
        write(m_state.answerOverrides.value(word));
        return;
    }
    if (m_state.answerDelaysMs.contains(word)) {
        // Taken and answered later, as a slow device does.
        QTimer::singleShot(m_state.answerDelaysMs.value(word), q, [this, body, control] {
            if (control)
                handleControl(body);
            else
                handleSeedLink(body);
        });
        return;
    }
    if (control)
        handleControl(body);
    else
        handleSeedLink(body);
}

void Vr7SimulatorPrivate::handleControl(const QByteArray& body)
{
    QList<QByteArray> fields = body.split(',');
    const QByteArray word = fields.takeFirst();
    if (m_state.answerBodyOverrides.contains(word)) {
        answerControl(m_state.answerBodyOverrides.value(word));
        return;
    }
    if (word == "PVR7QRUN") {
        answerControl(configurationBody());
    } else if (word == "PVR7QCONF") {
        // The configuration the device works with: a change awaiting its restart is not in it.
        answerControl(configurationBody(streamSettings()));
    } else if (word == "PVR7SCONF") {
        const StreamSettings before = streamSettings();
        if (applyConfiguration(fields)) {
            if (!m_changeAwaitsRestart && configuredSettings() != before) {
                m_settingsInEffect = before;
                m_changeAwaitsRestart = true;
            }
            answerControl(configurationBody());
        } else {
            answerControl("PVR7ERROR,SCONF");
        }
    } else if (word == "PVR7CALSTOP") {
        endSineExcitation();
        m_calibrationEndMs = 0;
        answerControl("PVR7OK");
    } else if (word == "PVR7WCONF" || word == "PVR7STOP") {
        answerControl("PVR7OK");
    } else if (word == "PVR7CALSINSTART" || word == "PVR7CALMLSSTART") {
        answerControl(startCalibration(word, fields) ? QByteArrayLiteral("PVR7OK") : QByteArrayLiteral("PVR7ERROR,CAL"));
    } else if (word == "PVR7QSTAT") {
        answerControl(statusBody());
    } else if (word == "PVR7QADCENV") {
        answerControl(environmentBody());
    } else if (word == "PVR7QID") {
        answerControl(identifierBody());
    } else if (word == "PVR7WSERIAL") {
        if (fields.size() == 1 && !fields.first().isEmpty()) {
            m_state.serialNumber = fields.first();
            answerControl("PVR7OK");
        } else {
            answerControl("PVR7ERROR,BADID");
        }
    } else if (word == "PVR7QFLASH") {
        answerControl(flashBody());
    } else if (word == "PVR7QPPS") {
        answerControl(timeReferenceBody());
    } else if (word == "PVR7QPERCAL") {
        answerControl(scheduleBody());
    } else if (word == "PVR7WPERCAL") {
        answerControl(applySchedule(fields) ? scheduleBody() : QByteArrayLiteral("PVR7ERROR,PERCAL"));
    } else if (word == "PVR7WDFC") {
        answerControl(storeFirmwareBlock(fields) ? QByteArrayLiteral("PVR7OK") : QByteArrayLiteral("PVR7ERROR,WDFC"));
    } else if (word == "PVR7PDFC") {
        answerControl(commitFirmwarePage(fields) ? QByteArrayLiteral("PVR7OK") : QByteArrayLiteral("PVR7ERROR,PDFC"));
    } else if (word == "PVR7CKFW") {
        answerControl("PVR7FWCKSUM," + QByteArray::number(firmwareChecksum()));
    } else if (word == "PVR7BOOT" || word == "PVR7WIPE" || word == "PVR7CFW") {
        // The device restarts or erases without a word; "PVR7BOOT,PPS" and "PVR7BOOT,CAL"
        // restart one of its boards only.
        stopStream();
        m_inSeedLink = false;
        if (word != "PVR7BOOT" || fields.isEmpty())
            m_changeAwaitsRestart = false;
    } else {
        answerControl("PVR7ERROR,CMD");
    }
}

bool Vr7SimulatorPrivate::startCalibration(const QByteArray& word, const QList<QByteArray>& fields)
{
    if (fields.size() != 3)
        return false;
    bool ok[3] = {false, false, false};
    const qint64 first = fields.at(0).toLongLong(&ok[0]);
    fields.at(1).toInt(&ok[1]);
    const qint64 repeat = fields.at(2).toLongLong(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || first < 1 || repeat < 1)
        return false;
    // A sine lasts its periods (frequency in mHz); an MLS its sequences at the sample rate.
    endSineExcitation();
    double lengthMs = 0.0;
    if (word == "PVR7CALSINSTART") {
        lengthMs = repeat * 1.0e6 / first;
        const double startMs = deviceNowMs();
        m_sineExcitations.append({startMs, startMs + lengthMs, first / 1000.0});
    } else {
        const double rate = std::max(1, m_state.sampleRate.toInt());
        lengthMs = (std::ldexp(1.0, int(std::min<qint64>(first, 62))) - 1.0) * repeat * 1000.0 / rate;
    }
    m_calibrationEndMs = QDateTime::currentMSecsSinceEpoch()
        + static_cast<qint64>(std::min(lengthMs, 1.0e15));
    m_startedCalibrations.append(word + ',' + fields.join(','));
    return true;
}

void Vr7SimulatorPrivate::endSineExcitation()
{
    if (!m_sineExcitations.isEmpty())
        m_sineExcitations.last().endMs = std::min(m_sineExcitations.last().endMs, deviceNowMs());
}

qint32 Vr7SimulatorPrivate::sineExcitationAt(double timeMs) const
{
    double value = 0.0;
    for (const SineExcitation& sine : m_sineExcitations) {
        if (timeMs >= sine.startMs && timeMs < sine.endMs)
            value += SineExcitationAmplitude * std::sin(2.0 * M_PI * sine.frequencyHz * (timeMs - sine.startMs) / 1000.0);
    }
    return static_cast<qint32>(std::lround(value));
}

void Vr7SimulatorPrivate::handleSeedLink(const QByteArray& body)
{
    QList<QByteArray> words = body.split(' ');
    const QByteArray word = words.takeFirst();
    if (word == "HELLO") {
        m_inSeedLink = true;
        writeLine("SeedLink v3.1 VR7 simulator\r\n");
    } else if (word == "SELECT") {
        writeLine(words.size() == 1 ? QByteArrayLiteral("OK\r\n") : QByteArrayLiteral("ERROR\r\n"));
    } else if (word == "DATA") {
        startRealTime();
    } else if (word == "TIME") {
        if (!startWindow(words))
            writeLine("ERROR\r\n");
    } else if (word == "LOG") {
        q->sendLogRecord();
    } else if (word == "BYE") {
        sendItemsInFlight();
        stopStream();
        m_inSeedLink = false;
    } else {
        writeLine("ERROR\r\n");
    }
}

void Vr7SimulatorPrivate::answerControl(const QByteArray& body)
{
    const QByteArray sentence = Vr7Simulator::controlSentence(body);
    // Inside a SeedLink transaction the answer travels as the text of a log record.
    if (m_inSeedLink) {
        const double now = m_streamMode == StreamMode::Idle ? deviceNowMs() : m_clockMs;
        sendLogRecordAt(now, sentence);
    } else {
        writeLine(sentence);
    }
}

void Vr7SimulatorPrivate::writeLine(const QByteArray& line)
{
    using Loss = Vr7SimulatorState::LineEndLoss;
    ++m_lineCount;
    const int period = std::max(1, m_state.lineEndLossPeriod);
    if (m_state.lineEndLoss == Loss::None || m_lineCount % period != 0) {
        write(line);
        return;
    }
    QByteArray damaged = line.chopped(2);
    if (m_state.lineEndLoss == Loss::Lf)
        damaged += '\r';
    else if (m_state.lineEndLoss == Loss::Cr)
        damaged += '\n';
    write(damaged);
}

double Vr7SimulatorPrivate::deviceNowMs() const
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch() + m_state.clockOffsetMs);
}

void Vr7SimulatorPrivate::stepClock(double stepMs)
{
    m_state.clockOffsetMs += static_cast<qint64>(stepMs);
    if (m_streamMode != StreamMode::RealTime)
        return;
    // The record being filled is dropped: the next ones start at the new time.
    m_clockMs += stepMs;
    m_channels = streamChannels(m_clockMs);
    m_nextLogMs = m_clockMs + m_state.logPeriodMs;
}

void Vr7SimulatorPrivate::write(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    writeToPeer(m_state.noiseSeed != 0 ? lineNoise() + bytes : bytes);
}

void Vr7SimulatorPrivate::writeToPeer(const QByteArray& bytes)
{
    if (m_client)
        m_client->write(bytes);
    else if (m_pty && m_pty->isOpen())
        m_pty->write(bytes);
}

QByteArray Vr7SimulatorPrivate::lineNoise()
{
    // A new seed starts its own series, so that a test replays the same noise.
    if (m_noiseSeed != m_state.noiseSeed) {
        m_noiseSeed = m_state.noiseSeed;
        m_noise.seed(m_noiseSeed);
    }
    return Vr7Simulator::lineNoise(m_noise);
}

void Vr7SimulatorPrivate::resetSession()
{
    stopStream();
    m_inSeedLink = false;
    m_input.clear();
    m_heldLines.clear();
    m_lineCount = 0;
}

QByteArray Vr7SimulatorPrivate::configurationBody() const
{
    return configurationBody(configuredSettings());
}

QByteArray Vr7SimulatorPrivate::configurationBody(const StreamSettings& settings) const
{
    const Vr7SimulatorState& s = m_state;
    return QByteArrayList{"PVR7CONF",          s.configurationMode, settings.sampleRate, s.adcGain,
                          s.ledEnabled ? "1" : "0", s.baudRate,     settings.network,    settings.location,
                          settings.station,    s.adcEntry,          settings.pressureChannel, s.autoname}
        .join(',');
}

QByteArray Vr7SimulatorPrivate::statusBody() const
{
    const Vr7SimulatorState& s = m_state;
    if (s.dumpMode)
        return "PVR7STAT,DUMPMODE";
    return QByteArrayList{"PVR7STAT", QByteArray::number(s.voltage), s.firmware, QByteArray::number(s.uptime),
                          QByteArray::number(s.gain), s.hoodState, s.magnetContact, s.timeSource,
                          QByteArray::number(s.differentialInput), QByteArray::number(s.singleEndedInput),
                          QByteArray::number(s.internalTemperature)}
        .join(',');
}

QByteArray Vr7SimulatorPrivate::identifierBody() const
{
    return "PVR7ID," + m_state.serialNumber + "," + m_state.identifierExtra;
}

QByteArray Vr7SimulatorPrivate::environmentBody() const
{
    const Vr7SimulatorState& s = m_state;
    QByteArrayList fields{"PVR7ADCENV"};
    fields << s.environmentCoefficients << s.internalTemperatureA << s.internalTemperatureB << s.temperatureChannel
           << s.atmosphericChannel;
    return fields.join(',');
}

QByteArray Vr7SimulatorPrivate::flashBody() const
{
    QByteArrayList fields{"PVR7FLASH"};
    fields << m_state.flashFields;
    return fields.join(',');
}

QByteArray Vr7SimulatorPrivate::timeReferenceBody() const
{
    QByteArrayList fields{"PVR7PPS"};
    if (!m_state.fullTimeReference) {
        fields << m_state.timeReferenceState;
        return fields.join(',');
    }
    // The time board's last status is the device's time as its own clock reads it.
    QList<QByteArray> reference = m_state.timeReferenceFields;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(deviceNowMs()), Qt::UTC);
    if (reference.size() > 4) {
        reference[1] = now.time().toString(QStringLiteral("hhmmss")).toLatin1();
        reference[2] = QByteArray::number(now.date().day());
        reference[3] = QByteArray::number(now.date().month());
        reference[4] = QByteArray::number(now.date().year());
    }
    fields << reference;
    return fields.join(',');
}

QByteArray Vr7SimulatorPrivate::scheduleBody() const
{
    const Vr7SimulatorState& s = m_state;
    QByteArrayList fields{"PVR7PERCAL", QByteArray::number(s.calibrationPeriod),
                          QByteArray::number(s.calibrationFirstRun), QByteArray::number(s.calibrationTypeCode)};
    fields << s.calibrationParameters;
    return fields.join(',');
}

bool Vr7SimulatorPrivate::applyConfiguration(const QList<QByteArray>& fields)
{
    if (fields.size() != 10)
        return false;
    // Empty fields keep their value: the LED switch is sent alone that way.
    QByteArray* targets[] = {&m_state.sampleRate, &m_state.adcGain, nullptr, &m_state.baudRate, &m_state.network,
                             &m_state.location, &m_state.station, &m_state.adcEntry, &m_state.pressureChannel,
                             &m_state.autoname};
    for (int i = 0; i < 10; ++i) {
        if (fields.at(i).isEmpty())
            continue;
        if (targets[i])
            *targets[i] = fields.at(i);
        else
            m_state.ledEnabled = fields.at(i) == "1";
    }
    return true;
}

bool Vr7SimulatorPrivate::applySchedule(const QList<QByteArray>& fields)
{
    if (fields.size() != 6)
        return false;
    m_state.calibrationPeriod = fields.at(0).toInt();
    m_state.calibrationFirstRun = fields.at(1).toLongLong();
    m_state.calibrationTypeCode = fields.at(2).toInt();
    m_state.calibrationParameters = fields.mid(3);
    return true;
}

bool Vr7SimulatorPrivate::storeFirmwareBlock(const QList<QByteArray>& fields)
{
    if (fields.size() != 2 || fields.at(1).size() != 2 * FirmwareBlockSize)
        return false;
    bool ok = false;
    const int block = fields.at(0).toInt(&ok);
    if (!ok || block < 0 || block > 3)
        return false;
    const QByteArray& letters = fields.at(1);
    for (int i = 0; i < FirmwareBlockSize; ++i) {
        const int high = letters.at(2 * i) - 'A';
        const int low = letters.at(2 * i + 1) - 'A';
        if (high < 0 || high > 15 || low < 0 || low > 15)
            return false;
        m_firmwarePage[block * FirmwareBlockSize + i] = static_cast<char>((high << 4) | low);
    }
    return true;
}

bool Vr7SimulatorPrivate::commitFirmwarePage(const QList<QByteArray>& fields)
{
    bool ok = false;
    const int page = fields.value(0).toInt(&ok);
    if (fields.size() != 1 || !ok || page < 0 || (page + 1) * FirmwarePageSize > FirmwareImageSize)
        return false;
    m_firmwareImage.replace(page * FirmwarePageSize, FirmwarePageSize, m_firmwarePage);
    m_firmwarePage.fill('\xFF');
    return true;
}

qint32 Vr7SimulatorPrivate::firmwareChecksum() const
{
    quint32 checksum = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_firmwareImage.constData());
    for (int i = 0; i < FirmwareImageSize; i += 4)
        checksum ^= bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (static_cast<quint32>(bytes[i + 3]) << 24);
    return static_cast<qint32>(checksum);
}

StreamSettings Vr7SimulatorPrivate::streamSettings() const
{
    return m_changeAwaitsRestart ? m_settingsInEffect : configuredSettings();
}

StreamSettings Vr7SimulatorPrivate::configuredSettings() const
{
    return {m_state.network, m_state.station, m_state.location, m_state.pressureChannel, m_state.sampleRate};
}

QList<StreamChannel> Vr7SimulatorPrivate::streamChannels(double fromMs) const
{
    QList<StreamChannel> channels;
    const StreamSettings settings = streamSettings();
    const double pressureRate = settings.sampleRate.toDouble();
    if (pressureRate > 0)
        channels.append({settings.pressureChannel, Vr7Simulator::Pressure, pressureRate, firstIndexAt(fromMs, pressureRate)});
    const double environmentRate = m_state.environmentSampleRate;
    if (environmentRate > 0) {
        channels.append({m_state.temperatureChannel, Vr7Simulator::Temperature, environmentRate,
                         firstIndexAt(fromMs, environmentRate)});
        channels.append({m_state.atmosphericChannel, Vr7Simulator::AtmosphericPressure, environmentRate,
                         firstIndexAt(fromMs, environmentRate)});
    }
    return channels;
}

void Vr7SimulatorPrivate::startRealTime()
{
    stopStream();
    m_clockMs = deviceNowMs();
    m_channels = streamChannels(m_clockMs);
    m_nextLogMs = m_clockMs + m_state.logPeriodMs;
    m_streamRecordCount = 0;
    m_streamMode = StreamMode::RealTime;
    m_streamTimer->start(m_state.streamTickMs);
}

bool Vr7SimulatorPrivate::startWindow(const QList<QByteArray>& arguments)
{
    if (arguments.size() != 2)
        return false;
    const QDateTime begin = parseWindowTime(arguments.at(0));
    const QDateTime end = parseWindowTime(arguments.at(1));
    if (!begin.isValid() || !end.isValid() || end <= begin)
        return false;
    stopStream();
    m_clockMs = static_cast<double>(begin.toMSecsSinceEpoch());
    m_windowEndMs = static_cast<double>(end.toMSecsSinceEpoch());
    m_channels = streamChannels(m_clockMs);
    if (m_state.memoryEndMs > m_state.memoryBeginMs)
        placeWindowInMemory();
    m_nextLogMs = m_clockMs + m_state.logPeriodMs;
    m_streamRecordCount = 0;
    m_streamMode = StreamMode::Window;
    m_streamTimer->start(m_state.streamTickMs);
    return true;
}

// Only what the memory holds is sent: the window is cut to the memory's span, and each
// channel starts at the stored record that holds the window's first instant.
void Vr7SimulatorPrivate::placeWindowInMemory()
{
    const double memoryBegin = static_cast<double>(m_state.memoryBeginMs);
    m_clockMs = std::max(m_clockMs, memoryBegin);
    m_windowEndMs = std::min(m_windowEndMs, static_cast<double>(m_state.memoryEndMs));
    const qint64 recordLength = std::max(1, m_state.samplesPerRecord);
    for (StreamChannel& channel : m_channels) {
        const qint64 memoryFirst = firstIndexAt(memoryBegin, channel.rate);
        const qint64 offset = std::max<qint64>(0, firstIndexAt(m_clockMs, channel.rate) - memoryFirst);
        channel.nextIndex = memoryFirst + offset / recordLength * recordLength;
    }
}

void Vr7SimulatorPrivate::hangUpOnceRead()
{
    stopStream();
    if (m_client) {
        // The connection is closed once its bytes are written.
        q->closeConnection();
    } else if (m_pty && m_pty->isOpen()) {
        m_inSeedLink = false;
        m_pty->closeWhenRead();
    }
}

void Vr7SimulatorPrivate::stopStream()
{
    m_streamMode = StreamMode::Idle;
    if (m_streamTimer)
        m_streamTimer->stop();
}

void Vr7SimulatorPrivate::onStreamTick()
{
    if (m_state.frozen)
        return;
    if (m_streamMode == StreamMode::RealTime) {
        m_clockMs += m_state.streamTickMs * m_state.speed;
        while (m_streamMode == StreamMode::RealTime && !m_state.frozen && sendNextItem(true, m_clockMs)) {
        }
        return;
    }
    if (m_streamMode != StreamMode::Window)
        return;
    for (int sent = 0; sent < m_state.windowRecordsPerTick && m_streamMode == StreamMode::Window && !m_state.frozen;
         ++sent) {
        if (sendNextItem(false, m_windowEndMs))
            continue;
        // A window that ends in the future is closed once every record holding a part of
        // it is full: the slow channels' last ones come late.
        if (windowOwesItems())
            return;
        stopStream();
        write("END");
        Q_EMIT q->windowFinished();
        return;
    }
}

bool Vr7SimulatorPrivate::windowOwesItems() const
{
    for (const StreamChannel& channel : m_channels) {
        if (indexTime(channel.nextIndex, channel.rate) < m_windowEndMs)
            return true;
    }
    return m_state.logPeriodMs > 0 && m_nextLogMs < m_windowEndMs;
}

void Vr7SimulatorPrivate::sendItemsInFlight()
{
    if (m_streamMode != StreamMode::RealTime)
        return;
    // They were sent before BYE came: whatever their time, the next items of the stream.
    for (int sent = 0; sent < m_state.itemsInFlightAtLeave; ++sent)
        sendNextItem(true, std::numeric_limits<double>::infinity());
}

// Sends the earliest item that is due: a record whose samples have all been taken (real
// time) or that starts inside the window and is full by now, or the next periodic log
// record.
bool Vr7SimulatorPrivate::sendNextItem(bool realTime, double limitMs)
{
    const int samples = m_state.samplesPerRecord;
    const double now = deviceNowMs();
    StreamChannel* earliest = nullptr;
    double earliestStart = 0.0;
    for (StreamChannel& channel : m_channels) {
        const double start = indexTime(channel.nextIndex, channel.rate);
        const double full = indexTime(channel.nextIndex + samples, channel.rate);
        const bool ready = realTime ? full <= limitMs : start < limitMs && full <= now;
        if (ready && (!earliest || start < earliestStart)) {
            earliest = &channel;
            earliestStart = start;
        }
    }
    const bool logDue = m_state.logPeriodMs > 0
                        && (realTime ? m_nextLogMs <= limitMs : m_nextLogMs < limitMs && m_nextLogMs <= now);
    if (logDue && (!earliest || m_nextLogMs <= earliestStart)) {
        const double logTime = m_nextLogMs;
        m_nextLogMs += m_state.logPeriodMs;
        sendPeriodicLog(logTime);
        return true;
    }
    if (!earliest)
        return false;
    sendDataRecord(*earliest);
    return true;
}

MiniSeedRecordHeader Vr7SimulatorPrivate::recordHeader(const QByteArray& channel, double rate, double startMs)
{
    const StreamSettings settings = streamSettings();
    MiniSeedRecordHeader header;
    header.network = settings.network;
    header.station = settings.station;
    header.location = settings.location;
    header.channel = channel;
    header.sampleRate = rate;
    // Record times have a resolution of 100 µs.
    header.startTimeUs = std::llround(startMs * 10.0) * 100;
    m_recordSequence = m_recordSequence % 999999 + 1;
    header.sequenceNumber = m_recordSequence;
    return header;
}

void Vr7SimulatorPrivate::sendDataRecord(StreamChannel& channel)
{
    QVector<qint32> samples(m_state.samplesPerRecord);
    for (int i = 0; i < samples.size(); ++i) {
        samples[i] = Vr7Simulator::sampleValue(channel.role, channel.nextIndex + i);
        if (channel.role == Vr7Simulator::Pressure)
            samples[i] += sineExcitationAt(indexTime(channel.nextIndex + i, channel.rate));
    }
    const double startMs = indexTime(channel.nextIndex, channel.rate);
    channel.nextIndex += samples.size();

    const MiniSeedRecordHeader header = recordHeader(channel.name, channel.rate, startMs);
    Vr7SimulatorRecord entry;
    entry.channel = channel.name;
    entry.startTimeMs = header.startTimeUs / 1000.0;
    entry.sampleRate = channel.rate;
    entry.samples = samples;
    QByteArray record = MiniSeedRecordPacker::packIntegers(header, samples);
    ++m_streamRecordCount;
    if (m_state.damagedRecords.contains(m_streamRecordCount)) {
        entry.damaged = true;
        damage(record);
    }
    sendPacket(record, entry);
    if (m_state.closeAfterRecords > 0 && m_streamRecordCount == m_state.closeAfterRecords)
        hangUpOnceRead();
    if (m_state.freezeAfterRecords > 0 && m_streamRecordCount == m_state.freezeAfterRecords)
        m_state.frozen = true;
}

void Vr7SimulatorPrivate::damage(QByteArray& record) const
{
    using Damage = Vr7SimulatorState::RecordDamage;
    const int checkByte = MiniSeedRecordPacker::CheckByteOffset;
    if (m_state.recordDamage == Damage::PacketMark)
        return; // sendPacket() damages the packet around it
    if (m_state.recordDamage == Damage::CheckByteOnly) {
        record[checkByte] = static_cast<char>(record.at(checkByte) ^ 0x5A);
        return;
    }
    // The low bytes of the first frame's forward-integration constant, which is the first
    // sample and the base of every later one: unlike a difference word further on, which
    // may be padding, it is always in use.
    record.replace(MiniSeedRecordPacker::DataOffset + 5, 3, "END");
    if (m_state.recordDamage == Damage::SamplesWithMatchingCheckByte)
        MiniSeedRecordPacker::setCheckByte(record);
}

void Vr7SimulatorPrivate::sendPeriodicLog(double timeMs)
{
    QByteArray text = LogMarker;
    for (const QByteArray& body : {statusBody(), configurationBody(), flashBody(), timeReferenceBody(), scheduleBody()}) {
        // The lines are the answers without their "$PVR7" prefix.
        const QByteArray line = body.mid(4) + '*' + Vr7Simulator::checksumText(body) + '\n';
        if (text.size() + line.size() <= MiniSeedRecordPacker::MaxTextLength)
            text += line;
    }
    sendLogRecordAt(timeMs, text);
}

void Vr7SimulatorPrivate::sendLogRecordAt(double timeMs, const QByteArray& text)
{
    const MiniSeedRecordHeader header = recordHeader("LOG", 0.0, timeMs);
    Vr7SimulatorRecord entry;
    entry.channel = "LOG";
    entry.startTimeMs = header.startTimeUs / 1000.0;
    entry.text = text.left(MiniSeedRecordPacker::MaxTextLength);
    sendPacket(MiniSeedRecordPacker::packText(header, entry.text), entry);
}

void Vr7SimulatorPrivate::sendPacket(const QByteArray& record, Vr7SimulatorRecord entry)
{
    if (record.size() != MiniSeedRecordPacker::RecordLength)
        return;
    m_packetSequence = (m_packetSequence + 1) & 0xFFFFFF;
    entry.packet = "SL" + QByteArray::number(m_packetSequence, 16).toUpper().rightJustified(6, '0') + record;
    if (entry.damaged && m_state.recordDamage == Vr7SimulatorState::RecordDamage::PacketMark)
        entry.packet[0] = 'X';
    m_records.append(entry);
    write(entry.packet);
}

Vr7Simulator::Vr7Simulator(QObject* parent)
    : QObject(parent), d(new Vr7SimulatorPrivate(this))
{
    d->m_streamTimer = new QTimer(this);
    connect(d->m_streamTimer, &QTimer::timeout, this, [this] { d->onStreamTick(); });
}

Vr7Simulator::~Vr7Simulator() = default;

Vr7SimulatorState& Vr7Simulator::state()
{
    return d->m_state;
}

bool Vr7Simulator::listenTcp(quint16 port)
{
    if (!d->m_server) {
        d->m_server = new QTcpServer(this);
        connect(d->m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = d->m_server->nextPendingConnection()) {
                // One peer at a time, like the device's single port.
                if (d->m_client)
                    d->m_client->abort();
                d->resetSession();
                d->m_client = socket;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    if (socket == d->m_client)
                        d->onBytesReceived(socket->readAll());
                });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    socket->deleteLater();
                    if (socket != d->m_client)
                        return;
                    d->m_client.clear();
                    d->resetSession();
                    Q_EMIT peerDisconnected();
                });
                Q_EMIT peerConnected();
            }
        });
    }
    return d->m_server->isListening() || d->m_server->listen(QHostAddress::LocalHost, port);
}

quint16 Vr7Simulator::tcpPort() const
{
    return d->m_server ? d->m_server->serverPort() : 0;
}

bool Vr7Simulator::openPty()
{
    if (!d->m_pty) {
        d->m_pty = new Vr7SimulatorPty(this);
        connect(d->m_pty, &Vr7SimulatorPty::bytesReceived, this,
                [this](const QByteArray& bytes) { d->onBytesReceived(bytes); });
        connect(d->m_pty, &Vr7SimulatorPty::closedWhenRead, this, [this] {
            d->resetSession();
            Q_EMIT peerDisconnected();
        });
    }
    d->resetSession();
    return d->m_pty->open();
}

QString Vr7Simulator::ptyPath() const
{
    return d->m_pty ? d->m_pty->slavePath() : QString();
}

void Vr7Simulator::closeConnection()
{
    d->resetSession();
    if (d->m_client) {
        QTcpSocket* client = d->m_client;
        d->m_client.clear();
        // The socket goes once its last bytes are written (its disconnected() deletes it).
        client->disconnectFromHost();
        Q_EMIT peerDisconnected();
    } else if (d->m_pty && d->m_pty->isOpen()) {
        d->m_pty->close();
        Q_EMIT peerDisconnected();
    }
}

void Vr7Simulator::sendRaw(const QByteArray& bytes)
{
    d->writeToPeer(bytes);
}

void Vr7Simulator::sendLogRecord()
{
    d->sendPeriodicLog(d->m_streamMode == StreamMode::Idle ? d->deviceNowMs() : d->m_clockMs);
}

void Vr7Simulator::endStream()
{
    d->stopStream();
    d->write("END");
}

void Vr7Simulator::setClockOffset(qint64 offsetMs)
{
    d->stepClock(static_cast<double>(offsetMs - d->m_state.clockOffsetMs));
}

void Vr7Simulator::thaw()
{
    d->m_state.frozen = false;
    const QList<QByteArray> held = d->m_heldLines;
    d->m_heldLines.clear();
    for (const QByteArray& line : held) {
        const bool control = line.startsWith('$');
        const int star = line.lastIndexOf('*');
        if (!d->m_state.silent)
            d->takeSentence(line.mid(control ? 1 : 0, star - (control ? 1 : 0)), control);
    }
}

bool Vr7Simulator::isCalibrating() const
{
    return d->m_calibrationEndMs > QDateTime::currentMSecsSinceEpoch();
}

QList<QByteArray> Vr7Simulator::startedCalibrations() const
{
    return d->m_startedCalibrations;
}

QList<QByteArray> Vr7Simulator::receivedSentences() const
{
    return d->m_received;
}

int Vr7Simulator::rejectedSentenceCount() const
{
    return d->m_rejected;
}

QList<Vr7SimulatorRecord> Vr7Simulator::sentRecords() const
{
    return d->m_records;
}

void Vr7Simulator::clearHistory()
{
    d->m_received.clear();
    d->m_startedCalibrations.clear();
    d->m_records.clear();
    d->m_rejected = 0;
    d->m_bootMonitorBytes.clear();
    d->m_receivedBytes.clear();
}

bool Vr7Simulator::isInSeedLink() const
{
    return d->m_inSeedLink;
}

bool Vr7Simulator::isStreaming() const
{
    return d->m_streamMode != StreamMode::Idle;
}

QByteArray Vr7Simulator::firmwareImage() const
{
    return d->m_firmwareImage;
}

QByteArray Vr7Simulator::receivedBytes() const
{
    return d->m_receivedBytes;
}

QByteArray Vr7Simulator::bootMonitorBytes() const
{
    return d->m_bootMonitorBytes;
}

qint32 Vr7Simulator::sampleValue(ChannelRole role, qint64 index)
{
    switch (role) {
    case Pressure:
        // A slow sine with a small ramp, so that neighbouring samples differ.
        return static_cast<qint32>(std::lround(4000.0 * std::sin(2.0 * M_PI * static_cast<double>(index % 250) / 250.0)))
               + static_cast<qint32>(index % 7);
    case Temperature:
        return 2150 + static_cast<qint32>(index % 40);
    case AtmosphericPressure:
        return 101325 - static_cast<qint32>(index % 30);
    }
    return 0;
}

QByteArray Vr7Simulator::lineNoise(QRandomGenerator& generator)
{
    // Any byte value, the letters of the items included; a draw that spells a whole answer
    // or the start of a control sentence is drawn again, since the device did not send it.
    static const QList<QByteArray> items = {"END", "ERROR", "OK", "SeedLink", "$PVR7"};
    for (;;) {
        const int count = 1 + generator.bounded(16);
        QByteArray noise(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i)
            noise[i] = static_cast<char>(generator.bounded(256));
        if (std::none_of(items.cbegin(), items.cend(), [&noise](const QByteArray& item) { return noise.contains(item); }))
            return noise;
    }
}

QByteArray Vr7Simulator::checksumText(const QByteArray& body)
{
    unsigned char checksum = 0;
    for (const char c : body)
        checksum ^= static_cast<unsigned char>(c);
    return QByteArray::number(checksum, 16).toUpper().rightJustified(2, '0');
}

QByteArray Vr7Simulator::controlSentence(const QByteArray& body)
{
    return '$' + body + '*' + checksumText(body) + "\r\n";
}
