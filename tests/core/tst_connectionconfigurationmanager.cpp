/*
 * Checks the stored list of recent connection configurations: its order, its limit of five, its
 * indexes, and how it copes with an incomplete entry or no settings. Qt Test calls init() before
 * each test, which gives every test an empty settings store in a new temporary folder. A test then
 * passes the settings to its own manager, changes the list, and reads the result from the manager
 * or, through storedPorts(), from the settings. In the ordering tests the port identifies the
 * entry, so a list of ports spells out the expected order.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "ConnectionConfigurationManager.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Halvoren::Core::Log;

class TestConnectionConfigurationManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void keepsTheFiveNewestFirst();
    void sameConfigurationTwiceGivesTwoEntries();
    void moveToTop();
    void moveOutOfRangeChangesNothing();
    void entryWithoutNameIsSkippedButKeepsIndexes();
    void listedConfigurationsNeverHoldTheManagerKeys();
    void withoutSettingsTheListChangesAndAnErrorIsLogged();

private:
    Configuration configuration(int port) const { return {{"port", port}}; }
    QList<int> storedPorts() const;

    // Members are destroyed in reverse order: the settings go before the store whose raw pointer
    // they hold, and the store before its folder.
    QScopedPointer<QTemporaryDir> m_folder;
    QScopedPointer<FileSettings> m_store;
    QScopedPointer<HalvorenSettings> m_settings;
};

void TestConnectionConfigurationManager::init()
{
    m_folder.reset(new QTemporaryDir);
    m_store.reset(new FileSettings);
    m_store->loadFile(m_folder->filePath("halvoren.properties"), false);
    m_settings.reset(new HalvorenSettings);
    m_settings->setSettings(m_store.data());
}

// Reads the settings rather than the manager, so a change that was made in memory but not saved
// fails the comparison. An entry without a port would show up as 0.
QList<int> TestConnectionConfigurationManager::storedPorts() const
{
    QList<int> ports;
    for (const QVariantMap& entry : m_settings->getConnexions())
        ports.append(entry.value("port").toInt());
    return ports;
}

void TestConnectionConfigurationManager::keepsTheFiveNewestFirst()
{
    ConnectionConfigurationManager manager;
    manager.setSettings(m_settings.data());
    // Created after setSettings(), so the count covers the additions alone.
    QSignalSpy changed(&manager, &ConnectionConfigurationManager::recentConfigurationsChanged);
    for (int port = 1; port <= 6; ++port)
        manager.addConfiguration("VR7", "1.0", QStringLiteral("port %1").arg(port), configuration(port));

    QCOMPARE(changed.count(), 6);
    QCOMPARE(manager.getNumberOfConnectionConfiguration(), 5);
    // The sixth addition pushes out port 1, the oldest.
    QCOMPARE(storedPorts(), QList<int>({6, 5, 4, 3, 2}));

    // A longer stored list (written by hand) is cut at the next addition.
    QList<QVariantMap> longList;
    for (int port = 10; port < 17; ++port)
        longList.append({{"name", "VR7"}, {"port", port}});
    m_settings->saveConnexions(longList);
    // The long list was saved without the manager, which keeps a list of its own, so the settings
    // are handed over again to load it.
    manager.setSettings(m_settings.data());
    manager.addConfiguration("VR7", "1.0", "new", configuration(99));
    // Seven stored entries plus the new one make eight; the last three (14, 15, 16) go in one cut.
    QCOMPARE(storedPorts(), QList<int>({99, 10, 11, 12, 13}));
}

void TestConnectionConfigurationManager::sameConfigurationTwiceGivesTwoEntries()
{
    ConnectionConfigurationManager manager;
    manager.setSettings(m_settings.data());
    manager.addConfiguration("VR7", "1.0", "same", configuration(4001));
    manager.addConfiguration("VR7", "1.0", "same", configuration(4001));
    const QList<ConfigurationObject> infos = manager.getConnectionConfigurationInfos();
    // Equal entries are not merged; only idx, the position in the list, tells them apart.
    QCOMPARE(infos.size(), 2);
    QCOMPARE(infos.at(0).config, infos.at(1).config);
    QCOMPARE(infos.at(0).idx, 0);
    QCOMPARE(infos.at(1).idx, 1);
}

void TestConnectionConfigurationManager::moveToTop()
{
    ConnectionConfigurationManager manager;
    manager.setSettings(m_settings.data());
    // Adding from 5 down to 1 puts port 1 on top, so each port equals its index plus one.
    for (int port = 5; port >= 1; --port)
        manager.addConfiguration("VR7", "1.0", "d", configuration(port));
    QCOMPARE(storedPorts(), QList<int>({1, 2, 3, 4, 5}));

    QSignalSpy changed(&manager, &ConnectionConfigurationManager::recentConfigurationsChanged);
    // Index 3 holds port 4. It moves to the front, ports 1 to 3 slip down one place and port 5
    // stays last.
    manager.moveConfigurationObjectToTop(3);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(storedPorts(), QList<int>({4, 1, 2, 3, 5}));
}

void TestConnectionConfigurationManager::moveOutOfRangeChangesNothing()
{
    ConnectionConfigurationManager manager;
    manager.setSettings(m_settings.data());
    for (int port = 1; port <= 5; ++port)
        manager.addConfiguration("VR7", "1.0", "d", configuration(port));
    QSignalSpy changed(&manager, &ConnectionConfigurationManager::recentConfigurationsChanged);
    // With five entries the valid indexes are 0 to 4, so 5 and -1 are the nearest invalid ones on
    // either side.
    manager.moveConfigurationObjectToTop(5);
    manager.moveConfigurationObjectToTop(-1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(storedPorts(), QList<int>({5, 4, 3, 2, 1}));
}

void TestConnectionConfigurationManager::entryWithoutNameIsSkippedButKeepsIndexes()
{
    m_settings->saveConnexions({{{"name", "A"}, {"port", 1}}, {{"port", 2}}, {{"name", "C"}, {"port", 3}}});
    ConnectionConfigurationManager manager;
    manager.setSettings(m_settings.data());

    LogCapture capture;
    const QList<ConfigurationObject> infos = manager.getConnectionConfigurationInfos();
    QCOMPARE(manager.getNumberOfConnectionConfiguration(), 3);
    QCOMPARE(infos.size(), 2);
    QCOMPARE(infos.at(0).idx, 0);
    QCOMPARE(infos.at(0).name, QStringLiteral("A"));
    // C keeps its stored position 2, not its position 1 in this shorter list, so idx still fits
    // moveConfigurationObjectToTop().
    QCOMPARE(infos.at(1).idx, 2);
    QCOMPARE(infos.at(1).name, QStringLiteral("C"));
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Impossible de récupérer les informations")));
}

void TestConnectionConfigurationManager::listedConfigurationsNeverHoldTheManagerKeys()
{
    ConnectionConfigurationManager manager;
    manager.setSettings(m_settings.data());
    // The driver's configuration uses two keys that the manager needs for itself. The manager's
    // values win, and its keys are taken out of config again, which leaves the address alone.
    manager.addConfiguration("VR7", "2.1", "TCP 10.0.0.1",
                             {{"name", "driver's own"}, {"description", "x"}, {"Address", "10.0.0.1"}});
    const ConfigurationObject info = manager.getConnectionConfigurationInfos().first();
    QCOMPARE(info.name, QStringLiteral("VR7"));
    QCOMPARE(info.version, QStringLiteral("2.1"));
    QCOMPARE(info.description, QStringLiteral("TCP 10.0.0.1"));
    QCOMPARE(info.config, Configuration({{"Address", "10.0.0.1"}}));
}

void TestConnectionConfigurationManager::withoutSettingsTheListChangesAndAnErrorIsLogged()
{
    // No setSettings() here: the addition still reaches the list in memory and emits the signal,
    // and only the saving fails.
    LogCapture capture;
    ConnectionConfigurationManager manager;
    QSignalSpy changed(&manager, &ConnectionConfigurationManager::recentConfigurationsChanged);
    manager.addConfiguration("VR7", "1.0", "d", configuration(1));
    QCOMPARE(manager.getNumberOfConnectionConfiguration(), 1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("aucun gestionnaire de préférences")));

    manager.cleanConfiguration();
    QCOMPARE(manager.getNumberOfConnectionConfiguration(), 0);
}

// The test class is declared in a .cpp file, so the moc output must be included after it for
// Q_OBJECT to link.
HALVOREN_TEST_MAIN(TestConnectionConfigurationManager)
#include "tst_connectionconfigurationmanager.moc"
