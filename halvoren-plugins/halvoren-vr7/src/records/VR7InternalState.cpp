/*
 * Holds the last known device values behind one lock. A setter stores its value under the write
 * lock, releases it and then emits the matching signal, so a directly connected slot can call the
 * getters without deadlock. Nothing is compared first: setting the same value again is announced
 * again.
 */
#include "records/VR7InternalState.h"

#include "Utils/SilentLogger.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

class VR7InternalStatePrivate
{
public:
    // Used without m_lock, unlike the values below, so it should be set before other threads work
    // with the state.
    HalvorenLogger m_logger = SilentLogger::instance();
    mutable QReadWriteLock m_lock;
    // Stays 0 until a timestamp is set, and returns to 0 on reset().
    qint64 lastStatPacketTimestamp = 0;
    double uptime = 0.0;
    QString firmware;
    VR7InternalState::Mode mode = VR7InternalState::NORMAL_MODE;
    QString magnetState;
};

VR7InternalState::VR7InternalState(QObject* parent)
    : QObject(parent), d(new VR7InternalStatePrivate)
{
}

VR7InternalState::~VR7InternalState() = default;

void VR7InternalState::setLogger(HalvorenLogger logger)
{
    d->m_logger = SilentLogger::orSilent(logger);
}

// The one value without a change signal; whoever needs it has to ask for it.
void VR7InternalState::setLastStatPacketTimestamp(qint64 timestamp)
{
    QWriteLocker locker(&d->m_lock);
    d->lastStatPacketTimestamp = timestamp;
}

qint64 VR7InternalState::getLastStatPacketTimestamp() const
{
    QReadLocker locker(&d->m_lock);
    return d->lastStatPacketTimestamp;
}

void VR7InternalState::setUptime(const double& uptime)
{
    {
        QWriteLocker locker(&d->m_lock);
        d->uptime = uptime;
    }
    Q_EMIT uptimeChanged();
}

double VR7InternalState::uptime() const
{
    QReadLocker locker(&d->m_lock);
    return d->uptime;
}

void VR7InternalState::setFirmware(const QString& firmware)
{
    HALVOREN_LOG(d->m_logger, Halvoren::Core::Log::LogLevels::Debug,
                 QStringLiteral("Nouvelle valeur de firmware : %1").arg(firmware));
    {
        QWriteLocker locker(&d->m_lock);
        d->firmware = firmware;
    }
    Q_EMIT firmwareChanged();
}

QString VR7InternalState::firmware() const
{
    QReadLocker locker(&d->m_lock);
    return d->firmware;
}

void VR7InternalState::setMode(Mode mode)
{
    {
        QWriteLocker locker(&d->m_lock);
        d->mode = mode;
    }
    Q_EMIT modeChanged();
}

VR7InternalState::Mode VR7InternalState::mode() const
{
    QReadLocker locker(&d->m_lock);
    return d->mode;
}

void VR7InternalState::setMagnetState(const QString& magnetState)
{
    {
        QWriteLocker locker(&d->m_lock);
        d->magnetState = magnetState;
    }
    Q_EMIT magnetStateChanged();
}

QString VR7InternalState::magnetState() const
{
    QReadLocker locker(&d->m_lock);
    return d->magnetState;
}

// Clears everything under one lock before the first signal, so a slot on uptimeChanged() already
// finds the firmware empty and the mode normal.
void VR7InternalState::reset()
{
    {
        QWriteLocker locker(&d->m_lock);
        d->lastStatPacketTimestamp = 0;
        d->uptime = 0.0;
        d->firmware.clear();
        d->mode = NORMAL_MODE;
        d->magnetState.clear();
    }
    Q_EMIT uptimeChanged();
    Q_EMIT firmwareChanged();
    Q_EMIT modeChanged();
    Q_EMIT magnetStateChanged();
}
