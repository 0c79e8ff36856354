#ifndef HALVOREN_WORKNAMEDATQUIT_H
#define HALVOREN_WORKNAMEDATQUIT_H

#include "HalvorenCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QString>

#include <functional>

class WorkNamedAtQuitPrivate;

// An operation of the window's thread that writes a file as its data come (a download of the
// device's memory), named by the program's quit beside the files it writes itself
// (FilesBeingWritten::works()): the quit waits for it, and "Quitter sans attendre" stops it
// short, its owner keeping what it wrote and telling where. Listed from its making to its end.
class HALVOREN_CORE_EXPORT WorkNamedAtQuit : public QObject
{
    Q_OBJECT
public:
    // `description` names the work and its file for the operator; `stopShort` ends it early.
    WorkNamedAtQuit(const QString& description, std::function<void()> stopShort, QObject* parent = nullptr);
    ~WorkNamedAtQuit() override;

    QString description() const;
    // Called by the program's quit only.
    void stopShort();
    // Whether the program's quit stopped a work short since the last work began: what such a
    // work leaves is for the next start to tell (LeftAtEnd). Readable from any thread.
    static bool quitStoppedWorks();

    // The works under way on the window's thread, oldest first.
    static QList<WorkNamedAtQuit*> underWay();

private:
    QScopedPointer<WorkNamedAtQuitPrivate> d;
};

#endif // HALVOREN_WORKNAMEDATQUIT_H
