/*
 * Runs a pseudo-terminal without blocking the event loop. Written bytes join a queue that is
 * flushed at once and again whenever the master accepts more, and what the peer writes is read
 * from the master and passed on as a signal. The object holds both ends open until close(), which
 * also lets the deferred hang-up ask the slave how much is still unread.
 */
#include "Vr7SimulatorPty.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

Vr7SimulatorPty::Vr7SimulatorPty(QObject* parent)
    : QObject(parent)
{
}

Vr7SimulatorPty::~Vr7SimulatorPty()
{
    close();
}

bool Vr7SimulatorPty::open()
{
    close();
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        return false;
    // Raw both ways: CR LF must reach each side unchanged.
    struct termios settings;
    tcgetattr(m_slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(m_slave, TCSANOW, &settings);
    // Reading until nothing is left and flushing until the terminal is full both rely on calls
    // that return instead of blocking.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slavePath = QString::fromLocal8Bit(name);

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &Vr7SimulatorPty::onReadable);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // Enabled only while bytes are queued; a writable master would otherwise wake the event loop
    // continually.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &Vr7SimulatorPty::flush);
    return true;
}

void Vr7SimulatorPty::close()
{
    if (m_closeTimer)
        m_closeTimer->stop();
    // The notifiers go before the descriptors they watch are closed.
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = -1;
    m_slave = -1;
    m_pending.clear();
}

bool Vr7SimulatorPty::isOpen() const
{
    return m_master >= 0;
}

QString Vr7SimulatorPty::slavePath() const
{
    return m_slavePath;
}

void Vr7SimulatorPty::write(const QByteArray& bytes)
{
    if (!isOpen())
        return;
    m_pending.append(bytes);
    flush();
}

void Vr7SimulatorPty::onReadable()
{
    char chunk[4096];
    QByteArray received;
    for (;;) {
        const ssize_t count = ::read(m_master, chunk, sizeof(chunk));
        if (count <= 0)
            break;
        received.append(chunk, static_cast<int>(count));
    }
    if (!received.isEmpty())
        Q_EMIT bytesReceived(received);
}

void Vr7SimulatorPty::flush()
{
    while (!m_pending.isEmpty()) {
        const ssize_t written = ::write(m_master, m_pending.constData(), static_cast<size_t>(m_pending.size()));
        // A full terminal leaves the rest queued, and the write notifier resumes the flush.
        if (written <= 0)
            break;
        m_pending.remove(0, static_cast<int>(written));
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_pending.isEmpty());
}

void Vr7SimulatorPty::closeWhenRead()
{
    if (!m_closeTimer) {
        m_closeTimer = new QTimer(this);
        m_closeTimer->setInterval(5);
        connect(m_closeTimer, &QTimer::timeout, this, &Vr7SimulatorPty::closeIfRead);
    }
    m_emptyChecks = 0;
    m_closeTimer->start();
}

void Vr7SimulatorPty::closeIfRead()
{
    // Written bytes pass through the kernel's buffers before the reader's queue shows them:
    // the queue must stay empty for a while.
    int unread = 0;
    // Any queued or unread byte, or a failed query, starts the count over.
    if (isOpen() && (!m_pending.isEmpty() || ioctl(m_slave, FIONREAD, &unread) != 0 || unread > 0)) {
        m_emptyChecks = 0;
        return;
    }
    // Ten quiet checks at 5 ms intervals make about 50 ms.
    if (isOpen() && ++m_emptyChecks < 10)
        return;
    // This also stops the timer, so closedWhenRead is emitted once per request.
    close();
    Q_EMIT closedWhenRead();
}
