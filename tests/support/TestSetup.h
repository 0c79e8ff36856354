#ifndef HALVOREN_TESTSETUP_H
#define HALVOREN_TESTSETUP_H

#include <QApplication>
#include <QScopedPointer>
#include <QString>
#include <QTest>

class QTemporaryDir;

// One-call set-up of a test process: offscreen platform, a private settings location
// (so no test touches the user's home or another test's files), the cross-thread meta
// types and logging.
class TestSetup
{
public:
    // Before the application object exists.
    static void prepareEnvironment();

    TestSetup();
    ~TestSetup();

    // Root of this process's private settings location.
    QString settingsLocation() const;

    // A file of tests/data.
    static QString testData(const QString& relativePath);

private:
    QScopedPointer<QTemporaryDir> m_settingsFolder;
};

#define HALVOREN_TEST_MAIN(TestObject)                 \
    int main(int argc, char** argv)                    \
    {                                                  \
        TestSetup::prepareEnvironment();               \
        QApplication app(argc, argv);                  \
        TestSetup setup;                               \
        TestObject test;                               \
        QTEST_SET_MAIN_SOURCE_PATH                     \
        return QTest::qExec(&test, argc, argv);        \
    }

#endif // HALVOREN_TESTSETUP_H
