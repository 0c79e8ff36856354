#include "EventLoopStallMeter.h"
#include "FailingDisk.h"
#include "LineAppender.h"
#include "LogCapture.h"
#include "OtherProcessLock.h"
#include "SettingsFiles.h"
#include "TestSetup.h"

#include "settings/FileSettings.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

using namespace Halvoren::Core::Log;

// Other programs writing the settings file beside ours: a second instance, one killed half
// way, a script appending under its lock, a lock held for a while.
class TestSettingsOtherWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void twoProcessesKeepEachOthersKeys_data();
    void twoProcessesKeepEachOthersKeys();
    void writeKilledHalfWayLeavesAWholeFile_data();
    void writeKilledHalfWayLeavesAWholeFile();
    void appenderLockingEachLineKeepsEveryLine_data();
    void appenderLockingEachLineKeepsEveryLine();
    void lockHeldByAnotherProcessKeepsTheWindowAnswering_data();
    void lockHeldByAnotherProcessKeepsTheWindowAnswering();

private:
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestSettingsOtherWriters::init()
{
    m_folder.reset(new QTemporaryDir);
}

void TestSettingsOtherWriters::twoProcessesKeepEachOthersKeys_data()
{
    QTest::addColumn<QString>("other");
    QTest::newRow("two program stores") << "store";
    QTest::newRow("the program's store beside plain QSettings") << "qsettings";
}

void TestSettingsOtherWriters::twoProcessesKeepEachOthersKeys()
{
    QFETCH(QString, other);

    const QString path = m_folder->filePath("halvoren.properties");
    SettingsFiles::write(path, "[General]\ni18n=fr\n");
    const int count = 300;
    QProcess first;
    QProcess second;
    first.start(HALVOREN_SETTINGS_WRITER, {"store", path, "first", QString::number(count)});
    second.start(HALVOREN_SETTINGS_WRITER, {other, path, "second", QString::number(count)});
    for (QProcess* writer : {&first, &second}) {
        QVERIFY(writer->waitForFinished(180000));
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->exitCode(), 0);
    }
    const QStringList firstStored = QString::fromUtf8(first.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList secondStored = QString::fromUtf8(second.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Each flush told, as it went.
    QVERIFY2(firstStored.size() == count, first.readAllStandardError().constData());
    QVERIFY2(secondStored.size() == count, second.readAllStandardError().constData());

    const QSettings file(path, QSettings::IniFormat);
    QStringList lost;
    for (const QString& key : firstStored + secondStored) {
        if (!file.contains(key))
            lost << key;
    }
    QVERIFY2(lost.isEmpty(), qPrintable(QString("%1 keys lost: %2").arg(lost.size()).arg(lost.mid(0, 10).join(' '))));
    QCOMPARE(file.value("i18n").toString(), QStringLiteral("fr"));
    // Neither writer's lock nor working folder stays.
    QCOMPARE(FailingDisk::entries(m_folder->path()), QStringList{"halvoren.properties"});
}

void TestSettingsOtherWriters::writeKilledHalfWayLeavesAWholeFile_data()
{
    QTest::addColumn<int>("stored");
    for (const int stored : {1, 4, 13, 40})
        QTest::addRow("killed after %d stores", stored) << stored;
}

// Another instance killed while it stores, one flush after another: the file holds one whole
// content, the former one or the new one, every key it was told was stored, and the next
// store goes through keeping them.
void TestSettingsOtherWriters::writeKilledHalfWayLeavesAWholeFile()
{
    QFETCH(int, stored);

    const QString path = m_folder->filePath("halvoren.properties");
    SettingsFiles::write(path, "[General]\ni18n=fr\n");
    QProcess writer;
    writer.start(HALVOREN_SETTINGS_WRITER, {"store", path, "a", "100000"});
    QVERIFY(writer.waitForStarted());
    QStringList told;
    while (told.size() < stored) {
        QVERIFY(writer.canReadLine() || writer.waitForReadyRead(30000));
        while (writer.canReadLine())
            told << QString::fromUtf8(writer.readLine()).trimmed();
    }
    writer.kill();
    QVERIFY(writer.waitForFinished(10000));
    while (writer.canReadLine())
        told << QString::fromUtf8(writer.readLine()).trimmed();

    // Each store added the next key: a whole file holds the keys from the first on, none
    // missing, and the line that sorts after them ("a0" < "i18n").
    const QByteArray content = SettingsFiles::read(path);
    QVERIFY2(content.startsWith("[General]\n") && content.endsWith("i18n=fr\n"), content.right(200).constData());
    const QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.status(), QSettings::NoError);
    const int held = file.allKeys().size() - 1;
    QVERIFY2(held >= told.size(), qPrintable(QString("%1 stores told, %2 keys held").arg(told.size()).arg(held)));
    for (int key = 0; key < held; ++key)
        QCOMPARE(file.value(QString("a%1").arg(key)).toInt(), key);

    FileSettings next;
    next.loadFile(path, false);
    QVERIFY(next.setValue("after", 1));
    QString cause;
    if (!next.flush(&cause)) {
        // Killed between making the lock and writing its number in it, the writer left a lock
        // known dead only once it is old (QLockFile's stale time): the change is kept and the
        // store tried again meanwhile, as the program's retry does.
        QVERIFY2(SettingsFiles::read(path + ".lock").isEmpty(), qPrintable(cause));
        QTRY_VERIFY_WITH_TIMEOUT(next.flush(&cause), 60000);
    }
    QCOMPARE(QSettings(path, QSettings::IniFormat).allKeys().size(), held + 2);
}

void TestSettingsOtherWriters::appenderLockingEachLineKeepsEveryLine_data()
{
    QTest::addColumn<bool>("wholeFile");
    QTest::newRow("flock") << true;
    QTest::newRow("lockf") << false;
}

// A script appends to the settings file line by line under its lock, the file open all along;
// the program stores its changes between two lines.
void TestSettingsOtherWriters::appenderLockingEachLineKeepsEveryLine()
{
    QFETCH(bool, wholeFile);

    const QString path = m_folder->filePath("halvoren.properties");
    SettingsFiles::write(path, "[General]\ni18n=fr\n");
    LineAppender appender(path, wholeFile ? OtherProcessLock::Kind::WholeFile : OtherProcessLock::Kind::Record);
    QVERIFY(appender.isReady());
    FileSettings settings;
    settings.loadFile(path, false);
    QStringList lines;
    for (int i = 0; i < 4; ++i) {
        lines << QStringLiteral("script%1").arg(i);
        QVERIFY(appender.append(lines.last().toUtf8() + "=x"));
        QVERIFY(settings.setValue(QStringLiteral("program%1").arg(i), i));
        QString cause;
        QVERIFY2(settings.flush(&cause), qPrintable(cause));
    }
    lines << QStringLiteral("script4");
    QVERIFY(appender.append("script4=x"));

    const QSettings file(path, QSettings::IniFormat);
    for (const QString& line : lines)
        QVERIFY2(file.value(line).toString() == QLatin1String("x"), qPrintable(line + "\n" + SettingsFiles::read(path)));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(file.value(QStringLiteral("program%1").arg(i)).toInt(), i);
}

void TestSettingsOtherWriters::lockHeldByAnotherProcessKeepsTheWindowAnswering_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("cause");
    QTest::newRow("settings lock of another instance") << "instance" << "tenu par un autre programme";
    QTest::newRow("file locked by another process (flock)") << "flock" << "verrouillé par un autre programme";
    QTest::newRow("file locked by another process (lockf)") << "lockf" << "verrouillé par un autre programme";
}

// Another program holds the settings' lock, or the file's, and does not let go for a while:
// the window answers meanwhile, the operator hears why once, and the change is stored once it
// is free.
void TestSettingsOtherWriters::lockHeldByAnotherProcessKeepsTheWindowAnswering()
{
    QFETCH(QString, holder);
    QFETCH(QString, cause);

    const QString path = m_folder->filePath("halvoren.properties");
    SettingsFiles::write(path, "[General]\ni18n=fr\n");
    QProcess instance;
    QScopedPointer<OtherProcessLock> lock;
    if (holder == "instance") {
        instance.start(HALVOREN_SETTINGS_WRITER, {"hold", path});
        QVERIFY(instance.waitForReadyRead(10000));
        QCOMPARE(instance.readLine().trimmed(), QByteArray("held"));
    } else {
        lock.reset(new OtherProcessLock(path, holder == "flock" ? OtherProcessLock::Kind::WholeFile
                                                                : OtherProcessLock::Kind::Record));
        QVERIFY(lock->held());
    }

    LogCapture log;
    FileSettings settings;
    settings.loadFile(path, false);
    QVERIFY(settings.setValue("i18n", "en"));
    const qint64 stall = EventLoopStallMeter().watch(3000);
    QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QString("the window stood still %1 ms").arg(stall)));
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, cause));
    QCOMPARE(SettingsFiles::read(path), QByteArray("[General]\ni18n=fr\n"));
    // Still the operator's value.
    QCOMPARE(settings.getValue("i18n", QVariant()).toString(), QStringLiteral("en"));

    if (holder == "instance") {
        instance.closeWriteChannel();
        QVERIFY(instance.waitForFinished(10000));
    } else {
        lock.reset();
    }
    QTRY_COMPARE_WITH_TIMEOUT(SettingsFiles::read(path), QByteArray("[General]\ni18n=en\n"), 10000);
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
}

HALVOREN_TEST_MAIN(TestSettingsOtherWriters)
#include "tst_settingsotherwriters.moc"
