#ifndef HALVOREN_VR7SIMULATORPTY_H
#define HALVOREN_VR7SIMULATORPTY_H

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// The serial side of the simulated VR7: a pseudo-terminal whose slave end the plug-in
// opens as a serial port. Writes are queued, since the terminal holds only a few KiB.
class Vr7SimulatorPty : public QObject
{
    Q_OBJECT
public:
    explicit Vr7SimulatorPty(QObject* parent = nullptr);
    ~Vr7SimulatorPty() override;

    bool open();
    // Hangs up: the port's reader then meets an end of the link.
    void close();
    // Hangs up once the reader has taken every byte written, as a device that hangs up
    // after its last record: the terminal drops what its reader did not take yet.
    void closeWhenRead();
    bool isOpen() const;
    // The path to open as a serial port, e.g. /dev/pts/7.
    QString slavePath() const;
    void write(const QByteArray& bytes);

Q_SIGNALS:
    void bytesReceived(QByteArray bytes);
    void closedWhenRead();

private:
    void onReadable();
    void flush();
    void closeIfRead();

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_pending;
    class QTimer* m_closeTimer = nullptr;
    int m_emptyChecks = 0;
};

#endif // HALVOREN_VR7SIMULATORPTY_H
