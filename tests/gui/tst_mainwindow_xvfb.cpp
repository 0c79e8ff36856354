#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "dialogs/AboutDialog.h"
#include "mainwindow/MainWindow.h"

#include "log/LoggerFactory.h"

#include <QGuiApplication>
#include <QImage>
#include <QToolBar>

using namespace Halvoren::Core::Log;

// The main window on a real X server, as an operator first sees it with a source chosen
// and a toast shown, and its About box; their pictures are left in <build>/screenshots/
// (mainwindow.png, aboutdialog.png) for review.
class TestMainWindowXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

private slots:
    void initTestCase() { m_program.reset(new ProgramFixture); }
    void cleanupTestCase() { m_program.reset(); }

    void screenshotOfTheMainWindow()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        MainWindow* window = m_program->startWindowWithChosenSource();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("TestMainWindowXvfb")), LogLevels::InfoToast,
                     QStringLiteral("Source de données prête : connectez-la pour démarrer l'acquisition"));
        QTRY_VERIFY(window->findChild<QToolBar*>(QStringLiteral("toastWidget"))->isVisible());

        QTRY_VERIFY(!window->grab().isNull());
        const QImage picture = window->grab().toImage();
        const QString file = Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                               QStringLiteral("mainwindow"));
        QVERIFY(!file.isEmpty());

        const QImage saved(file);
        QCOMPARE(saved.size(), picture.size());
        QVERIFY(saved.width() >= 700 && saved.height() >= 500);
        // Not a blank picture: the window drew its menus, docks and banner.
        QVERIFY(Screenshots::sampledColours(saved, 7) > 10);
    }

    // The About box as the "?" menu opens it, with the program's driver plug-ins loaded.
    void screenshotOfTheAboutBox()
    {
        AboutDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage picture = dialog.grab().toImage();
        const QString file = Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                               QStringLiteral("aboutdialog"));
        QVERIFY(!file.isEmpty());
        QVERIFY(Screenshots::sampledColours(QImage(file), 5) > 3);
    }
};

HALVOREN_GUI_TEST_MAIN(TestMainWindowXvfb)
#include "tst_mainwindow_xvfb.moc"
