/*
 * Turns the body of a control sentence into the body of its answer, and keeps the state those
 * answers are built from. take() splits off the command word and lets a scripted body win;
 * otherwise answer() carries out the command. While a configuration change waits for a restart,
 * the settings exist twice: m_state holds them as set, m_settingsInEffect as the streams still use
 * them, and streamSettings() picks between them. The same body builders serve the queries and the
 * periodic log. The caller frames the answer as a sentence and acts on a restart.
 */
#include "Vr7SimulatorDevice.h"

#include <QDateTime>

Vr7SimulatorState& Vr7SimulatorDevice::state()
{
    return m_state;
}

const Vr7SimulatorState& Vr7SimulatorDevice::state() const
{
    return m_state;
}

Vr7SimulatorCalibration& Vr7SimulatorDevice::calibration()
{
    return m_calibration;
}

const Vr7SimulatorCalibration& Vr7SimulatorDevice::calibration() const
{
    return m_calibration;
}

const Vr7SimulatorFirmware& Vr7SimulatorDevice::firmware() const
{
    return m_firmware;
}

double Vr7SimulatorDevice::nowMs() const
{
    // The computer's clock plus the offset: with 500 set, the device runs half a second ahead.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch() + m_state.clockOffsetMs);
}

Vr7ControlOutcome Vr7SimulatorDevice::take(const QByteArray& body)
{
    QList<QByteArray> fields = body.split(',');
    // split() yields at least one element, so this holds for an empty body too, which ends as an
    // unknown command.
    const QByteArray word = fields.takeFirst();
    // The command is not carried out, but the body still travels like a computed answer, unlike
    // Vr7SimulatorState::answerOverrides, which the simulator writes as it stands.
    if (m_state.answerBodyOverrides.contains(word))
        return {m_state.answerBodyOverrides.value(word)};
    return answer(word, fields);
}

Vr7ControlOutcome Vr7SimulatorDevice::answer(const QByteArray& word, const QList<QByteArray>& fields)
{
    // The settings as last set, even those still waiting for a restart.
    if (word == "PVR7QRUN")
        return {configurationBody(configuredSettings())};
    if (word == "PVR7QCONF") {
        // The configuration the device works with: a change awaiting its restart is not in it.
        return {configurationBody(streamSettings())};
    }
    if (word == "PVR7SCONF") {
        // Must be read before applyConfiguration() overwrites m_state.
        const Vr7StreamSettings before = streamSettings();
        if (!applyConfiguration(fields))
            return {"PVR7ERROR,SCONF"};
        // Only the first change since the restart saves the old settings. With the rate set from
        // 100 to 50 and then to 20, the streams keep 100 until the restart and then go to 20. The
        // LED, baud rate and autoname are not among these settings, so they change at once.
        if (!m_changeAwaitsRestart && configuredSettings() != before) {
            m_settingsInEffect = before;
            m_changeAwaitsRestart = true;
        }
        return {configurationBody(configuredSettings())};
    }
    if (word == "PVR7CALSTOP") {
        m_calibration.stop(nowMs());
        return {"PVR7OK"};
    }
    if (word == "PVR7WCONF" || word == "PVR7STOP")
        return {"PVR7OK"};
    if (word == "PVR7CALSINSTART" || word == "PVR7CALMLSSTART") {
        // The excitation is paced by the rate the device samples at, not by one set since.
        const bool started = m_calibration.start(word, fields, nowMs(), streamSettings().sampleRate.toInt());
        return {started ? QByteArrayLiteral("PVR7OK") : QByteArrayLiteral("PVR7ERROR,CAL")};
    }
    if (word == "PVR7QSTAT")
        return {statusBody()};
    if (word == "PVR7QADCENV")
        return {environmentBody()};
    if (word == "PVR7QID")
        return {identifierBody()};
    if (word == "PVR7WSERIAL") {
        if (fields.size() != 1 || fields.first().isEmpty())
            return {"PVR7ERROR,BADID"};
        m_state.serialNumber = fields.first();
        return {"PVR7OK"};
    }
    if (word == "PVR7QFLASH")
        return {flashBody()};
    if (word == "PVR7QPPS")
        return {timeReferenceBody(nowMs())};
    if (word == "PVR7QPERCAL")
        return {scheduleBody()};
    if (word == "PVR7WPERCAL")
        return {applySchedule(fields) ? scheduleBody() : QByteArrayLiteral("PVR7ERROR,PERCAL")};
    if (word == "PVR7WDFC")
        return {m_firmware.storeBlock(fields) ? QByteArrayLiteral("PVR7OK") : QByteArrayLiteral("PVR7ERROR,WDFC")};
    if (word == "PVR7PDFC")
        return {m_firmware.commitPage(fields) ? QByteArrayLiteral("PVR7OK") : QByteArrayLiteral("PVR7ERROR,PDFC")};
    if (word == "PVR7CKFW")
        return {"PVR7FWCKSUM," + QByteArray::number(m_firmware.checksum())};
    if (word == "PVR7BOOT" || word == "PVR7WIPE" || word == "PVR7CFW") {
        // "PVR7BOOT,PPS" and "PVR7BOOT,CAL" restart one of its boards only.
        if (word != "PVR7BOOT" || fields.isEmpty())
            m_changeAwaitsRestart = false;
        // Reported as a restart even when only one board restarts, so the stream ends in that case
        // too, while a waiting change goes on waiting.
        return {QByteArray(), true};
    }
    return {"PVR7ERROR,CMD"};
}

Vr7StreamSettings Vr7SimulatorDevice::streamSettings() const
{
    // m_settingsInEffect has a meaning only while the flag is set; a restart leaves its old
    // content behind.
    return m_changeAwaitsRestart ? m_settingsInEffect : configuredSettings();
}

QList<QByteArray> Vr7SimulatorDevice::periodicLogAnswers(double atMs) const
{
    QByteArray configuration;
    // Log records dated before this time tell the earlier configuration, so that a window of the
    // memory can span a change. That text supplies everything after the mode.
    if (atMs < m_state.earlierConfigurationUntilMs)
        configuration = "PVR7CONF," + m_state.configurationMode + ',' + m_state.earlierConfiguration;
    else
        configuration = configurationBody(m_state.logTellsConfigurationAsSet ? configuredSettings() : streamSettings());
    return {statusBody(), configuration, flashBody(), timeReferenceBody(atMs), scheduleBody()};
}

Vr7StreamSettings Vr7SimulatorDevice::configuredSettings() const
{
    return {m_state.network,    m_state.station, m_state.location, m_state.pressureChannel,
            m_state.sampleRate, m_state.adcGain, m_state.adcEntry};
}

QByteArray Vr7SimulatorDevice::configurationBody(const Vr7StreamSettings& settings) const
{
    const Vr7SimulatorState& s = m_state;
    // The ten fields after the mode stand in the order applyConfiguration() takes them, so the two
    // lists must change together.
    return QByteArrayList{"PVR7CONF",          s.configurationMode, settings.sampleRate, settings.adcGain,
                          s.ledEnabled ? "1" : "0", s.baudRate,     settings.network,    settings.location,
                          settings.station,    settings.adcEntry,   settings.pressureChannel, s.autoname}
        .join(',');
}

QByteArray Vr7SimulatorDevice::statusBody() const
{
    const Vr7SimulatorState& s = m_state;
    // In dump mode this short body replaces all the measured values, in the periodic log as well.
    if (s.dumpMode)
        return "PVR7STAT,DUMPMODE";
    return QByteArrayList{"PVR7STAT", QByteArray::number(s.voltage), s.firmware, QByteArray::number(s.uptime),
                          QByteArray::number(s.gain), s.hoodState, s.magnetContact, s.timeSource,
                          QByteArray::number(s.differentialInput), QByteArray::number(s.singleEndedInput),
                          QByteArray::number(s.internalTemperature)}
        .join(',');
}

QByteArray Vr7SimulatorDevice::identifierBody() const
{
    return "PVR7ID," + m_state.serialNumber + "," + m_state.identifierExtra;
}

QByteArray Vr7SimulatorDevice::environmentBody() const
{
    const Vr7SimulatorState& s = m_state;
    QByteArrayList fields{"PVR7ADCENV"};
    fields << s.environmentCoefficients << s.internalTemperatureA << s.internalTemperatureB << s.temperatureChannel
           << s.atmosphericChannel;
    return fields.join(',');
}

QByteArray Vr7SimulatorDevice::flashBody() const
{
    QByteArrayList fields{"PVR7FLASH"};
    fields << m_state.flashFields;
    return fields.join(',');
}

QByteArray Vr7SimulatorDevice::timeReferenceBody(double atMs) const
{
    QByteArrayList fields{"PVR7PPS"};
    if (!m_state.fullTimeReference) {
        fields << m_state.timeReferenceState;
        return fields.join(',');
    }
    // The time board's last status is the device's time as its own clock read it then.
    QList<QByteArray> reference = m_state.timeReferenceFields;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(atMs), Qt::UTC);
    // Indexes 1 to 4 must exist to be replaced; a shorter list is sent unchanged. For 90061000 ms
    // they become 010101, 2, 1 and 1970.
    if (reference.size() > 4) {
        reference[1] = now.time().toString(QStringLiteral("hhmmss")).toLatin1();
        reference[2] = QByteArray::number(now.date().day());
        reference[3] = QByteArray::number(now.date().month());
        reference[4] = QByteArray::number(now.date().year());
    }
    fields << reference;
    return fields.join(',');
}

QByteArray Vr7SimulatorDevice::scheduleBody() const
{
    const Vr7SimulatorState& s = m_state;
    QByteArrayList fields{"PVR7PERCAL", QByteArray::number(s.calibrationPeriod),
                          QByteArray::number(s.calibrationFirstRun), QByteArray::number(s.calibrationTypeCode)};
    fields << s.calibrationParameters;
    return fields.join(',');
}

bool Vr7SimulatorDevice::applyConfiguration(const QList<QByteArray>& fields)
{
    // Checked before anything is written, so a refused sentence changes nothing.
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

bool Vr7SimulatorDevice::applySchedule(const QList<QByteArray>& fields)
{
    // Only the count is checked. Text that is no number is stored as 0, and the last three fields
    // are kept as they came.
    if (fields.size() != 6)
        return false;
    m_state.calibrationPeriod = fields.at(0).toInt();
    m_state.calibrationFirstRun = fields.at(1).toLongLong();
    m_state.calibrationTypeCode = fields.at(2).toInt();
    m_state.calibrationParameters = fields.mid(3);
    return true;
}
