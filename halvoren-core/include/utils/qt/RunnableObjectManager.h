#ifndef HALVOREN_RUNNABLEOBJECTMANAGER_H
#define HALVOREN_RUNNABLEOBJECTMANAGER_H

#include "HalvorenCoreExport.h"
#include <QObject>
#include <QScopedPointer>

class RunnableObject;

// Deletes, in the GUI thread, every worker registered with it once its loop has ended.
class HALVOREN_CORE_EXPORT RunnableObjectManager : public QObject
{
    Q_OBJECT
public:
    static RunnableObjectManager* instance();

    void registerRunnable(RunnableObject* runnable);

private Q_SLOTS:
    void onRunnableObjectFinished();

private:
    RunnableObjectManager() = default;
    static QScopedPointer<RunnableObjectManager> m_sInstance;
};

#endif // HALVOREN_RUNNABLEOBJECTMANAGER_H
