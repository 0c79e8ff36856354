#include "utils/qt/RunnableObjectManager.h"

#include "log/LoggerFactory.h"
#include "utils/qt/RunnableObject.h"

using namespace Halvoren::Core::Log;

// Created when the core library is loaded, so it lives in the loading (GUI) thread.
QScopedPointer<RunnableObjectManager> RunnableObjectManager::m_sInstance(new RunnableObjectManager);

namespace {
// Taken on use: logging is not configured yet when the library loads.
HalvorenLogger managerLogger()
{
    return LoggerFactory::instance().getLogger(QStringLiteral("RunnableObjectManager"));
}
}

RunnableObjectManager* RunnableObjectManager::instance()
{
    return m_sInstance.data();
}

void RunnableObjectManager::registerRunnable(RunnableObject* runnable)
{
    HALVOREN_LOG(managerLogger(), LogLevels::Debug, QStringLiteral("registerRunnable"));
    connect(runnable, &RunnableObject::workFinished, this, &RunnableObjectManager::onRunnableObjectFinished);
}

void RunnableObjectManager::onRunnableObjectFinished()
{
    HALVOREN_LOG(managerLogger(), LogLevels::Debug, QStringLiteral("registerRunnable::onRunnableObjectFinished()"));
    // The destructor waits for the few instructions of run() left after the signal.
    delete qobject_cast<RunnableObject*>(sender());
}
