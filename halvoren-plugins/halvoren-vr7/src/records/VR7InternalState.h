#ifndef VR7INTERNALSTATE_H
#define VR7INTERNALSTATE_H

#include "ILogger.h"

#include <QObject>
#include <QScopedPointer>
#include <QString>

class VR7InternalStatePrivate;

// The live picture of the device that the status answers keep current. Written in the
// data-source thread and read by the device views in the GUI thread, so every value is
// read and written under the state's lock.
class VR7InternalState : public QObject
{
    Q_OBJECT
public:
    enum Mode
    {
        NORMAL_MODE = 0,
        DUMP_MODE = 1,
        MANUFACTORY_MODE = 2
    };
    Q_ENUM(Mode)

    explicit VR7InternalState(QObject* parent = nullptr);
    ~VR7InternalState() override;

    void setLogger(HalvorenLogger logger);

    void setLastStatPacketTimestamp(qint64 timestamp);
    qint64 getLastStatPacketTimestamp() const;
    void setUptime(const double& uptime);
    double uptime() const;
    void setFirmware(const QString& firmware);
    QString firmware() const;
    void setMode(Mode mode);
    Mode mode() const;
    void setMagnetState(const QString& magnetState);
    QString magnetState() const;
    // Back to a new state's values, each change announced: nothing is known of the device
    // the link leads to until it answers.
    void reset();

Q_SIGNALS:
    void uptimeChanged();
    void firmwareChanged();
    void modeChanged();
    void magnetStateChanged();

private:
    QScopedPointer<VR7InternalStatePrivate> d;
};

#endif // VR7INTERNALSTATE_H
