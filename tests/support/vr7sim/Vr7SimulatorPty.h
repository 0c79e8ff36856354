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
    bool isOpen() const;
    // The path to open as a serial port, e.g. /dev/pts/7.
    QString slavePath() const;
    void write(const QByteArray& bytes);

Q_SIGNALS:
    void bytesReceived(QByteArray bytes);

private:
    void onReadable();
    void flush();

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_pending;
};

#endif // HALVOREN_VR7SIMULATORPTY_H
