// The program started as its entry starts it over the installation named on the command line,
// which changes a preference with its program folder on a slow disk (1 s an open, 2 s a flush)
// and quits at once by "Quitter". "wait" lets the save end; "twice" quits a second time before
// the box shows, as a double click on the window's close does; "give-up" answers "Quitter sans
// attendre" as soon as the box shows. Prints each text the closing box showed, then the
// program ends as its entry ends it (the application, then the process). "start" only starts
// the program again, prints what its start told of the last end, and ends.

#include "application/HalvorenApplication.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"

#include "Recording/RecordingController.h"
#include "LogCapture.h"
#include "SlowDisk.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QScopedPointer>
#include <QTimer>

#include <cstdio>

namespace
{
void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}
}

int main(int argc, char* argv[])
{
    if (argc != 4
        || (qstrcmp(argv[3], "wait") != 0 && qstrcmp(argv[3], "twice") != 0 && qstrcmp(argv[3], "give-up") != 0
            && qstrcmp(argv[3], "start") != 0)) {
        std::fprintf(stderr, "usage: %s <installation> <recording folder> wait|twice|give-up|start\n", argv[0]);
        return 2;
    }
    const QString installation = QString::fromLocal8Bit(argv[1]);
    const QString recordingFolder = QString::fromLocal8Bit(argv[2]);
    if (qstrcmp(argv[3], "start") == 0) {
        HalvorenApplication application(argc, argv);
        application.initialize(installation + QStringLiteral("/bin"));
        LogCapture log;
        MainWindow window;
        ProgramStart::showMainWindow(window);
        for (const LogCapture::Entry& entry : log.entries())
            if (entry.message.startsWith(QStringLiteral("À la dernière fermeture de HALVOREN")))
                print(QStringLiteral("told: ") + entry.message);
        return 0;
    }
    const bool givingUp = qstrcmp(argv[3], "give-up") == 0;
    const bool twice = qstrcmp(argv[3], "twice") == 0;
    // Outlives the application: the settings' last write happens as it goes.
    QScopedPointer<SlowDisk> disk;
    int code = 0;
    {
        HalvorenApplication application(argc, argv);
        application.initialize(installation + QStringLiteral("/bin"));
        MainWindow window;
        ProgramStart::showMainWindow(window);

        disk.reset(new SlowDisk(installation + QStringLiteral("/bin"), 1000, 2000));
        RecordingController* recording = application.getRecordingController();
        recording->setFolder(recordingFolder);
        recording->updateSettings();
        auto* quit = window.findChild<QAction*>(QStringLiteral("actionQuit"));
        QTimer::singleShot(0, quit, &QAction::trigger);
        if (twice)
            QTimer::singleShot(0, quit, &QAction::trigger);

        QString shown;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, &window, [&] {
            auto* box = window.findChild<QMessageBox*>(QStringLiteral("savesAtQuitBox"));
            if (!box || !box->isVisible() || box->text() == shown)
                return;
            shown = box->text();
            print(QStringLiteral("shown: ") + shown);
            if (!givingUp)
                return;
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
                    print(QStringLiteral("answered: ") + button->text());
                    button->click();
                }
            }
        });
        watch.start();
        code = application.exec();
        print(QStringLiteral("window closed"));
    }
    print(QStringLiteral("application ended"));
    return code;
}
