#ifndef HALVOREN_OFFWINDOWWORK_H
#define HALVOREN_OFFWINDOWWORK_H

#include "HalvorenCoreExport.h"

#include <functional>

// Runs file work that may wait long (a disk with network delays, a target another program
// holds locked for a while) on a thread of its own, while the window goes on painting and
// running its timers; the operator's input waits for the work's end, as behind a modal
// question. The caller finds the work done when the call returns, as if it had run in place.
// Off the window's thread, or without an application, the work runs in place.
class HALVOREN_CORE_EXPORT OffWindowWork
{
public:
    static void run(const std::function<void()>& work);
};

#endif // HALVOREN_OFFWINDOWWORK_H
