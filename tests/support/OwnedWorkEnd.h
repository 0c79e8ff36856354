#ifndef HALVOREN_OWNEDWORKEND_H
#define HALVOREN_OWNEDWORKEND_H

class QObject;

// The end of the off-window work an object owns (an export's write, for instance), which goes
// on after the call that started it returned.
class OwnedWorkEnd
{
public:
    // Waits, running the event loop, until none of the owner's off-window works is under way
    // and what follows each has run; false after `msecs`.
    static bool wait(const QObject* owner, int msecs = 30000);
};

#endif // HALVOREN_OWNEDWORKEND_H
