/*
 * Carries process signals into the Qt event loop: the handler writes a byte to a socket pair, and
 * the notifier at the other end has onReadable emit it. The sockets and former actions are shared
 * by the whole process, so a second watch made while one lives catches nothing.
 */
#include "EndSignalWatch.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const int watchedSignals[] = {SIGTERM, SIGHUP, SIGINT};
const int watchedCount = int(sizeof(watchedSignals) / sizeof(watchedSignals[0]));

// One watch at a time: the handler finds its socket here.
std::atomic<int> writeEnd{-1};
int readEnd = -1;
struct sigaction formerActions[watchedCount];

extern "C" void onSignal(int signal)
{
    // The handler may interrupt code about to read errno, which write can change.
    const int savedErrno = errno;
    const int socket = writeEnd.load();
    if (socket >= 0) {
        // A full socket already holds an end to come: this one adds nothing.
        const unsigned char number = static_cast<unsigned char>(signal);
        const ssize_t written = ::write(socket, &number, 1);
        (void)written;
    }
    errno = savedErrno;
}

// Programs started by exec do not inherit the socket. Non-blocking, a full socket cannot hold up
// the handler, and the read loop ends once it is empty.
void keepFromChildren(int socket)
{
    ::fcntl(socket, F_SETFD, FD_CLOEXEC);
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
}
} // namespace

EndSignalWatch::EndSignalWatch(QObject* parent)
    : QObject(parent)
{
    int sockets[2];
    if (writeEnd.load() >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0)
        return;
    keepFromChildren(sockets[0]);
    keepFromChildren(sockets[1]);
    readEnd = sockets[0];
    // Set before the handlers are installed, so the first signal already finds its socket.
    writeEnd.store(sockets[1]);
    m_notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignalWatch::onReadable);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // The program's own calls go on as if nothing happened; the end comes through the loop.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < watchedCount; ++i)
        ::sigaction(watchedSignals[i], &action, &formerActions[i]);
}

EndSignalWatch::~EndSignalWatch()
{
    // A watch that caught nothing must leave the living one's handlers and sockets alone.
    if (!m_notifier)
        return;
    for (int i = 0; i < watchedCount; ++i)
        ::sigaction(watchedSignals[i], &formerActions[i], nullptr);
    const int socket = writeEnd.exchange(-1);
    // Goes before its socket is closed, so it never watches a closed descriptor.
    delete m_notifier;
    ::close(socket);
    ::close(readEnd);
    readEnd = -1;
}

QString EndSignalWatch::name(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        return QString::number(signal);
    }
}

void EndSignalWatch::onReadable()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    // One byte is one signal: SIGTERM then SIGINT gives two emissions, in that order.
    while ((count = ::read(readEnd, numbers, sizeof(numbers))) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT received(numbers[i]);
    }
}
