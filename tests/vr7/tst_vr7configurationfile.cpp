/*
 * Drives the configuration page as an operator would, by clicks on its save and load buttons, with
 * files in a temporary folder. The fixture's prompter stands in for the dialogs: a test queues
 * file names and confirmations before the click, then reads back the questions and warnings the
 * page raised. Saving and loading go on after the click, so each test waits with
 * OwnedWorkEnd::wait() before it looks at the editors or the file. The last part uses the real
 * VR7InteractivePrompter instead, to check how its Qt dialogs behave under the keyboard.
 */
#include "DiskSituation.h"
#include "OwnedWorkEnd.h"
#include "TestSetup.h"
#include "VR7ConfigurationPageFixture.h"

#include "Utils/VR7InteractivePrompter.h"
#include "utils/qt/ShownQuestions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

using namespace Halvoren::Core::Log;

// The configuration page's INI file of the edited values: what it saves and loads, how its
// values are checked, the disks and links it is saved on and the questions a save asks.

namespace {

// What Editors::shown() gives after loading a file that holds none of the page's keys, as
// "name=value" in the order of shown(). The tables compare whole lists, so a new editor or another
// order has to be carried over here.
const QStringList RecordDefaults = {"network=NX",        "station=SX",        "location=LX",
                                    "type=Dérivée de pression", "channels=BDF,LDO,LKO", "rate=100",
                                    "gain=4",            "pressure=20",       "derivative=2",
                                    "atmospheric=0.01",  "temperature=0.01",  "nominal=2.356",
                                    "led=1",             "rs232=9600",        "serial=0123456789AB"};

} // namespace

// QObject has to stay the first base, as moc requires. The fixture provides m_folder, m_prompter
// and m_device, renewed around each test by startTest() and endTest().
class TestVR7ConfigurationFile : public QObject, private VR7ConfigurationPageFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void iniFileRoundTrip();
    void savingOverAFileKeepsItsOtherEntries_data();
    void savingOverAFileKeepsItsOtherEntries();
    void iniValuesAreCheckedLikeTheEditors_data();
    void iniValuesAreCheckedLikeTheEditors();
    void iniFileFailuresAreReported_data();
    void iniFileFailuresAreReported();
    void savingOnEveryDisk_data();
    void savingOnEveryDisk();
    void savingOverALinkNamesWhereItLeads_data();
    void savingOverALinkNamesWhereItLeads();
    void chooserLeavesTheExistingFileQuestionToThePage();
    void questionsLeaveTheHarmfulAnswerToAClick_data();
    void questionsLeaveTheHarmfulAnswerToAClick();
    void refusedValuesAreShownAsTheFileWroteThem_data();
    void refusedValuesAreShownAsTheFileWroteThem();

private:
    QString iniFile(const QString& name, const QString& content);
    // The station "NEW" saved from a page into `path`, the question on an existing file answered.
    bool saveNewStation(const QString& path, bool replaceAnswer);
};

void TestVR7ConfigurationFile::init()
{
    startTest();
}

void TestVR7ConfigurationFile::cleanup()
{
    endTest();
}

// Writes the text as UTF-8 and returns the path even if the file could not be opened; such a
// failure shows only in the checks of the calling test.
QString TestVR7ConfigurationFile::iniFile(const QString& name, const QString& content)
{
    const QString path = m_folder->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content.toUtf8());
    return path;
}

// True means that the page's work ended in time, not that the file was written: with a No as
// answer it is true as well. The page is local, so the wait must come before the return destroys
// it. It is not bound to a device, which saving does not need.
bool TestVR7ConfigurationFile::saveNewStation(const QString& path, bool replaceAnswer)
{
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    editors.station->setText(QStringLiteral("NEW"));
    m_prompter->fileNames << path;
    m_prompter->confirmations = {replaceAnswer};
    QTest::mouseClick(editors.save, Qt::LeftButton);
    return OwnedWorkEnd::wait(&page);
}

void TestVR7ConfigurationFile::iniFileRoundTrip()
{
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    // Bound to the simulated device, so that the restore button further down has device values to
    // put back over the edits.
    QVERIFY(bind(page));
    editors.network->setText(QStringLiteral("G"));
    editors.station->setText(QStringLiteral("ST01"));
    editors.location->setText(QStringLiteral("02"));
    editors.type->setCurrentIndex(0);
    editors.bdf->setText(QStringLiteral("HDF"));
    editors.ldo->setText(QStringLiteral("LDI"));
    editors.rate->setCurrentText(QStringLiteral("50"));
    editors.gain->setCurrentText(QStringLiteral("2"));
    editors.led->setChecked(false);
    editors.rs232->setCurrentText(QStringLiteral("115200"));
    // Taken after the last edit: both the load and the cancelled chooser are compared with this
    // list.
    const QStringList edited = editors.shown();

    const QString path = m_folder->filePath(QStringLiteral("vr7.ini"));
    m_prompter->fileNames << path;
    QTest::mouseClick(editors.save, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    QCOMPARE(m_prompter->asked.first().title, QStringLiteral("Sauvegarder la configuration du VR7"));
    // Read with a separate QSettings, so that the file is judged by itself and not by what the
    // page would load from it.
    QSettings file(path, QSettings::IniFormat);
    QStringList keys = file.allKeys();
    keys.sort();
    // An exact list: a key added or lost fails here. The sort is case-sensitive, which is why
    // LEDMode stands before LdoChannel.
    QCOMPARE(keys, QStringList({"ADCEntry", "ADCGain", "AtmosphPressure", "BaudRate", "BdfChannel", "DerivPressure",
                                "LEDMode", "LdoChannel", "LkoChannel", "Location", "Network", "NumeriseurGain",
                                "Pressure", "SampleRate", "SerialNumber", "Station", "Temperature"}));
    // The file holds the device's value for the input, not the index in the list: index 0, chosen
    // above, is written as 1.
    QCOMPARE(file.value("ADCEntry").toString(), QStringLiteral("1"));
    // Written as a word, while Editors::shown() gives the same state as "led=0".
    QCOMPARE(file.value("LEDMode").toString(), QStringLiteral("false"));

    // Shown again from the device, then loaded back from the file.
    QTest::mouseClick(editors.restore, Qt::LeftButton);
    // Makes sure the restore really changed the editors; otherwise a load that did nothing would
    // pass the comparison below.
    QVERIFY(editors.shown() != edited);
    // Marks where the exchange with the device stands, so that only sentences sent from here on
    // count against the load.
    const int first = m_device->sentenceCount();
    m_prompter->fileNames << path;
    QTest::mouseClick(editors.load, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    QCOMPARE(editors.shown(), edited);
    QCOMPARE(m_prompter->texts("warning"), QStringList());
    // Loading sends nothing.
    QCOMPARE(m_device->sentencesBeforeMarker(first), QList<QByteArray>());

    // A cancelled chooser changes nothing.
    QTest::mouseClick(editors.load, Qt::LeftButton);
    // No name was queued for this click: the save and the load used up theirs, and the prompter
    // answers as a cancelled chooser does.
    QVERIFY(OwnedWorkEnd::wait(&page));
    QCOMPARE(editors.shown(), edited);
}

void TestVR7ConfigurationFile::savingOverAFileKeepsItsOtherEntries_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("stays");

    QTest::newRow("plain entry") << QByteArray("Comment=kept\n") << true;
    // The accented letters have to come back as the same raw bytes, not rewritten as escape
    // sequences.
    QTest::newRow("UTF-8 entry") << QByteArray("Operateur=Jos\xc3\xa9 \xc3\x89t\xc3\xa9\n") << true;
    // An entry without a key is neither read nor written by the settings store: it goes.
    for (const char* line : {"=x\n", " =x\n", "=\n"})
        QTest::addRow("entry without a key %s", line) << QByteArray(line) << false;
}

// The page changes its own keys in a file that others may share. Each row puts one more line in
// [General], between a comment and the old station, and tells whether it must survive the save.
void TestVR7ConfigurationFile::savingOverAFileKeepsItsOtherEntries()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, stays);

    const QString path = m_folder->filePath(QStringLiteral("shared.ini"));
    QFile former(path);
    QVERIFY(former.open(QIODevice::WriteOnly));
    // A section of its own at the end of the file: endsWith() below shows that the page's new keys
    // went into [General] and not behind this section.
    const QByteArray site = "[Site]\nName=North\n";
    former.write("[General]\nComment=kept\n" + line + "Station=OLD\n" + site);
    former.close();
    QVERIFY(saveNewStation(path, true));
    // A single question is expected, with the path spelled as the platform writes it.
    QCOMPARE(m_prompter->texts("confirm"),
             QStringList{QStringLiteral("Le fichier %1 existe déjà. Voulez-vous le remplacer ?")
                             .arg(QDir::toNativeSeparators(path))});
    QCOMPARE(m_prompter->texts("warning"), QStringList());
    QVERIFY(former.open(QIODevice::ReadOnly));
    // The line is searched with the line break before it, so that it matches only as a whole line:
    // "=\n" alone would also be found at the end of a key with an empty value.
    const QByteArray content = former.readAll();
    // The other entries as they were, byte for byte.
    QVERIFY2(content.contains("\nStation=NEW\n") && content.contains("\nComment=kept\n") && content.endsWith(site)
                 && content.contains("\n" + line) == stays,
             content.constData());
    QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.value("Station").toString(), QStringLiteral("NEW"));
    QVERIFY(!file.contains("Autoname"));
}

void TestVR7ConfigurationFile::savingOnEveryDisk_data()
{
    // The file is read first: a FIFO or a device is refused before anything waits on it.
    DiskSituation::addRows(DiskSituation::AlsoNodesRefused);
}

void TestVR7ConfigurationFile::savingOnEveryDisk()
{
    // Prepares vr7.ini in the situation of the current row, with an entry the page does not know
    // and has to keep.
    const DiskSituation disk(m_folder->path(), QStringLiteral("vr7.ini"), QByteArray("[General]\nComment=kept\n"));
    // A situation this machine cannot set up is skipped with its reason, and is not counted as a
    // failure.
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    if (!disk.noWorkingFolder().isEmpty())
        QSKIP(qPrintable(disk.noWorkingFolder()));
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    editors.station->setText(QStringLiteral("NEW"));
    m_prompter->fileNames << disk.path();
    // Replacing what stands there is agreed to.
    m_prompter->confirmations = {true};
    // The write goes on after the click: it ends on the situation's disk.
    bool ended = false;
    // The result is kept in a variable and checked after run(): a QVERIFY inside the lambda would
    // return from the lambda only, and the test would go on.
    disk.run([&] {
        QTest::mouseClick(editors.save, Qt::LeftButton);
        ended = OwnedWorkEnd::wait(&page);
    });
    QVERIFY(ended);
    // No warning means that the page claims to have saved. That claim, the warnings themselves and
    // a test of the new content go to verify() together.
    const QStringList told = m_prompter->texts("warning");
    // The file's other entries, an empty list among them, stay.
    const bool emptyList = disk.former().contains("recents=@Invalid()");
    // The last condition works both ways: the empty list must still be there if the former file
    // had it, and must not appear if it had not.
    disk.verify(told.isEmpty(), told, [emptyList](const QByteArray& content) {
        return content.contains("Station=NEW") && content.contains("Comment=kept")
            && content.contains("recents=@Invalid()") == emptyList;
    });
}

void TestVR7ConfigurationFile::iniValuesAreCheckedLikeTheEditors_data()
{
    // `entries` are the lines under [General], `refused` the texts the warning must contain, and
    // `shown` the complete state of the editors after the load.
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("shown");

    QStringList defaults = RecordDefaults;
    // Works on its own copy of the list. The "=" in the prefix makes the whole name match:
    // with(defaults, "rate", "20") turns "rate=100" into "rate=20" and leaves the rest. A name
    // that is not in the list changes nothing.
    const auto with = [](QStringList values, const QString& name, const QString& value) {
        for (QString& entry : values) {
            if (entry.startsWith(name + "="))
                entry = name + "=" + value;
        }
        return values;
    };
    // A key the file lacks gets its default; the editor does not keep what it showed before. The
    // unknown key is passed over without a warning.
    QTest::newRow("no key") << QString("Other=1\n") << QStringList() << defaults;
    // One change for each entry that shows differently. AtmosphPressure=0.0125 is accepted, but
    // the editor shows it as 0.01, the same text as the default.
    QTest::newRow("good values") << QString("Station=AB12\nSampleRate=20\nBaudRate=38400\nADCEntry=1\nLEDMode=false\n"
                                            "AtmosphPressure=0.0125\n")
                                 << QStringList()
                                 << with(with(with(with(with(with(defaults, "station", "AB12"), "rate", "20"), "rs232",
                                                             "38400"),
                                                        "type", "Pression"),
                                                   "led", "0"),
                                         "atmospheric", "0.01");
    // A refused value puts the default in its editor and appears in the warning as "key = value".
    QTest::newRow("unknown rate") << QString("SampleRate=123\n") << QStringList({"SampleRate = 123"}) << defaults;
    QTest::newRow("old speed") << QString("BaudRate=19600\n") << QStringList({"BaudRate = 19600"}) << defaults;
    QTest::newRow("station too long") << QString("Station=STATION7\n") << QStringList({"Station = STATION7"}) << defaults;
    QTest::newRow("lower case network") << QString("Network=fr\n") << QStringList({"Network = fr"}) << defaults;
    // Quoted, because QSettings reads a bare comma as the separator of a list. Both refused
    // channels must be named in the same warning.
    QTest::newRow("sentence delimiter in a channel") << QString("BdfChannel=\"B,F\"\nLkoChannel=L*\n")
                                                     << QStringList({"BdfChannel = B,F", "LkoChannel = L*"}) << defaults;
    QTest::newRow("input that is no choice") << QString("ADCEntry=2\n") << QStringList({"ADCEntry = 2"}) << defaults;
    QTest::newRow("LED neither on nor off") << QString("LEDMode=maybe\n") << QStringList({"LEDMode = maybe"}) << defaults;
    QTest::newRow("sensitivity that is no number") << QString("Pressure=abc\nTemperature=inf\n")
                                                   << QStringList({"Pressure = abc", "Temperature = inf"}) << defaults;
    QTest::newRow("serial number breaking the sentence") << QString("SerialNumber=\"VR7,0001\"\n")
                                                         << QStringList({"SerialNumber = VR7,0001"}) << defaults;
    // One refused value does not hold back the others: Station=OK is taken. Gain is not a key of
    // the page, so its 9 is ignored like any foreign entry, and only ADCGain=3 is reported.
    QTest::newRow("good and bad together") << QString("Station=OK\nGain=9\nADCGain=3\n") << QStringList({"ADCGain = 3"})
                                           << with(defaults, "station", "OK");
}

void TestVR7ConfigurationFile::iniValuesAreCheckedLikeTheEditors()
{
    QFETCH(QString, entries);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, shown);

    VR7InternalConfigurationWidget page;
    Editors editors(page);
    // Differs from the default and from the stations in the table, so a load that left the editor
    // alone would be noticed.
    editors.station->setText(QStringLiteral("BEFOR"));
    m_prompter->fileNames << iniFile(QStringLiteral("loaded.ini"), QStringLiteral("[General]\n") + entries);
    QTest::mouseClick(editors.load, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    QCOMPARE(editors.shown(), shown);
    const QStringList warnings = m_prompter->texts("warning");
    if (refused.isEmpty()) {
        QCOMPARE(warnings, QStringList());
    } else {
        // The refused values are gathered in one warning, so the operator does not have to close a
        // box for each of them.
        QCOMPARE(warnings.size(), 1);
        for (const QString& entry : refused)
            QVERIFY2(warnings.first().contains(entry), qPrintable(warnings.first()));
    }
    // The placeholder serial number may be typed over.
    QVERIFY(!editors.serialNumber->isReadOnly());
}

void TestVR7ConfigurationFile::iniFileFailuresAreReported_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    // The names are relative to the temporary folder, where the test creates "folder" and "plain";
    // "missing.ini" is never created.
    QTest::newRow("load of a missing file") << false << "missing.ini" << "Impossible de lire le fichier";
    QTest::newRow("load of a folder") << false << "folder" << "Impossible de lire le fichier";
    // "plain" is a file, so no path can exist below it and the save cannot create one.
    QTest::newRow("save under a plain file") << true << "plain/vr7.ini" << "Impossible d'écrire le fichier";
    QTest::newRow("save over a folder") << true << "folder" << "Impossible d'écrire le fichier";
}

void TestVR7ConfigurationFile::iniFileFailuresAreReported()
{
    QFETCH(bool, saving);
    QFETCH(QString, name);
    QFETCH(QString, reason);

    // Both obstacles are set up for every row, whichever of them the row's name leads to.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder")));
    iniFile(QStringLiteral("plain"), QStringLiteral("not a folder"));
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    editors.station->setText(QStringLiteral("KEEP"));
    const QStringList before = editors.shown();
    m_prompter->fileNames << m_folder->filePath(name);
    // Replacing the folder is agreed to: the write refuses it.
    m_prompter->confirmations = {true};
    // Loading and saving share the rest of the test: one click, one warning with the reason.
    QTest::mouseClick(saving ? editors.save : editors.load, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    const QStringList warnings = m_prompter->texts("warning");
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(reason), qPrintable(warnings.first()));
    // A file that cannot be read must leave the editors alone. This differs from a readable file
    // without the page's keys, which resets them to the defaults.
    QCOMPARE(editors.shown(), before);
}

void TestVR7ConfigurationFile::savingOverALinkNamesWhereItLeads_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

// The name chosen is a link to another file: the program's own question says where it leads,
// as for every file the program writes, and only a Yes to that writes the other file.
void TestVR7ConfigurationFile::savingOverALinkNamesWhereItLeads()
{
    QFETCH(bool, replaced);
    const QString other = iniFile(QStringLiteral("autre.ini"), QStringLiteral("[General]\nComment=other\n"));
    const QString path = m_folder->filePath(QStringLiteral("vr7.ini"));
    // QFile::link() takes the target first: `path` becomes the link and `other` the file it leads
    // to.
    QVERIFY(QFile::link(other, path));
    // Holds for both answers, since it only says that the page finished; what was written is
    // checked in the target below.
    QVERIFY(saveNewStation(path, replaced));
    const QString leadsTo = QDir::toNativeSeparators(other);
    QCOMPARE(m_prompter->texts("confirm"),
             QStringList{QStringLiteral("Le fichier %1 existe déjà : c'est un lien symbolique vers %2, le remplacer "
                                        "écrirait dans %2. Voulez-vous remplacer %2 ?")
                             .arg(QDir::toNativeSeparators(path), leadsTo)});
    QCOMPARE(m_prompter->asked.last().title, QStringLiteral("Sauvegarder la configuration du VR7"));
    QCOMPARE(m_prompter->texts("warning"), QStringList());
    // The save writes through the link; putting a new file in its place would cut the link and
    // leave the target as it was.
    QVERIFY(QFileInfo(path).isSymLink());
    // Opened by the target's own name. The foreign entry stays after either answer, while Station
    // is NEW after a Yes and absent, read as an empty string, after a No.
    const QSettings file(other, QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Comment")).toString(), QStringLiteral("other"));
    QCOMPARE(file.value(QStringLiteral("Station")).toString(), replaced ? QStringLiteral("NEW") : QString());
}

// The page's chooser returns a name already there without Qt's own question: the page asks
// the program's, which names a link and compares again before the write.
void TestVR7ConfigurationFile::chooserLeavesTheExistingFileQuestionToThePage()
{
    const QString path = iniFile(QStringLiteral("vr7.ini"), QStringLiteral("[General]\n"));
    VR7InteractivePrompter interactive;
    bool answered = false;
    QString chosen;
    // Does not wait for the choice: it returns with the dialog shown, and the answer comes later
    // through the callback. The two variables it sets must therefore outlive the wait below.
    interactive.saveFileName(nullptr, QStringLiteral("Sauvegarder la configuration du VR7"), m_folder->path(),
                             QStringLiteral("Fichier ini (*.ini)"), [&](const QString& picked) {
                                 answered = true;
                                 chosen = picked;
                             });
    // The dialog is taken from the list of shown questions, since saveFileName() does not hand it
    // back.
    auto* chooser = qobject_cast<QFileDialog*>(ShownQuestions::instance().current());
    QVERIFY(chooser);
    // Typed in its name field: selectFile leaves a field that has the focus as it is.
    auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    // A box of Qt's own about the file already there would run a loop of its own: answered
    // here, and told.
    QStringList boxes;
    // Looks every 20 ms for a message box. As a timer it also fires inside the loop such a box
    // would run, where the test's own code would be stuck.
    QTimer operatorHand;
    operatorHand.setInterval(20);
    connect(&operatorHand, &QTimer::timeout, this, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box && box->isVisible()) {
                // The text is kept for the check at the end, then the box is dismissed. Leaving
                // after one box avoids going on through a window list that the dismissal may have
                // changed; the next tick finds any other.
                boxes << box->text();
                box->reject();
                return;
            }
        }
    });
    operatorHand.start();
    // QFileDialog's own accept, where Qt asks about a file already there.
    QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
    // This wait runs the event loop that delivers the queued accept and the timer's ticks.
    QTRY_VERIFY(answered);
    operatorHand.stop();
    QCOMPARE(boxes, QStringList());
    // Compared as absolute paths, because the dialog may spell the same file differently from the
    // test.
    QCOMPARE(QFileInfo(chosen).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
}

void TestVR7ConfigurationFile::questionsLeaveTheHarmfulAnswerToAClick_data()
{
    QTest::addColumn<int>("key");

    // The keys an operator presses to get past a box without reading it.
    QTest::newRow("Return") << int(Qt::Key_Return);
    // Qt gives the key of the numeric keypad a code of its own, so it is tried apart from Return.
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestVR7ConfigurationFile::questionsLeaveTheHarmfulAnswerToAClick()
{
    QFETCH(int, key);

    // The plug-in's real questions (erase the memory, reboot, replace a file): a key alone
    // must answer No.
    VR7InteractivePrompter interactive;
    int answers = 0;
    // Starts as true, so that the test passes only if the callback really brought a No.
    bool agreed = true;
    interactive.confirm(nullptr, QStringLiteral("Effacement des données"),
                        QStringLiteral("Voulez-vous effacer les données enregistrées dans la mémoire du VR7 ?"),
                        [&](bool yes) {
                            ++answers;
                            agreed = yes;
                        });
    auto* box = qobject_cast<QMessageBox*>(ShownQuestions::instance().current());
    QVERIFY(box);
    // Sent to the box itself and not to a button, so its default and escape buttons decide what
    // the key does.
    QTest::keyClick(box, Qt::Key(key));
    // A box still open after the key is closed by its No, so that the test goes on.
    if (box->isVisible())
        box->button(QMessageBox::No)->click();
    // Exactly one answer: the fallback click must not add a second to the one the key gave.
    // Polled, as the callback may come from the event loop.
    QTRY_COMPARE(answers, 1);
    QVERIFY(!agreed);
}

void TestVR7ConfigurationFile::refusedValuesAreShownAsTheFileWroteThem_data()
{
    QTest::addColumn<QByteArray>("content");

    // The literal is split before the 1 because a hexadecimal escape takes every hex digit that
    // follows: "\x891" would be read as one number. The t of the station is no hex digit and needs
    // no split.
    QTest::newRow("UTF-8") << QByteArray("[General]\nNetwork=\xc3\x89" "1\nStation=\xc3\xa9t\xc3\xa9\n");
    // These bytes are not valid UTF-8: C9 opens a two-byte sequence, but the 1 after it is 31,
    // outside the 80 to BF a second byte must have. E9 before the t fails in the same way.
    QTest::newRow("Latin-1") << QByteArray("[General]\nNetwork=\xc9" "1\nStation=\xe9t\xe9\n");
}

// The values are refused in both encodings; what counts is that the operator can recognise them in
// the warning as they were typed.
void TestVR7ConfigurationFile::refusedValuesAreShownAsTheFileWroteThem()
{
    QFETCH(QByteArray, content);

    const QString path = m_folder->filePath(QStringLiteral("accents.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    VR7InternalConfigurationWidget page;
    Editors editors(page);
    m_prompter->fileNames << path;
    QTest::mouseClick(editors.load, Qt::LeftButton);
    QVERIFY(OwnedWorkEnd::wait(&page));
    const QStringList warnings = m_prompter->texts("warning");
    QCOMPARE(warnings.size(), 1);
    // The same text is expected from both files. The refused entries close the message, one to a
    // line, Network before Station.
    QVERIFY2(warnings.first().endsWith(QStringLiteral("\nNetwork = \u00c91\nStation = \u00e9t\u00e9")),
             qPrintable(warnings.first()));
}

HALVOREN_TEST_MAIN(TestVR7ConfigurationFile)
#include "tst_vr7configurationfile.moc"
