/*
 * Readies a test process in two stages: the platform before the application object exists, then
 * settings paths, logging and meta types in the constructor.
 */
#include "TestSetup.h"

#include "CoreSetup.h"
#include "log/LoggerFactory.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

void TestSetup::prepareEnvironment()
{
    // A platform already set in the environment wins, so a run can still use a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

TestSetup::TestSetup()
    : m_settingsFolder(new QTemporaryDir)
{
    QStandardPaths::setTestModeEnabled(true);
    // setPath affects only QSettings objects created after it, so both formats are redirected
    // before a test opens any.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsFolder->path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder->path());
    QThread::currentThread()->setObjectName(QStringLiteral("Main Thread"));
    Halvoren::Core::Log::LoggerFactory::instance().initialize(QStringLiteral(HALVOREN_TEST_LOG_CONFIG));
    CoreSetup::registerMetaTypes();
}

TestSetup::~TestSetup() = default;

QString TestSetup::settingsLocation() const
{
    return m_settingsFolder->path();
}

QString TestSetup::testData(const QString& relativePath)
{
    return QStringLiteral(HALVOREN_TESTDATA_DIR "/") + relativePath;
}
