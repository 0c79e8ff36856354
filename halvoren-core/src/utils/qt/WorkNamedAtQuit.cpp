#include "utils/qt/WorkNamedAtQuit.h"

#include <atomic>

namespace {
// Touched on the window's thread only.
QList<WorkNamedAtQuit*>& listed()
{
    static QList<WorkNamedAtQuit*> works;
    return works;
}

std::atomic<bool> stoppedByTheQuit{false};
} // namespace

class WorkNamedAtQuitPrivate
{
public:
    QString m_description;
    std::function<void()> m_stopShort;
};

WorkNamedAtQuit::WorkNamedAtQuit(const QString& description, std::function<void()> stopShort, QObject* parent)
    : QObject(parent)
    , d(new WorkNamedAtQuitPrivate{description, std::move(stopShort)})
{
    listed().append(this);
    // A work begun after a quit's stop is no part of that end (a window opened again).
    stoppedByTheQuit = false;
}

WorkNamedAtQuit::~WorkNamedAtQuit()
{
    listed().removeAll(this);
}

QString WorkNamedAtQuit::description() const
{
    return d->m_description;
}

void WorkNamedAtQuit::stopShort()
{
    stoppedByTheQuit = true;
    if (d->m_stopShort)
        d->m_stopShort();
}

QList<WorkNamedAtQuit*> WorkNamedAtQuit::underWay()
{
    return listed();
}

bool WorkNamedAtQuit::quitStoppedWorks()
{
    return stoppedByTheQuit;
}
