#include "Vr7SimulatorCalibration.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// Counts the sine excitation adds to the pressure samples: ten times the known signal's
// own sine, so that its line stands out of any spectrum of the run.
const double SineAmplitude = 40000.0;

} // namespace

bool Vr7SimulatorCalibration::start(const QByteArray& word, const QList<QByteArray>& fields, double deviceNowMs,
                                    int sampleRate)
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
    endSine(deviceNowMs);
    double lengthMs = 0.0;
    if (word == "PVR7CALSINSTART") {
        lengthMs = repeat * 1.0e6 / first;
        m_sines.append({deviceNowMs, deviceNowMs + lengthMs, first / 1000.0});
    } else {
        const double rate = std::max(1, sampleRate);
        lengthMs = (std::ldexp(1.0, int(std::min<qint64>(first, 62))) - 1.0) * repeat * 1000.0 / rate;
    }
    m_endMs = QDateTime::currentMSecsSinceEpoch() + static_cast<qint64>(std::min(lengthMs, 1.0e15));
    m_startedCommands.append(word + ',' + fields.join(','));
    return true;
}

void Vr7SimulatorCalibration::stop(double deviceNowMs)
{
    endSine(deviceNowMs);
    m_endMs = 0;
}

bool Vr7SimulatorCalibration::isRunning() const
{
    return m_endMs > QDateTime::currentMSecsSinceEpoch();
}

QList<QByteArray> Vr7SimulatorCalibration::startedCommands() const
{
    return m_startedCommands;
}

void Vr7SimulatorCalibration::clearHistory()
{
    m_startedCommands.clear();
}

qint32 Vr7SimulatorCalibration::excitationAt(double timeMs) const
{
    double value = 0.0;
    for (const SineExcitation& sine : m_sines) {
        if (timeMs >= sine.startMs && timeMs < sine.endMs)
            value += SineAmplitude * std::sin(2.0 * M_PI * sine.frequencyHz * (timeMs - sine.startMs) / 1000.0);
    }
    return static_cast<qint32>(std::lround(value));
}

void Vr7SimulatorCalibration::endSine(double deviceNowMs)
{
    if (!m_sines.isEmpty())
        m_sines.last().endMs = std::min(m_sines.last().endMs, deviceNowMs);
}
