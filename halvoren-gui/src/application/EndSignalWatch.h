#ifndef ENDSIGNALWATCH_H
#define ENDSIGNALWATCH_H

#include <QObject>

class QSocketNotifier;

// SIGTERM (a logout, a shutdown, a task manager's "end process"), SIGHUP (the terminal
// closed) and SIGINT (Ctrl+C) kill a program at once by default: its device still streaming
// or exciting, its files half written. While a watch lives they are caught and told by
// `received` on the thread that made the watch. The handler itself only writes the signal's
// number to a socket pair, the one thing safe to do there; a notifier reads it.
class EndSignalWatch : public QObject
{
    Q_OBJECT
public:
    explicit EndSignalWatch(QObject* parent = nullptr);
    // The former handlers come back.
    ~EndSignalWatch() override;

    // "SIGTERM", "SIGHUP", "SIGINT", else the number.
    static QString name(int signal);

Q_SIGNALS:
    void received(int signal);

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
};

#endif // ENDSIGNALWATCH_H
