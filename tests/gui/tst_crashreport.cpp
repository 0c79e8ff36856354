/*
 * Runs a small crashing program in a throwaway installation and checks what it leaves on disk and
 * on its output. For each test, init() makes a fresh root, install() copies the program and
 * perhaps the library into it and sets m_program, and run() then starts that copy; run() depends
 * on install() having been called. HOME and TMPDIR of the child point below the root, so its
 * reports can be looked for in two known folders with reports(). The data tables choose the
 * signal, the missing pieces and the disk failure, and the tests read the report back from a file
 * or from the captured output.
 */
#include "FailingDisk.h"
#include "TestSetup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The crash-report hook and its library, seen from outside: a program armed like halvoren-gui
// is laid out as installed (bin/ and, when wanted, lib/libexchndl.so beside it), dies of a
// fatal signal, and the report it leaves is read back.
class TestCrashReport : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void fatalSignalOfArmedProgramIsReported_data();
    void fatalSignalOfArmedProgramIsReported();
    void programWithoutCrashOrLibraryIsSilent_data();
    void programWithoutCrashOrLibraryIsSilent();
    void unusableLogFolderFallsBackToTemporaryFolder();
    void reportIsWrittenWhereItCan_data();
    void reportIsWrittenWhereItCan();

private:
    // The defaults describe a run that did not end by itself: run() returns them unchanged when
    // the program never gets ready or has to be killed. A test expecting CrashExit then fails on
    // status, and one expecting a clean end fails on exitCode, -1 against 0.
    struct Run
    {
        QProcess::ExitStatus status = QProcess::NormalExit;
        int exitCode = -1;
        QByteArray output;
        QDateTime started;
        QDateTime ended;
    };

    // Lays out <root>/bin/program and, with the library, <root>/lib/libexchndl.so.
    void install(bool withLibrary);
    // With `whenArmed`, the program runs "segv-when-told": it is called once the program is
    // armed, and the program crashes when it returns.
    Run run(const QString& kind, const QString& home, const std::function<void()>& whenArmed = {});
    // Follows from the HOME that most tests pass to run(), the "home" folder below the root. A
    // test passing another home cannot use it.
    QString logFolder() const { return m_root->filePath(QStringLiteral("home/.local/share/halvoren")); }
    static QStringList reports(const QString& folder);

    QScopedPointer<QTemporaryDir> m_root;
    QString m_program;
};

void TestCrashReport::init()
{
    // Qt Test calls init() before each test function and each data row, so no row sees the reports
    // of another. Replacing the pointer deletes the former QTemporaryDir, which removes its
    // folder.
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    // Only the bare home is created; the .local/share/halvoren folder below it is left to the
    // program.
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("home")));
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("tmp")));
}

void TestCrashReport::install(bool withLibrary)
{
    QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("bin")));
    m_program = root.filePath(QStringLiteral("bin/halvoren-crashing-program"));
    // QFile::copy does not overwrite, so install() works once per root.
    QVERIFY(QFile::copy(QStringLiteral(HALVOREN_CRASHING_PROGRAM), m_program));
    if (withLibrary) {
        QVERIFY(root.mkpath(QStringLiteral("lib")));
        QVERIFY(QFile::copy(QStringLiteral(HALVOREN_CRASHREPORT_LIBRARY), root.filePath(QStringLiteral("lib/libexchndl.so"))));
    }
}

TestCrashReport::Run TestCrashReport::run(const QString& kind, const QString& home,
                                          const std::function<void()>& whenArmed)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("TMPDIR"), m_root->filePath(QStringLiteral("tmp")));
    // A library path inherited from the test's own environment could lead the program to another
    // libexchndl.so, and the rows without a library would no longer test its absence.
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    // The sanitizers must leave the fatal signals to the hook and stay quiet.
    const QString fatalSignalsToTheHook =
        QStringLiteral("handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:disable_coredump=1");
    // Leak detection is off because a leak report would add output and change the exit code, and a
    // run without a crash is compared with exit code 0 and empty output.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), fatalSignalsToTheHook + QStringLiteral(":detect_leaks=0"));
    // Appended rather than replaced, so options already given to the test run stay in force. With
    // none set, the value merely starts with a colon.
    environment.insert(QStringLiteral("TSAN_OPTIONS"),
                       environment.value(QStringLiteral("TSAN_OPTIONS")) + QLatin1Char(':') + fatalSignalsToTheHook);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_root->path());
    // Standard error joins standard output, so that a report written there ends up in Run::output.
    process.setProcessChannelMode(QProcess::MergedChannels);

    Run result;
    // Taken before the start, as the lower bound for the time stamp in the report's name.
    result.started = QDateTime::currentDateTime();
    process.start(m_program, {whenArmed ? QStringLiteral("segv-when-told") : kind});
    if (whenArmed) {
        // Reading the "ready" line also consumes it, so it does not appear in Run::output. Waiting
        // for it ensures that whenArmed() changes the disk after the hook is set up, not before.
        if (!process.waitForReadyRead(60000) || !process.readLine().startsWith("ready")) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        whenArmed();
        // The newline is the signal to crash, so whenArmed() must have finished its work by now.
        process.write("\n");
        process.closeWriteChannel();
    }
    // Returns before status is copied: a killed process also counts as CrashExit, and a program
    // that hangs would otherwise pass for one that died of its signal.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.ended = QDateTime::currentDateTime();
    result.status = process.exitStatus();
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
}

QStringList TestCrashReport::reports(const QString& folder)
{
    // A folder that does not exist gives an empty list, the same as a folder without reports.
    return QDir(folder).entryList({QStringLiteral("halvoren-crash-*.log")}, QDir::Files);
}

void TestCrashReport::fatalSignalOfArmedProgramIsReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("signalName");
    QTest::addColumn<QString>("crashingFunction");

    QTest::newRow("invalid access") << "segv" << "SIGSEGV" << "crashNow";
    QTest::newRow("abort") << "abort" << "SIGABRT" << "crashNow";
    QTest::newRow("illegal instruction") << "ill" << "SIGILL" << "crashNow";
    QTest::newRow("bus error") << "bus" << "SIGBUS" << "crashNow";
    QTest::newRow("floating-point exception") << "fpe" << "SIGFPE" << "crashNow";
    // The handler runs on its alternate stack, the thread's own being used up.
    QTest::newRow("stack overflow") << "overflow" << "SIGSEGV" << "overflowStack";
}

void TestCrashReport::fatalSignalOfArmedProgramIsReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, signalName);
    QFETCH(QString, crashingFunction);
    install(true);

    const Run result = run(kind, m_root->filePath(QStringLiteral("home")));
    QCOMPARE(result.status, QProcess::CrashExit);

    const QStringList names = reports(logFolder());
    QCOMPARE(names.size(), 1);

    // The name carries the local time at which the program started, to the millisecond.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^halvoren-crash-(\\d{8}-\\d{9})\\.log$")).match(names.first());
    QVERIFY2(match.hasMatch(), qPrintable(names.first()));
    // The nine digits after the dash are hours, minutes, seconds and milliseconds without
    // separators: 154530123 reads as 15:45:30.123.
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMdd-hhmmsszzz"));
    QVERIFY(stamp.isValid());
    // The stamp may lie one millisecond before the test's own reading: with a start at
    // 10:00:00.500, a stamp of 10:00:00.499 is still accepted. It may not lie after the end of the
    // run.
    QVERIFY(stamp >= result.started.addMSecs(-1) && stamp <= result.ended);

    QFile report(QDir(logFolder()).filePath(names.first()));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    QVERIFY2(text.contains(QStringLiteral("Signal: %1 (").arg(signalName)), qPrintable(text));

    // A backtrace that reaches the frame that crashed.
    const QString trace = text.section(QStringLiteral("Backtrace:\n"), 1);
    QVERIFY2(!trace.isEmpty(), qPrintable(text));
    QVERIFY2(trace.contains(crashingFunction), qPrintable(text));
    // Counts addresses such as [0x7f3a]; three are asked for so that a trace holding the crashing
    // frame alone does not pass.
    QVERIFY2(trace.count(QRegularExpression(QStringLiteral("\\[0x[0-9a-f]+\\]"))) >= 3, qPrintable(text));
}

void TestCrashReport::programWithoutCrashOrLibraryIsSilent_data()
{
    QTest::addColumn<bool>("withLibrary");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("crashes");

    QTest::newRow("armed, no crash") << true << "none" << false;
    QTest::newRow("no library, no crash") << false << "none" << false;
    QTest::newRow("no library, crash") << false << "segv" << true;
}

void TestCrashReport::programWithoutCrashOrLibraryIsSilent()
{
    QFETCH(bool, withLibrary);
    QFETCH(QString, kind);
    QFETCH(bool, crashes);
    install(withLibrary);

    const Run result = run(kind, m_root->filePath(QStringLiteral("home")));
    QCOMPARE(result.status, crashes ? QProcess::CrashExit : QProcess::NormalExit);
    // Exit code and output are compared only for the rows that end normally; for a crash without
    // the library, only the absence of reports matters.
    if (!crashes) {
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.output, QByteArray());
    }
    QVERIFY(reports(logFolder()).isEmpty());
    QVERIFY(reports(m_root->filePath(QStringLiteral("tmp"))).isEmpty());
}

void TestCrashReport::unusableLogFolderFallsBackToTemporaryFolder()
{
    install(true);
    // A home that is a plain file: the log folder cannot be created below it.
    QFile home(m_root->filePath(QStringLiteral("home-file")));
    QVERIFY(home.open(QIODevice::WriteOnly));
    home.close();

    const Run result = run(QStringLiteral("segv"), home.fileName());
    QCOMPARE(result.status, QProcess::CrashExit);

    const QString temporary = m_root->filePath(QStringLiteral("tmp"));
    const QStringList names = reports(temporary);
    QCOMPARE(names.size(), 1);
    QFile report(QDir(temporary).filePath(names.first()));
    QVERIFY(report.open(QIODevice::ReadOnly));
    QVERIFY(report.readAll().contains("Signal: SIGSEGV ("));
}

// A disk that fails at the crash: the report goes where it can be written whole, and no empty
// or cut report is left where it could not.
void TestCrashReport::reportIsWrittenWhereItCan_data()
{
    QTest::addColumn<qint64>("fileSizeLimit"); // of the crashing program; -1: none
    QTest::addColumn<bool>("logFolderGone");
    // Only the exact text "temporary folder" selects the file branch of the test; any other text
    // is taken as standard error.
    QTest::addColumn<QString>("expectedPlace");

    QTest::newRow("log folder removed after the start") << qint64(-1) << true << "temporary folder";
    QTest::newRow("disk full from the start") << qint64(0) << false << "standard error";
    // Unlike a limit of 0, 300 bytes let the beginning of a report reach the disk before writing
    // fails, which is how a cut file could be left behind.
    QTest::newRow("disk filling during the report") << qint64(300) << false << "standard error";
    QTest::newRow("log folder removed, disk full") << qint64(0) << true << "standard error";
}

void TestCrashReport::reportIsWrittenWhereItCan()
{
    QFETCH(qint64, fileSizeLimit);
    QFETCH(bool, logFolderGone);
    QFETCH(QString, expectedPlace);
    install(true);

    Run result;
    {
        // Inherited by the program started under it; the test writes no file meanwhile.
        std::unique_ptr<FailingDisk::SizeLimit> limit;
        // With -1 the pointer stays null and the program runs without a limit. The enclosing block
        // ends the limit's life before the results are read.
        if (fileSizeLimit >= 0)
            limit.reset(new FailingDisk::SizeLimit(fileSizeLimit));
        result = run(QStringLiteral("segv"), m_root->filePath(QStringLiteral("home")), [&] {
            // The folder is removed once the program is armed, so whatever it prepared there at
            // its start is gone when it crashes.
            if (logFolderGone)
                QVERIFY(QDir(logFolder()).removeRecursively());
        });
    }
    QCOMPARE(result.status, QProcess::CrashExit);

    const QString temporary = m_root->filePath(QStringLiteral("tmp"));
    const QString output = QString::fromUtf8(result.output);
    QString text;
    if (expectedPlace == QLatin1String("temporary folder")) {
        const QStringList names = reports(temporary);
        QCOMPARE(names.size(), 1);
        text = QString::fromUtf8(FailingDisk::read(QDir(temporary).filePath(names.first())));
        // The program must also tell the operator the full path, since the report is not in its
        // usual folder.
        QVERIFY2(output.contains(QStringLiteral("it is in %1").arg(QDir(temporary).filePath(names.first()))),
                 qPrintable(output));
    } else {
        // Checks that nothing, not even a partial file, stays in the temporary folder when the
        // report went to standard error.
        QVERIFY2(reports(temporary).isEmpty(), qPrintable(reports(temporary).join(QLatin1Char(' '))));
        QVERIFY2(output.contains(QStringLiteral("Halvoren: the crash report could not be written to")), qPrintable(output));
        // The captured output stands in for the file, so the checks of signal and backtrace below
        // serve both branches.
        text = output;
    }
    QVERIFY2(reports(logFolder()).isEmpty(), qPrintable(reports(logFolder()).join(QLatin1Char(' '))));

    QVERIFY2(text.contains(QStringLiteral("Signal: SIGSEGV (")), qPrintable(text));
    const QString trace = text.section(QStringLiteral("Backtrace:\n"), 1);
    QVERIFY2(trace.contains(QStringLiteral("crashNow")), qPrintable(text));
    // main lies near the outer end of the call chain, so finding it shows that the trace was not
    // cut after the crashing frame.
    QVERIFY2(trace.contains(QStringLiteral("main")), qPrintable(text));
}

HALVOREN_TEST_MAIN(TestCrashReport)
#include "tst_crashreport.moc"
