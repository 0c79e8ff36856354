/*
 * Checks which log files a log4cplus configuration names and whether each could be written. Both
 * tests work in one temporary folder held by the test object, which write() fills with small
 * files. The first test feeds LogFileLocations a configuration and compares the paths it returns,
 * the second asks about one path for each data row.
 */
#include "TestSetup.h"
#include "log/LogFileLocations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The log files a logging configuration writes to, expanded as log4cplus expands them, and
// whether each can be written: what the program checks so a lost log is reported.
class TestLogFileLocations : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
        // The local QFile closes as the function returns, so the content is flushed before a
        // caller reads the path.
        return path;
    }

private slots:
    void filesOfEveryAppenderWithVariablesExpanded()
    {
        // The configuration names this variable as ${...}, so it must be set before logFiles()
        // expands it.
        qputenv("HALVOREN_TEST_LOG_FOLDER", m_folder.path().toUtf8());
        const QString configuration = write(QStringLiteral("log.properties"),
                                            "log4cplus.rootLogger=DEBUG, main, second, console\n"
                                            "log4cplus.appender.main=log4cplus::RollingFileAppender\n"
                                            "log4cplus.appender.main.File=${HALVOREN_TEST_LOG_FOLDER}/main.log\n"
                                            "log4cplus.appender.main.layout=log4cplus::SimpleLayout\n"
                                            "log4cplus.appender.second=log4cplus::FileAppender\n"
                                            "log4cplus.appender.second.File=/var/tmp/second.log\n"
                                            "log4cplus.appender.own=Halvoren::ReportingRollingFileAppender\n"
                                            "log4cplus.appender.own.File=/var/tmp/tells-itself.log\n"
                                            "log4cplus.appender.console=log4cplus::ConsoleAppender\n"
                                            "log4cplus.appender.console.layout.File=not an appender's file\n");
        QStringList files = LogFileLocations::logFiles(configuration);
        // Both lists are sorted, so the test does not fix the order in which the files are
        // returned.
        files.sort();
        // Two File values must stay out: that of the appender "own", and that of console.layout,
        // which is one level below an appender.
        QStringList expected{QStringLiteral("/var/tmp/second.log"), m_folder.filePath(QStringLiteral("main.log"))};
        expected.sort();
        QCOMPARE(files, expected);
        QVERIFY(LogFileLocations::logFiles(m_folder.filePath(QStringLiteral("missing.properties"))).isEmpty());
    }

    void writability_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("writable");
        QTest::newRow("existing file") << "existing.log" << true;
        QTest::newRow("missing file in an existing folder") << "new.log" << true;
        // None of a, b and c exists, yet the answer is true.
        QTest::newRow("missing folders to create") << "a/b/c/new.log" << true;
        QTest::newRow("a folder where the file should be") << "folder" << false;
        // "plain" is written as a file, so no folder can be made below it.
        QTest::newRow("below a plain file") << "plain/logs/halvoren.log" << false;
    }

    void writability()
    {
        QFETCH(QString, file);
        QFETCH(bool, writable);
        write(QStringLiteral("existing.log"), "old lines\n");
        write(QStringLiteral("plain"), "not a folder");
        QDir(m_folder.path()).mkpath(QStringLiteral("folder"));
        QCOMPARE(LogFileLocations::isWritable(m_folder.filePath(file)), writable);
    }
};

HALVOREN_TEST_MAIN(TestLogFileLocations)
#include "tst_logfilelocations.moc"
