/*
 * Builds a data manager and a controller for one test and takes them down in a fixed order. The
 * constructor links the two before the plug-ins load; shutDown() undoes this, from the destructor
 * at the latest. After it, dataManager() and controller() return null.
 */
#include "TestCore.h"

#include "DataManager.h"
#include "DataSourceController.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

namespace {

// The controller is a process-wide singleton whose destructor is kept from its users; a test
// owns one of its own.
class OwnedController : public DataSourceController
{
public:
    OwnedController() = default;
    ~OwnedController() override = default;
};

} // namespace

class TestCorePrivate
{
public:
    QScopedPointer<DataManager> m_dataManager{new DataManager};
    QScopedPointer<OwnedController> m_controller{new OwnedController};
};

TestCore::TestCore()
    : d(new TestCorePrivate)
{
    d->m_controller->setDataManager(d->m_dataManager.data());
    d->m_dataManager->setDataSourceController(d->m_controller.data());
    d->m_controller->initialize(QStringLiteral(HALVOREN_STAGE_DIR "/plugins"));
}

TestCore::~TestCore()
{
    shutDown();
}

DataManager* TestCore::dataManager() const
{
    return d->m_dataManager.data();
}

DataSourceController* TestCore::controller() const
{
    return d->m_controller.data();
}

bool TestCore::shutDown()
{
    // Makes a second call harmless, such as the destructor's after an explicit shutDown().
    if (!d->m_controller)
        return true;
    // The controller goes first, while the manager it was given still exists.
    d->m_controller.reset();
    d->m_dataManager.reset();
    const bool idle = QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 5000);
    if (!idle)
        qWarning("TestCore: %d pool workers still run 5 s after the core was deleted",
                 QThreadPool::globalInstance()->activeThreadCount());
    // Comes after the wait, so events the workers posted to this thread before ending are
    // delivered too.
    QCoreApplication::sendPostedEvents();
    return idle;
}
