#ifndef HALVOREN_TESTCORE_H
#define HALVOREN_TESTCORE_H

#include <QScopedPointer>

class DataManager;
class DataSourceController;
class TestCorePrivate;

// The core a test owns in place of the program's: a data manager and a data source controller
// bound to each other, the controller loading the staged driver plug-ins.
class TestCore
{
public:
    TestCore();
    ~TestCore();

    DataManager* dataManager() const;
    DataSourceController* controller() const;

    // Deletes the controller and the data manager, waits (5 s at the most) for the pool workers
    // they left to end and delivers the events they posted; false when workers still run.
    bool shutDown();

private:
    Q_DISABLE_COPY(TestCore)
    QScopedPointer<TestCorePrivate> d;
};

#endif // HALVOREN_TESTCORE_H
