/*
 * Runs the program in English on X11, grabs two of its widgets and checks both the live widgets
 * and the picture files written from them. Both tests share the one program held in m_program, in
 * the order they are declared, and the second resets its state before it starts. Each shows its
 * widget, waits for it to be exposed, then grabs it, saves the picture and reads the file back.
 */
#include "EnglishProgram.h"
#include "HalvorenGuiTest.h"
#include "Screenshots.h"
#include "SimulatedVr7HealthStates.h"

#include "application/HalvorenApplication.h"
#include "healthState/HealthStateWidget.h"
#include "i18n/I18NManager.h"
#include "mainwindow/MainWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>

// The main window on a real X server for an operator who chose English, with a source
// chosen and a notice in the banner, and the health states of the simulated VR7; their
// pictures are left in <build>/screenshots/mainwindow-en.png and healthstates-en.png for review.
class TestMainWindowEnglishXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

private slots:
    void initTestCase()
    {
        // If the language check fails here, Qt Test skips both tests, so no picture is saved in
        // another language.
        m_program.reset(startEnglishProgram(TestSources::FakeDriver | TestSources::Vr7Driver));
        QCOMPARE(m_program->application()->getI18Manager()->getCurrentLanguage().code, QStringLiteral("en"));
    }
    void cleanupTestCase() { m_program.reset(); }

    void screenshotOfTheEnglishMainWindow()
    {
        // Under another platform plugin, such as offscreen, the test stops here before any window
        // opens.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        MainWindow* window = m_program->startWindowWithChosenSource();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // English is already current: asking for it again is enough to raise the notice expected
        // below.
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

    // A low supply voltage, so that the picture shows the shipped rule at work too.
    void screenshotOfTheEnglishHealthStates()
    {
        m_program->resetState();
        SimulatedVr7HealthStates states;
        // Set before start(), so that the voltage is already low when the states begin.
        states.simulator().state().voltage = 9000;
        QVERIFY(states.start(m_program->application()->getHealthStateValidatorManager()));
        HealthStateWidget& view = states.view();
        QTreeWidget* tree = states.tree();
        tree->expandAll();
        // Expanded first, since a column is fitted only to the rows laid out, not to those under a
        // collapsed parent.
        tree->resizeColumnToContents(0);
        tree->resizeColumnToContents(1);
        // Columns of 200 and 160 pixels, for instance, give a view 400 wide.
        view.resize(tree->columnWidth(0) + tree->columnWidth(1) + 40, 760);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QImage picture = view.grab().toImage();
        const QString file = Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                               QStringLiteral("healthstates-en"));
        QVERIFY(!file.isEmpty());
        // Four colours at least, which a blank picture would not have.
        QVERIFY(Screenshots::sampledColours(QImage(file), 5) > 3);
    }
};

HALVOREN_GUI_TEST_MAIN(TestMainWindowEnglishXvfb)
#include "tst_mainwindow_en_xvfb.moc"
