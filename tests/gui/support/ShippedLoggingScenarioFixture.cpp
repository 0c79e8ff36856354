#include "ShippedLoggingScenarioFixture.h"

#include "TestInstallation.h"

#include <QFile>
#include <QTest>

void ShippedLoggingScenarioFixture::initTestCase()
{
    initTestCase({});
}

void ShippedLoggingScenarioFixture::initTestCase(const std::function<void(const TestInstallation&)>& prepare)
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    ScenarioFixture::initTestCase([&prepare](const TestInstallation& installation) {
        installation.useShippedLogging();
        if (prepare)
            prepare(installation);
    });
}

QString ShippedLoggingScenarioFixture::logFolder() const
{
    return m_home.filePath(QStringLiteral(".local/share/halvoren"));
}
