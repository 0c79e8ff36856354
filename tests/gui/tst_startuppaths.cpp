/*
 * Builds a small installation in a temporary folder, creates a StartupPaths for its bin folder and
 * compares the paths it answers with the expected ones. The first table leaves the stored per-user
 * paths empty, and the second stores them before asking. Table paths are written with a
 * placeholder, because the temporary folder's name is known only at run time. Stored paths pass
 * through GlobalSettings: a helper writes them with one object and the test reads them with
 * another. They would therefore carry over from row to row if init did not blank them first.
 */
#include "TestSetup.h"
#include "application/StartupPaths.h"

#include "settings/GlobalSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Where the program looks for its files from its own folder and the stored per-user
// folders: the installation's fall-backs, skipped subfolders, and the rules file that
// falls back to the shipped one when the user's folder does not hold it.
class TestStartupPaths : public QObject
{
    Q_OBJECT

    QString m_root;
    // Owns the installation on disk: deleting the object removes the folder and all that a row
    // created in it.
    QScopedPointer<QTemporaryDir> m_folder;

    // Paths are relative to the installation. mkpath also creates missing parents, so
    // "models/pattern" gives both folders, and it succeeds when the folder already exists.
    void makeFolders(const QStringList& folders)
    {
        for (const QString& folder : folders)
            QVERIFY(QDir().mkpath(m_root + QLatin1Char('/') + folder));
    }

    // Creates an empty file, enough for a test that looks only at where a file is. Its folder must
    // exist already, so makeFolders has to run first.
    void touch(const QString& relative)
    {
        QFile file(m_root + QLatin1Char('/') + relative);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // "<root>" in a path of the tables stands for the test's installation.
    QString expand(QString path) const
    {
        // QString::replace changes the string in place, which is why the path is taken by value. A
        // path without the placeholder, such as "mine", comes back unchanged.
        return path.replace(QStringLiteral("<root>"), m_root);
    }

    // The object written to ends with this call, so the tests depend on the values being found
    // again by the GlobalSettings they create afterwards.
    static void storeUserPaths(const QString& user, const QString& save, const QString& models)
    {
        GlobalSettings global;
        global.setUserSettingsPath(user);
        global.setSaveSettingsPath(save);
        global.setModelsSettingsPath(models);
    }

private slots:
    void init()
    {
        // Qt Test calls init before every data row, so a row never sees folders made by an earlier
        // one. The reset also deletes the previous temporary folder.
        m_folder.reset(new QTemporaryDir);
        m_root = m_folder->path();
        storeUserPaths(QString(), QString(), QString());
    }

    void installationFoldersWithoutStoredPaths_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("logConfiguration");
        QTest::addColumn<QString>("defaults");
        QTest::addColumn<QString>("translations");
        QTest::addColumn<QString>("patterns");

        QTest::newRow("complete installation")
            << QStringList{"bin", "config", "i18n", "models/pattern"} << "<root>/config/log4cplus.properties"
            << "<root>/config/halvoren.properties" << "<root>/i18n" << "<root>/models/pattern";
        QTest::newRow("no config folder: files looked for one level up")
            << QStringList{"bin", "i18n", "models/pattern"} << "<root>/log4cplus.properties"
            << "<root>/halvoren.properties" << "<root>/i18n" << "<root>/models/pattern";
        // Each missing subfolder gives way to its parent: i18n to the installation's root, and
        // models/pattern to models.
        QTest::newRow("models without pattern, no i18n")
            << QStringList{"bin", "config", "models"} << "<root>/config/log4cplus.properties"
            << "<root>/config/halvoren.properties" << "<root>" << "<root>/models";
    }

    void installationFoldersWithoutStoredPaths()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, logConfiguration);
        QFETCH(QString, defaults);
        QFETCH(QString, translations);
        QFETCH(QString, patterns);
        makeFolders(folders);
        // The program folder is bin, while most of the expected paths lie beside it, one level up.
        const StartupPaths paths(m_root + QStringLiteral("/bin"));
        const GlobalSettings global;

        QCOMPARE(paths.logConfigurationFile(), expand(logConfiguration));
        QCOMPARE(paths.settingsDefaultsFile(), expand(defaults));
        QCOMPARE(paths.translationsFolder(), expand(translations));
        QCOMPARE(paths.patternFolder(global), expand(patterns));
        // Without a stored user folder the user's settings file is expected beside the program,
        // not in config where the defaults are.
        QCOMPARE(paths.userSettingsFile(global), expand(QStringLiteral("<root>/bin/halvoren.properties")));
        // No row creates a saves or manuals folder, so these paths are expected whether or not the
        // folder exists.
        QCOMPARE(paths.saveFolder(global), expand(QStringLiteral("<root>/saves")));
        // The rules file is expected in the same folder as the defaults, so only the file name is
        // exchanged. In the row without config this gives
        // "<root>/healthStateValidator.properties".
        QCOMPARE(paths.healthStateRulesFile(global), expand(defaults).replace(QStringLiteral("halvoren.properties"),
                                                                              QStringLiteral("healthStateValidator.properties")));
        QCOMPARE(paths.manualsFolder(), expand(QStringLiteral("<root>/manuals")));
    }

    void storedUserPaths_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("userFolder");
        QTest::addColumn<QString>("userSettings");
        QTest::addColumn<QString>("rules");

        QTest::newRow("existing user folder holding its rules")
            << QStringList{"bin", "config", "user"} << QStringList{"user/healthStateValidator.properties"} << "<root>/user"
            << "<root>/user/halvoren.properties" << "<root>/user/healthStateValidator.properties";
        // Only the rules fall back. The user's settings file is still expected in the user folder,
        // although it does not exist there either.
        QTest::newRow("existing user folder without rules: the shipped rules")
            << QStringList{"bin", "config", "user"} << QStringList{} << "<root>/user"
            << "<root>/user/halvoren.properties" << "<root>/config/healthStateValidator.properties";
        QTest::newRow("missing user folder: program folder and shipped rules")
            << QStringList{"bin", "config"} << QStringList{} << "<root>/gone"
            << "<root>/bin/halvoren.properties" << "<root>/config/healthStateValidator.properties";
        // The stored value holds no placeholder, so it reaches the settings as plain "mine" and
        // must be resolved against bin rather than the process's working directory.
        QTest::newRow("relative user folder, taken from the program folder")
            << QStringList{"bin/mine", "config"} << QStringList{"bin/mine/healthStateValidator.properties"} << "mine"
            << "<root>/bin/mine/halvoren.properties" << "<root>/bin/mine/healthStateValidator.properties";
    }

    void storedUserPaths()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QString, userFolder);
        QFETCH(QString, userSettings);
        QFETCH(QString, rules);
        makeFolders(folders);
        for (const QString& file : files)
            touch(file);
        // Neither mysaves nor mymodels exists at this point. Both are still expected back as
        // stored, unlike a missing user folder, which is given up for the program folder.
        storeUserPaths(expand(userFolder), expand(QStringLiteral("<root>/mysaves")), expand(QStringLiteral("<root>/mymodels")));
        const StartupPaths paths(m_root + QStringLiteral("/bin"));
        const GlobalSettings global;

        QCOMPARE(paths.userSettingsFile(global), expand(userSettings));
        QCOMPARE(paths.healthStateRulesFile(global), expand(rules));
        QCOMPARE(paths.saveFolder(global), expand(QStringLiteral("<root>/mysaves")));
        // A stored models folder without its pattern subfolder is used as it is.
        QCOMPARE(paths.patternFolder(global), expand(QStringLiteral("<root>/mymodels")));
        // The same StartupPaths object must notice a folder created after it was built, so the
        // pattern subfolder has to be looked for at each call.
        makeFolders({QStringLiteral("mymodels/pattern")});
        QCOMPARE(paths.patternFolder(global), expand(QStringLiteral("<root>/mymodels/pattern")));
    }
};

HALVOREN_TEST_MAIN(TestStartupPaths)
#include "tst_startuppaths.moc"
