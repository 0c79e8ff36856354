/*
 * Checks the settings classes against real files: tests write files in INI form into a temporary
 * folder, load them, then compare the values read, the messages logged and the bytes left on disk.
 * FileSettings loads one file, MultiSettings stacks several stores, HalvorenSettings puts typed
 * getters and setters over a store, and SettingsFactory puts the application file and the user
 * file together as at program start. Several tests use an inner block to destroy the stores before
 * they look at the disk or build a new factory, which stands for the next start. Stores are
 * declared before the objects given their addresses, so that they are destroyed after them.
 */
#include "FailingDisk.h"
#include "LogCapture.h"
#include "SettingsFiles.h"
#include "TestSetup.h"
#include "TypedNumberCases.h"

#include "settings/FileSettings.h"
#include "settings/GlobalSettings.h"
#include "settings/HalvorenSettings.h"
#include "settings/MultiSettings.h"
#include "settings/SettingsFactory.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Halvoren::Core::Log;

// What the settings read and hold: the layers of files, the values and their keys, and what
// a file that cannot be read gives.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before each test function, and before each row of one that has data. A
    // slot whose name ends in _data fills the rows of the slot with the same name without that
    // ending, so the two must be renamed together.
    void init();
    void layeringPrefersTheUserFile();
    void readOnlyDefaultsAloneRefuseWrites();
    void defaultsOfEveryAccessor();
    void storedValuesUseTheirExactKeys();
    void numbersThatDoNotConvertKeepTheirDefault_data();
    void numbersThatDoNotConvertKeepTheirDefault();
    void numbersWrittenWithEitherMarkAreRead_data();
    void numbersWrittenWithEitherMarkAreRead();
    void connexionsRoundTrip();
    void missingUserFileIsCreatedSoChangesPersist();
    void missingConfigFolderGivesDefaultsAndAnError();
    void malformedFileIsReportedAndReadsEmpty();
    void globalSettingsNeedTheThreeExistingFolders();
    void flushedChangesComeBackAtTheNextStart();
    void entryWithoutAKeyLetsChangesBeStored_data();
    void entryWithoutAKeyLetsChangesBeStored();
    void entryThatDoesNotReadBackIsDroppedOnce_data();
    void entryThatDoesNotReadBackIsDroppedOnce();
    void fileWordsSpeakTheInterfaceLanguage_data();
    void fileWordsSpeakTheInterfaceLanguage();

private:
    // Holds the folder of the current test or row; init() replaces it, so files from one row are
    // never seen by the next.
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestSettings::init()
{
    // Replacing the pointer deletes the former QTemporaryDir, which removes its folder from the
    // disk along with the files the previous test left there.
    m_folder.reset(new QTemporaryDir);
}

// Builds two layers with one key in both, one key in the defaults alone and one key in neither, so
// that each lookup shows a different step of the search.
void TestSettings::layeringPrefersTheUserFile()
{
    const QString userPath = m_folder->filePath("user.properties");
    const QString appPath = m_folder->filePath("app.properties");
    SettingsFiles::write(userPath, "[General]\nboth=user\n");
    SettingsFiles::write(appPath, "[General]\nboth=app\ndefaultsOnly=app\n");
    const QByteArray appBefore = SettingsFiles::read(appPath);

    FileSettings user;
    user.loadFile(userPath, false);
    FileSettings app;
    // The second argument opens the file read-only; the user file above is opened with false and
    // can take changes.
    app.loadFile(appPath, true);
    MultiSettings layers;
    // The order of the list is the order of precedence: the user store comes first, so "both"
    // gives "user" and not "app".
    layers.setSettings({&user, &app});

    QCOMPARE(layers.getValue("both", "none").toString(), QStringLiteral("user"));
    QCOMPARE(layers.getValue("defaultsOnly", "none").toString(), QStringLiteral("app"));
    QCOMPARE(layers.getValue("neither", "none").toString(), QStringLiteral("none"));
    QVERIFY(layers.isWritable());
    // The key exists only in the read-only layer at this point. The write must land in the user
    // store, which from then on hides the value "app" without altering it.
    QVERIFY(layers.setValue("defaultsOnly", "changed"));
    QCOMPARE(layers.getValue("defaultsOnly", "none").toString(), QStringLiteral("changed"));
    QVERIFY(user.isValueDefined("defaultsOnly"));
    QCOMPARE(app.getValue("defaultsOnly", "none").toString(), QStringLiteral("app"));
    QCOMPARE(SettingsFiles::read(appPath), appBefore);
}

// With no writable layer in the list, a write must be refused through its return value rather than
// be lost silently.
void TestSettings::readOnlyDefaultsAloneRefuseWrites()
{
    const QString appPath = m_folder->filePath("app.properties");
    SettingsFiles::write(appPath, "[General]\nkey=value\n");
    {
        FileSettings app;
        app.loadFile(appPath, true);
        MultiSettings layers;
        layers.setSettings({&app});
        QVERIFY(!layers.isWritable());
        QVERIFY(!layers.setValue("key", "other"));
    }
    // Read after the block has destroyed the store, so that a write made on destruction would be
    // seen too.
    QCOMPARE(SettingsFiles::read(appPath), QByteArray("[General]\nkey=value\n"));
}

void TestSettings::defaultsOfEveryAccessor()
{
    HalvorenSettings settings; // no store: every getter gives its default
    QCOMPARE(settings.getLanguage(), QStringLiteral("fr"));
    QCOMPARE(settings.getMainWindowState(), QByteArray());
    QCOMPARE(settings.getMainWindowStateUsine(), QByteArray());
    QCOMPARE(settings.getMainWindowGeometryAsQRect(), QRect(0, 0, 800, 600));
    QCOMPARE(settings.getMainWindowsIsMaximized(), false);
    QCOMPARE(settings.getMainWindowsMenuBarIsVisible(), true);
    QCOMPARE(settings.getMainWindowsFloatingDocksIsBan(), false);
    QCOMPARE(settings.getMainWindowsVisualizationBarIsVisible(), true);
    QCOMPARE(settings.GetDockMiminized("dock"), false);
    QCOMPARE(settings.getRecordingFormat(), QStringLiteral("Fichier Zelvo"));
    // Compared with the class's own function and not with a literal, so the test does not fix a
    // path.
    QCOMPARE(settings.getRecordingFolder(), HalvorenSettings::defaultRecordingFolder());
    QCOMPARE(settings.getRecordingHealthStateEnable(), false);
    QCOMPARE(settings.getGenerateRapportFileName(), QStringLiteral("rapport.rtf"));
    QVERIFY(settings.getConnexions().isEmpty());
    // QCOMPARE compares doubles with a tolerance, so this check and those on the zoom factors do
    // not depend on the last bit.
    QCOMPARE(settings.getSynchronizationTolerance(), 0.1);
    QCOMPARE(settings.getZoomInHorizontalFactor(), 0.9);
    QCOMPARE(settings.getZoomInVerticalFactor(), 0.9);
    QCOMPARE(settings.getSynchronizationHorizontalEnable(), true);
    QCOMPARE(settings.getSynchronizationVerticalEnable(), false);
    QCOMPARE(settings.getDisplaySamplesEnable(), false);
    QCOMPARE(settings.getUpscaleCurvesEnable(), false);
    QCOMPARE(settings.getCenterAmplitudesEnable(), false);
    QCOMPARE(settings.getLastPatternNameSelected(), QString());
    QVERIFY(settings.getCalibrationConfiguration("D", "O").isEmpty());
}

// The keys are spelled out here as text, so changing one in both a setter and its getter still
// fails, where a plain round trip would pass. Users' files hold these keys, and a renamed key
// would lose the stored value.
void TestSettings::storedValuesUseTheirExactKeys()
{
    const QString path = m_folder->filePath("user.properties");
    // Two keys one letter apart hold different values, which tells which one is read: 0.5 comes
    // from "ZoomInHactor", and 0.25 would mean that the getter had moved to the other spelling.
    SettingsFiles::write(path, "[General]\nZoomInHactor=0.5\nZoomInHFactor=0.25\n");
    FileSettings user;
    user.loadFile(path, false);
    HalvorenSettings settings;
    settings.setSettings(&user);

    QCOMPARE(settings.getZoomInHorizontalFactor(), 0.5);

    settings.SetDockMinimized("N", true);
    // The key is built from both arguments, with two dots after "calibration": "D" and "O" give
    // "calibration..D.O".
    settings.saveCalibrationConfiguration("D", "O", {{"Order", 8}});
    settings.setMainWindowsIsMaximized(true);
    settings.setLanguage("en");
    settings.saveRecordingFormat("Fichier miniSEED");

    QVERIFY(user.isValueDefined("N.dockIsMinimized"));
    QVERIFY(user.isValueDefined("calibration..D.O"));
    QVERIFY(user.isValueDefined("mainWindowGeometryIsMaximized"));
    QVERIFY(user.isValueDefined("i18n"));
    QVERIFY(user.isValueDefined("recordingFormat"));
    QCOMPARE(settings.GetDockMiminized("N"), true);
    QCOMPARE(settings.getCalibrationConfiguration("D", "O").value("Order").toInt(), 8);
}

// Pointer to a const getter returning double, which lets one test body run over several getters.
// The metatype declaration is what allows it as a column type in addColumn and QFETCH, and it has
// to come before those uses.
typedef double (HalvorenSettings::*NumberGetter)() const;
Q_DECLARE_METATYPE(NumberGetter)

void TestSettings::numbersThatDoNotConvertKeepTheirDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<NumberGetter>("getter");
    QTest::addColumn<double>("expected");
    // The key and the getter of a row must belong together: the test writes the bad text under the
    // key, then expects this getter to fall back to the default in the third column.
    QTest::newRow("tolerance") << "synchronizationTolerance" << &HalvorenSettings::getSynchronizationTolerance << 0.1;
    QTest::newRow("horizontal zoom") << "ZoomInHactor" << &HalvorenSettings::getZoomInHorizontalFactor << 0.9;
    QTest::newRow("vertical zoom") << "ZoomInVFactor" << &HalvorenSettings::getZoomInVerticalFactor << 0.9;
}

void TestSettings::numbersThatDoNotConvertKeepTheirDefault()
{
    QFETCH(QString, key);
    QFETCH(NumberGetter, getter);
    QFETCH(double, expected);
    const QString path = m_folder->filePath("user.properties");
    // For the first row the file holds "synchronizationTolerance=abc", which no locale reads as a
    // number.
    SettingsFiles::write(path, QStringLiteral("[General]\n%1=abc\n").arg(key).toUtf8());
    FileSettings user;
    user.loadFile(path, false);
    HalvorenSettings settings;
    settings.setSettings(&user);

    // Capturing starts after the load, so the count covers only what the getter itself reports.
    LogCapture capture;
    QCOMPARE((settings.*getter)(), expected);
    // The warning must name the key, so that the user can find the line to correct.
    QCOMPARE(capture.count(LogLevels::WarnToast, key), 1);
    // Told once, however often it is read.
    QCOMPARE((settings.*getter)(), expected);
    QCOMPARE(capture.count(LogLevels::WarnToast, key), 1);
}

// Gives fourteen rows: three locales with two spellings of 0.2, then four locales with two
// spellings around 1.5. The locale is part of the row name to keep the names distinct.
void TestSettings::numbersWrittenWithEitherMarkAreRead_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("written");
    QTest::addColumn<double>("expected");
    for (const char* locale : {"fr_FR", "en_US", "C"}) {
        QTest::addRow("%s, 0,2", locale) << locale << "0,2" << 0.2;
        QTest::addRow("%s, 0.2", locale) << locale << "0.2" << 0.2;
    }
    // The file means the same whatever the system's locale: its point is a decimal mark,
    // and "1,500" (thousands or decimals) is the default, with a word quoting it.
    for (const char* locale : {"fr_FR", "de_DE", "en_US", "C"}) {
        // Expecting 0.1 here means expecting the default of the tolerance, not a number read from
        // the text.
        QTest::addRow("%s, 1,500", locale) << locale << "1,500" << 0.1;
        QTest::addRow("%s, 1.500", locale) << locale << "1.500" << 1.5;
    }
}

// "synchronizationTolerance=0,2" written by hand: an INI file splits it at the comma.
void TestSettings::numbersWrittenWithEitherMarkAreRead()
{
    QFETCH(QString, locale);
    QFETCH(QString, written);
    QFETCH(double, expected);
    // A default-constructed QLocale is a copy of the current default, kept so that it can be put
    // back.
    const QLocale formerLocale;
    QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
    const QString path = m_folder->filePath("user.properties");
    SettingsFiles::write(path, QStringLiteral("[General]\nsynchronizationTolerance=%1\n").arg(written).toUtf8());
    FileSettings user;
    user.loadFile(path, false);
    HalvorenSettings settings;
    settings.setSettings(&user);

    LogCapture capture;
    const double tolerance = settings.getSynchronizationTolerance();
    // Put back before the first check: a failing QCOMPARE returns from the function at once, and
    // the row's locale would then stay in force for the tests that follow.
    QLocale::setDefault(formerLocale);
    QCOMPARE(tolerance, expected);
    // Only the "1,500" rows expect 0.1, so this comparison doubles as the question whether a
    // warning is due. A row whose file really held 0.1 would break it. The warning must quote the
    // text as written, « 1,500 », although the INI format has split it into "1" and "500".
    QCOMPARE(capture.contains(LogLevels::WarnToast, QStringLiteral("« %1 »").arg(written)), expected == 0.1);
}

void TestSettings::connexionsRoundTrip()
{
    const QString path = m_folder->filePath("user.properties");
    FileSettings user;
    user.loadFile(path, false);
    HalvorenSettings settings;
    settings.setSettings(&user);

    // An empty list is saved first, to show that it reads back as empty and that a longer list can
    // then replace it.
    settings.saveConnexions({});
    QVERIFY(settings.getConnexions().isEmpty());

    // The second entry has no port, so a getter that filled in missing fields would fail the
    // comparison.
    const QList<QVariantMap> list = {{{"name", "VR7"}, {"port", 4001}}, {{"name", "Other"}}};
    settings.saveConnexions(list);
    QCOMPARE(settings.getConnexions(), list);
}

void TestSettings::missingUserFileIsCreatedSoChangesPersist()
{
    const QString appPath = m_folder->filePath("config/halvoren.properties");
    // Only the config folder is created; the user folder is left out on purpose, so the factory
    // has to make it along with the file.
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    SettingsFiles::write(appPath, "[General]\ni18n=fr\nrecordingFolder=/data\n");
    const QString userPath = m_folder->filePath("user/halvoren.properties");
    {
        // No flush is called: the language must reach the disk by the time the factory is
        // destroyed at the end of this block.
        SettingsFactory factory;
        factory.initialize(appPath, userPath);
        QCOMPARE(factory.getSettings()->getRecordingFolder(), QStringLiteral("/data"));
        factory.getSettings()->setLanguage("en");
    }
    QVERIFY(QFile::exists(userPath));
    SettingsFactory nextStart;
    nextStart.initialize(appPath, userPath);
    QCOMPARE(nextStart.getSettings()->getLanguage(), QStringLiteral("en"));
    // The folder was never set by the user, so "/data" still comes from the application file
    // beneath the new user file.
    QCOMPARE(nextStart.getSettings()->getRecordingFolder(), QStringLiteral("/data"));
    QVERIFY(SettingsFiles::read(appPath).contains("i18n=fr"));
}

void TestSettings::missingConfigFolderGivesDefaultsAndAnError()
{
    LogCapture capture;
    SettingsFactory factory;
    // Neither the "missing" nor the "user" folder exists. The error must name the application
    // file, and the settings must stay usable with their defaults.
    factory.initialize(m_folder->filePath("missing/halvoren.properties"), m_folder->filePath("user/halvoren.properties"));
    QVERIFY(capture.contains(LogLevels::Error, "missing/halvoren.properties"));
    QCOMPARE(factory.getSettings()->getRecordingFormat(), QStringLiteral("Fichier Zelvo"));
}

void TestSettings::malformedFileIsReportedAndReadsEmpty()
{
    const QString path = m_folder->filePath("broken.properties");
    // The group header lacks its closing bracket and the next line starts with control bytes, so
    // the file cannot be parsed as INI.
    SettingsFiles::write(path, "[General\n\x01\x02=\n[=]\n");
    LogCapture capture;
    FileSettings store;
    store.loadFile(path, true);
    QVERIFY(capture.contains(LogLevels::Error, path));
    // The default of 7 comes back, as from a store that holds nothing.
    QCOMPARE(store.getValue("key", 7).toInt(), 7);
}

void TestSettings::globalSettingsNeedTheThreeExistingFolders()
{
    const QString user = m_folder->filePath("user");
    const QString saves = m_folder->filePath("saves");
    const QString models = m_folder->filePath("models");
    for (const QString& folder : {user, saves, models})
        QVERIFY(QDir().mkpath(folder));
    {
        GlobalSettings global;
        global.setUserSettingsPath(user);
        global.setSaveSettingsPath(saves);
        // Two folders out of three are not enough; the answer changes only once the models folder
        // is set as well.
        QVERIFY(!global.isGlobalSettings());
        global.setModelsSettingsPath(models);
        QVERIFY(global.isGlobalSettings());
    }
    // A new object gives the path set by the one just destroyed, so the paths are kept outside the
    // object.
    QCOMPARE(GlobalSettings().getSaveSettingsPath(), saves);

    // The path is still stored but its folder is gone, which shows that existence is tested and
    // not only whether a path was set.
    QVERIFY(QDir(models).removeRecursively());
    QVERIFY(!GlobalSettings().isGlobalSettings());

    GlobalSettings global;
    // A null path counts as not set, and it reads back as an empty string rather than as a folder
    // such as the current one.
    global.setUserSettingsPath(QString());
    QVERIFY(!global.isUserSettingsPathSet());
    QCOMPARE(global.getUserSettingsPath(), QString());
}

void TestSettings::flushedChangesComeBackAtTheNextStart()
{
    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    SettingsFiles::write(appPath, "[General]\ni18n=fr\n");
    const QString userPath = m_folder->filePath("user/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("user")));
    // The user file exists beforehand with a key the test never changes, so a flush that wrote
    // only the changed values would lose "/data".
    SettingsFiles::write(userPath, "[General]\nrecordingFolder=/data\n");
    const QList<QVariantMap> connexions{{{"driver", "VR7"}, {"port", 2101}}, {{"driver", "autre"}}};
    {
        SettingsFactory factory;
        factory.initialize(appPath, userPath);
        HalvorenSettings* settings = factory.getSettings();
        settings->setLanguage("en");
        settings->setMainWindowGeometryAsQRect(QRect(1, 2, 3, 4));
        // The length is given because the first byte is zero: without it the constructor would
        // stop there and give an empty array instead of three bytes.
        settings->setMainWindowState(QByteArray("\x00\x01\xff", 3));
        settings->saveConnexions(connexions);
        settings->setSynchronizationVerticalEnable(true);
        QString cause;
        QVERIFY2(settings->flush(&cause), qPrintable(cause));
        // Read back from the file, the changes stand.
        QCOMPARE(settings->getLanguage(), QStringLiteral("en"));
        QCOMPARE(settings->getRecordingFolder(), QStringLiteral("/data"));
    }
    // The user folder must hold the settings file alone, so a temporary or lock file left behind
    // by the store fails here.
    QCOMPARE(FailingDisk::entries(m_folder->filePath("user")), QStringList{"halvoren.properties"});
    SettingsFactory nextStart;
    nextStart.initialize(appPath, userPath);
    HalvorenSettings* settings = nextStart.getSettings();
    QCOMPARE(settings->getLanguage(), QStringLiteral("en"));
    QCOMPARE(settings->getRecordingFolder(), QStringLiteral("/data"));
    QCOMPARE(settings->getMainWindowGeometryAsQRect(), QRect(1, 2, 3, 4));
    QCOMPARE(settings->getMainWindowState(), QByteArray("\x00\x01\xff", 3));
    QCOMPARE(settings->getConnexions(), connexions);
    QCOMPARE(settings->getSynchronizationVerticalEnable(), true);
}

void TestSettings::entryWithoutAKeyLetsChangesBeStored_data()
{
    QTest::addColumn<QByteArray>("line");
    // The rows are a value without a key, the same after a space, and an equals sign with neither
    // key nor value.
    QTest::newRow("=x") << QByteArray("=x");
    QTest::newRow(" =x") << QByteArray(" =x");
    QTest::newRow("=") << QByteArray("=");
}

void TestSettings::entryWithoutAKeyLetsChangesBeStored()
{
    QFETCH(QByteArray, line);

    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    SettingsFiles::write(appPath, "[General]\ni18n=fr\n");
    const QString userPath = m_folder->filePath("user/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("user")));
    SettingsFiles::write(userPath, "[General]\nrecordingFolder=/data\n" + line + "\n");
    // Created before the factory, so that messages from the load, both flushes and the destruction
    // are all counted.
    LogCapture log;
    {
        // At start and at each change, as the program does.
        SettingsFactory factory;
        factory.initialize(appPath, userPath);
        factory.getSettings()->setLanguage("en");
        QString cause;
        QVERIFY2(factory.getSettings()->flush(&cause), qPrintable(cause));
        // A second change and a second flush show that the entry without a key blocks neither the
        // first store nor a later one, and is not reported again.
        factory.getSettings()->saveRecordingFolder("/ailleurs");
        QVERIFY2(factory.getSettings()->flush(&cause), qPrintable(cause));
    }
    QCOMPARE(log.count(LogLevels::ErrorToast), 0);
    QCOMPARE(log.count(LogLevels::Error), 0);
    // A warning, in the program's language (French here), told once: the entry goes at the
    // first write.
    QCOMPARE(log.count(LogLevels::Warn), 1);
    QVERIFY(log.contains(LogLevels::Warn, userPath));
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("une entrée sans clé est abandonnée")));
    // The whole file is compared, which shows at once that the stray entry is gone, that both
    // changes are stored and that nothing else was added.
    QCOMPARE(SettingsFiles::read(userPath), QByteArray("[General]\ni18n=en\nrecordingFolder=/ailleurs\n"));
}

void TestSettings::entryThatDoesNotReadBackIsDroppedOnce_data()
{
    // "lines" is the full user file before the first start; "kept" is a piece of text that must
    // still be in it after two starts.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("key with a trailing slash beside the key")
        << QByteArray("[General]\nrecordingFolder/=/a\nrecordingFolder=/data\n") << QByteArray("recordingFolder=/data\n");
    // QSettings drops leading, trailing and repeated slashes from a key, so "/k" and "k" name the
    // same entry. The value 2, from the line written properly, must win over 1.
    QTest::newRow("leading slash") << QByteArray("[General]\n/k=1\nk=2\nrecordingFolder=/data\n") << QByteArray("k=2\n");
    // Escaped for C++, this puts two backslashes before the k in the file.
    QTest::newRow("escaped backslashes") << QByteArray("[General]\n\\\\k=1\nk=2\nrecordingFolder=/data\n")
                                         << QByteArray("k=2\n");
    // A key with a slash is stored as a group and a name, so a/b=2 in the input comes back as b=2
    // under [a].
    QTest::newRow("two slashes in a row") << QByteArray("[General]\na//b=1\na/b=2\nrecordingFolder=/data\n")
                                          << QByteArray("[a]\nb=2\n");
    QTest::newRow("group [/]") << QByteArray("[/]\nk=1\n[General]\nk=2\nrecordingFolder=/data\n") << QByteArray("k=2\n");
    // The group [a/] with the key k meets [a] with k once the slashes are reduced; the value 2
    // under [a] must survive.
    QTest::newRow("group [a/] beside [a]") << QByteArray("[General]\nrecordingFolder=/data\n[a/]\nk=1\n[a]\nk=2\n")
                                           << QByteArray("[a]\nk=2\n");
    // The group holds nothing but the entry without a key, so its name must disappear too, which
    // the last check of the test looks for.
    QTest::newRow("group entry without a key") << QByteArray("[General]\nrecordingFolder=/data\n[Other]\n=x\n")
                                               << QByteArray("recordingFolder=/data\n");
}

// At every start the program stores its changes: a line QSettings reads under another key
// must not stop that for good, nor leave a line the user never wrote.
void TestSettings::entryThatDoesNotReadBackIsDroppedOnce()
{
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, kept);

    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    SettingsFiles::write(appPath, "[General]\ni18n=fr\n");
    const QString userPath = m_folder->filePath("user/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("user")));
    SettingsFiles::write(userPath, lines);
    LogCapture log;
    // Each pass is one start of the program with a factory of its own. The language differs each
    // time so that the second start also has a change to store, and "i18n=de" at the end proves
    // that it was stored.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
        SettingsFactory factory;
        factory.initialize(appPath, userPath);
        factory.getSettings()->setLanguage(language);
        QString cause;
        QVERIFY2(factory.getSettings()->flush(&cause), qPrintable(cause));
    }
    QCOMPARE(log.count(LogLevels::ErrorToast), 0);
    // Told once, at the first store: the line is gone from then on.
    QCOMPARE(log.count(LogLevels::Warn, "ne se relisent pas"), 1);
    const QByteArray content = SettingsFiles::read(userPath);
    QVERIFY2(content.contains("i18n=de") && content.contains(kept), content.constData());
    // QSettings writes "@Invalid()" for a value that is not valid, so finding it would mean that a
    // key was written back with nothing to hold.
    QVERIFY2(!content.contains("@Invalid()") && !content.contains("Other"), content.constData());
}

void TestSettings::fileWordsSpeakTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("fifo");
    // The level is kept as an int so that the column needs no metatype declaration for the
    // enumeration.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("word");
    // The expected text ends with the key, so the message must name the dropped entry and not only
    // say that there was one.
    QTest::newRow("stray slash, fr") << "fr" << false << int(LogLevels::Warn)
                                     << "ne se relisent pas telles qu'écrites sont abandonnées : /k";
    QTest::newRow("stray slash, en") << "en" << false << int(LogLevels::Warn)
                                     << "entries that do not read back as written are dropped: /k";
    QTest::newRow("not a regular file, fr") << "fr" << true << int(LogLevels::Error)
                                            << "n'est pas un fichier ordinaire : ses valeurs sont ignorées";
    QTest::newRow("not a regular file, en") << "en" << true << int(LogLevels::Error)
                                            << "is not a regular file: its values are ignored";
}

// What the settings tell the operator speaks his language.
void TestSettings::fileWordsSpeakTheInterfaceLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, fifo);
    QFETCH(int, level);
    QFETCH(QString, word);
    // Has to be a named object made before the load: a temporary would be destroyed at once, and
    // the rows with a pipe expect their message from the load itself.
    const TypedNumberCases::RowSettings interface(QStringLiteral("C"), language);
    const QString path = m_folder->filePath("halvoren.properties");
    if (fifo)
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        SettingsFiles::write(path, "[General]\n/k=1\nrecordingFolder=/data\n");
    LogCapture log;
    FileSettings settings;
    settings.loadFile(path, false);
    // The stray slash is reported when the file is stored, so these rows need a change and a
    // flush; for a pipe the load is enough.
    if (!fifo) {
        QVERIFY(settings.setValue(QStringLiteral("i18n"), language));
        QString cause;
        QVERIFY2(settings.flush(&cause), qPrintable(cause));
    }
    // On failure the last message logged is shown. The empty case is handled apart because
    // constLast() must not be called on an empty list.
    QVERIFY2(log.contains(level, word), qPrintable(log.entries().isEmpty() ? QString() : log.entries().constLast().message));
}

// The moc file is included after this line because the Q_OBJECT class is declared in a source file
// and not in a header; without it the class's meta-object code would be missing at link time.
HALVOREN_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
