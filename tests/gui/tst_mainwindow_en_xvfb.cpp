#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"

#include "application/HalvorenApplication.h"
#include "i18n/I18NManager.h"
#include "mainwindow/MainWindow.h"


#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QToolBar>

// The main window on a real X server for an operator who chose English, with a source
// chosen and a notice in the banner; its picture is left in
// <build>/screenshots/mainwindow-en.png for review.
class TestMainWindowEnglishXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

private slots:
    void initTestCase()
    {
        m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
            installation.writeFile(QStringLiteral("bin/halvoren.properties"), "[General]\ni18n=en\n");
        }));
        QCOMPARE(m_program->application()->getI18Manager()->getCurrentLanguage().code, QStringLiteral("en"));
    }
    void cleanupTestCase() { m_program.reset(); }

    void screenshotOfTheEnglishMainWindow()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        MainWindow* window = m_program->startWindowWithChosenSource();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        m_program->application()->getI18Manager()->changeCurrentLanguage(QStringLiteral("en"));
        QTRY_VERIFY(window->findChild<QToolBar*>(QStringLiteral("toastWidget"))->isVisible());
        QTRY_COMPARE(window->findChild<QLabel*>(QStringLiteral("labelMessage"))->text(),
                     QStringLiteral("The language will change at the next start of HALVOREN"));

        QTRY_VERIFY(!window->grab().isNull());
        const QImage picture = window->grab().toImage();
        const QString file = Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                               QStringLiteral("mainwindow-en"));
        QVERIFY(!file.isEmpty());
        const QImage saved(file);
        QCOMPARE(saved.size(), picture.size());
        QVERIFY(saved.width() >= 700 && saved.height() >= 500);
    }
};

HALVOREN_GUI_TEST_MAIN(TestMainWindowEnglishXvfb)
#include "tst_mainwindow_en_xvfb.moc"
