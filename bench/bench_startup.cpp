// Start-up time of the program: from process start to the main window shown (first paint),
// through the program's own start (application object wiring every core manager over the
// staged installation, main window, saved layout, command line), beside a bare program that
// shows an empty QMainWindow, measured in the same run. Both are this executable started
// again in a child mode, so both pay the same loading of the same libraries; both draw on
// the offscreen platform. The first-start folder dialog is not part of it.

#include "application/HalvorenApplication.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>

namespace {

const char* const ProgramChild = "--child=program";
const char* const BareChild = "--child=bare";

// Ends the event loop at the window's first paint: the window is on the screen.
class QuitAtFirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

int runProgram(int argc, char** argv)
{
    HalvorenApplication application(argc, argv);
    application.initialize(QStringLiteral(HALVOREN_STAGE_DIR "/bin"));
    MainWindow window;
    QuitAtFirstPaint quit;
    window.installEventFilter(&quit);
    ProgramStart::showMainWindow(window);
    ProgramStart::openCommandLine(window, QStringList{QStringLiteral("halvoren-gui")});
    return application.exec();
}

int runBare(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    QuitAtFirstPaint quit;
    window.installEventFilter(&quit);
    window.resize(800, 600);
    window.show();
    return application.exec();
}

// Wall time of one child run, in seconds; negative when it failed.
double timeChild(const char* mode, const QString& home)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1.0;
    return clock.nsecsElapsed() / 1e9;
}

void BM_StartupToShownWindow(benchmark::State& state)
{
    QTemporaryDir home;
    double program = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        const double programRun = timeChild(ProgramChild, home.path());
        const double bareRun = timeChild(BareChild, home.path());
        if (programRun < 0 || bareRun < 0) {
            state.SkipWithError("a child did not start and quit cleanly");
            return;
        }
        program += programRun;
        bare += bareRun;
        state.SetIterationTime(programRun);
    }
    const double runs = double(state.iterations());
    state.counters["program_ms"] = program / runs * 1000.0;
    state.counters["bare_qmainwindow_ms"] = bare / runs * 1000.0;
    state.counters["ratio_to_bare"] = program / bare;
}
BENCHMARK(BM_StartupToShownWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], ProgramChild) == 0)
        return runProgram(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], BareChild) == 0)
        return runBare(argc, argv);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
