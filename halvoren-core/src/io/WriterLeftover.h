#ifndef HALVOREN_WRITERLEFTOVER_H
#define HALVOREN_WRITERLEFTOVER_H

#include <QByteArray>

// A file or folder named with a writer's own mark, which its writer holds locked (flock) for
// as long as it lives. It was left by a writer killed half-way only when no one holds it and
// it is older than the moment between its making and its lock: only then may it go. A user's
// entry, named like it by chance, is never looked at: the caller matches the mark first.
class WriterLeftover
{
public:
    explicit WriterLeftover(const QByteArray& path);
    // Lets go of the lock isDead() took.
    ~WriterLeftover();
    WriterLeftover(const WriterLeftover&) = delete;
    WriterLeftover& operator=(const WriterLeftover&) = delete;

    // Whether the entry is a dead writer's: then it stays locked until this object goes, so
    // that it can be removed without a living writer taking it meanwhile. A link is never one.
    bool isDead();

    // Takes the lock by which a living writer keeps `descriptor`'s entry its own.
    static void holdOwn(int descriptor);

private:
    int m_descriptor;
};

#endif // HALVOREN_WRITERLEFTOVER_H
