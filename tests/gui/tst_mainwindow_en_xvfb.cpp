#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "TestSources.h"
#include "Vr7Simulator.h"

#include "application/HalvorenApplication.h"
#include "healthState/HealthStateWidget.h"
#include "i18n/I18NManager.h"
#include "mainwindow/MainWindow.h"

#include "DataSourceController.h"
#include "tree/SelectionTreeWidgetItem.h"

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
        m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
            installation.writeFile(QStringLiteral("bin/halvoren.properties"), "[General]\ni18n=en\n");
            TestSources::installDrivers(installation, TestSources::FakeDriver | TestSources::Vr7Driver);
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

    // A low supply voltage, so that the picture shows the shipped rule at work too.
    void screenshotOfTheEnglishHealthStates()
    {
        m_program->resetState();
        HealthStateWidget view;
        view.setHealthStateValidatorManager(m_program->application()->getHealthStateValidatorManager());
        Vr7Simulator simulator;
        simulator.state().voltage = 9000;
        QVERIFY(simulator.listenTcp());
        QVERIFY(TestSources::connectVr7(simulator.tcpPort()));
        SelectionTreeWidgetItem* station = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((station = TestSources::sourceItem({"VR7", "NX", "SX_LX"})), 5000);
        station->setCheckState(0, Qt::Checked);

        auto* tree = view.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 5, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItem(1)->childCount() > 0
                                     && tree->topLevelItem(1)->child(0)->text(1) != QString(),
                                 5000);
        tree->expandAll();
        tree->resizeColumnToContents(0);
        tree->resizeColumnToContents(1);
        view.resize(tree->columnWidth(0) + tree->columnWidth(1) + 40, 760);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QImage picture = view.grab().toImage();
        const QString file = Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                               QStringLiteral("healthstates-en"));
        QVERIFY(!file.isEmpty());
        QVERIFY(Screenshots::sampledColours(QImage(file), 5) > 3);
        DataSourceController::instance()->destroyActiveDataSource();
    }
};

HALVOREN_GUI_TEST_MAIN(TestMainWindowEnglishXvfb)
#include "tst_mainwindow_en_xvfb.moc"
