#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "mainwindow/MainWindow.h"

#include <QLabel>
#include <QToolBar>

// A number written by hand in the user's settings file that the program refuses, read while
// the program is built, before its window: the window tells it once shown.
class TestHandWrittenSettings : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

private slots:
    void initTestCase()
    {
        m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
            installation.writeFile(QStringLiteral("bin/halvoren.properties"),
                                   "[General]\nsynchronizationTolerance=1,500\n");
        }));
    }

    void cleanupTestCase() { m_program.reset(); }

    void refusedNumberIsToldInTheWindow()
    {
        MainWindow* window = m_program->startWindow();
        const QToolBar* banner = window->findChild<QToolBar*>(QStringLiteral("toastWidget"));
        QVERIFY(banner);
        QTRY_VERIFY(banner->isVisible());
        const QLabel* label = banner->findChild<QLabel*>(QStringLiteral("labelMessage"));
        QVERIFY(label);
        QTRY_VERIFY2(label->text().contains(QStringLiteral("synchronizationTolerance"))
                         && label->text().contains(QStringLiteral("1,500")),
                     qPrintable(label->text()));
    }
};

HALVOREN_GUI_TEST_MAIN(TestHandWrittenSettings)
#include "tst_handwrittensettings.moc"
