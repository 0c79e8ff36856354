#include "TestSetup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

// The README's run command builds what it starts and nothing more. It is run as it stands,
// with a cmake in front of the real one that configures for real into a scratch folder but,
// asked to build, only prints the commands the build would run: those are what it builds.
class TestRunCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void buildsTheProgramAndWhatItLoads_data();
    void buildsTheProgramAndWhatItLoads();
    void buildsNoTestNorBenchmark();

private:
    QTemporaryDir m_folder;
    QStringList m_plan;
};

void TestRunCommand::initTestCase()
{
    QVERIFY(m_folder.isValid());
    const QString bin = m_folder.filePath(QStringLiteral("bin"));
    const QString scratch = m_folder.filePath(QStringLiteral("build"));
    QVERIFY(QDir().mkpath(bin));
    QFile cmake(bin + QStringLiteral("/cmake"));
    QVERIFY(cmake.open(QIODevice::WriteOnly));
    cmake.write(QStringLiteral("#!/usr/bin/env bash\n"
                               "args=()\n"
                               "for a in \"$@\"; do\n"
                               "    [[ \"$a\" == \"%1/build/release\" ]] && a=\"%2\"\n"
                               "    args+=(\"$a\")\n"
                               "done\n"
                               "if [[ \"${args[0]}\" == --build ]]; then\n"
                               "    exec ninja -C \"${args[1]}\" -t commands\n"
                               "fi\n"
                               "exec \"%3\" \"${args[@]}\"\n")
                    .arg(QStringLiteral(HALVOREN_SOURCE_DIR), scratch, QStringLiteral(HALVOREN_CMAKE_COMMAND))
                    .toUtf8());
    cmake.close();
    QVERIFY(cmake.setPermissions(cmake.permissions() | QFileDevice::ExeOwner));

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    // A sanitized test must not lend its run-time options to the tools.
    environment.remove(QStringLiteral("LD_PRELOAD"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(HALVOREN_SOURCE_DIR) + QStringLiteral("/scripts/run"), QStringList());
    QVERIFY(run.waitForFinished(240000));
    const QString output = QString::fromUtf8(run.readAll());
    // Nothing was built: the command finds no program to start.
    QVERIFY2(output.contains(QStringLiteral("did not produce")), qPrintable(output));
    m_plan = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestRunCommand::buildsTheProgramAndWhatItLoads_data()
{
    QTest::addColumn<QString>("product");
    QTest::newRow("program") << "-o stage/bin/halvoren-gui";
    QTest::newRow("core") << "-o stage/lib/libhalvoren-core.so";
    QTest::newRow("plug-in") << "-o stage/plugins/libHalvoren-VR7.so";
    QTest::newRow("crash report") << "-o stage/lib/libexchndl.so";
    QTest::newRow("translations") << "-qm";
}

void TestRunCommand::buildsTheProgramAndWhatItLoads()
{
    QFETCH(QString, product);
    const bool built = std::any_of(m_plan.cbegin(), m_plan.cend(),
                                   [&product](const QString& line) { return line.contains(product); });
    QVERIFY2(built, qPrintable(m_plan.join(QLatin1Char('\n'))));
}

void TestRunCommand::buildsNoTestNorBenchmark()
{
    const QRegularExpression testOrBenchmark(QStringLiteral(" -o (bench|tests)/"));
    QStringList extra;
    for (const QString& line : qAsConst(m_plan)) {
        if (line.contains(testOrBenchmark))
            extra << line.left(200);
    }
    QVERIFY2(extra.isEmpty(), qPrintable(extra.mid(0, 20).join(QLatin1Char('\n'))));
}

HALVOREN_TEST_MAIN(TestRunCommand)
#include "tst_runcommand.moc"
