#ifndef HALVORENGUITEST_H
#define HALVORENGUITEST_H

#include "TestSetup.h"
#include "application/HalvorenApplication.h"

#include <QTimer>

// HALVOREN_TEST_MAIN for tests of the whole program: the application object is the
// program's own, so the main window finds its managers and event detectors. As the
// program does, the event loop ends with a quit, whose aboutToQuit stops the pool workers
// the application would otherwise wait for.
#define HALVOREN_GUI_TEST_MAIN(TestObject)             \
    int main(int argc, char** argv)                    \
    {                                                  \
        TestSetup::prepareEnvironment();               \
        HalvorenApplication app(argc, argv);           \
        TestSetup setup;                               \
        TestObject test;                               \
        QTEST_SET_MAIN_SOURCE_PATH                     \
        const int result = QTest::qExec(&test, argc, argv); \
        QTimer::singleShot(0, &app, &QCoreApplication::quit); \
        app.exec();                                    \
        return result;                                 \
    }

#endif // HALVORENGUITEST_H
