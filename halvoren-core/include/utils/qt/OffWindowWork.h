#ifndef HALVOREN_OFFWINDOWWORK_H
#define HALVOREN_OFFWINDOWWORK_H

#include "HalvorenCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QStringList>

#include <functional>

class OffWindowWorkPrivate;

// Runs file work that may wait long (a disk with network delays, a target another program
// holds locked for a while) on a thread of its own and returns at once: the window's thread
// goes on with its events, and what follows the work runs on it later, from its own event
// loop, never from a nested one. Its owner's operation is under way until then, which
// isUnderWay() says. Works started meanwhile run one after another, in order.
// Off the window's thread, or without an application, the work and what follows run in place.
class HALVOREN_CORE_EXPORT OffWindowWork : public QObject
{
    Q_OBJECT
public:
    // What a work does to the files it names.
    enum class FileWork
    {
        Writing,
        Removal
    };

    explicit OffWindowWork(QObject* parent = nullptr);
    // Waits for the work running, so that what it uses may go after it; what would have
    // followed it, and the works not started, are dropped.
    ~OffWindowWork() override;

    // `work` runs off the window's thread and touches only what it owns; `then` runs on this
    // object's thread once the work ended. `writtenFile` names, for the operator, the file the
    // work writes: the work is then among FilesBeingWritten, which the program's quit waits
    // for. A removal names the files it removes the same way.
    void start(std::function<void()> work, std::function<void()> then = {}, const QString& writtenFile = QString(),
               FileWork fileWork = FileWork::Writing);
    bool isUnderWay() const;

    // The file the work running now writes (or removes), empty when it names none.
    QString fileBeingWritten() const;
    // The work running now removes the files it names.
    bool isRemoving() const;
    // The files of the writes waiting their turn, in order.
    QStringList filesWaiting() const;
    // The files of the removals waiting their turn, in order.
    QStringList removalsWaiting() const;
    // Drops the waiting works that name a file, and what would have followed them; the work
    // running goes on.
    void dropWaitingWrites();

Q_SIGNALS:
    // None of its works writes a named file any more, what followed them done.
    void writesEnded();

private:
    void startNext();
    void onWorkFinished();
    void unlistOnceNothingWrites();
    QStringList filesWaiting(FileWork fileWork) const;

    QScopedPointer<OffWindowWorkPrivate> d;
};

#endif // HALVOREN_OFFWINDOWWORK_H
