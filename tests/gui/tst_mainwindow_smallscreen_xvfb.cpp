#include "EnglishProgram.h"
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "Vr7Simulator.h"

#include "mainwindow/MainWindow.h"
#include "widgets/docks/CustomDockWidget.h"

#include "DataSourceController.h"
#include "log/LoggerFactory.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>

using namespace Halvoren::Core::Log;

// The main window on a laptop's 1280×720 screen, in English with a VR7 connected (its pages
// in the window's tabs) and a notice in the banner, the spectra's dock (a calibration opens
// it by itself) and the Validation dock open: the window fits the screen and its buttons
// show whole. Its picture is left in <build>/screenshots/mainwindow-1280x720.png
// for review.
class TestMainWindowSmallScreenXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    // Buttons the window shows, in part only: cut by the window's edge or by their parents.
    static QStringList cutButtons(QWidget* window)
    {
        QStringList cut;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(window) || button->size().isEmpty())
                continue;
            const QRect inWindow(button->mapTo(window, QPoint(0, 0)), button->size());
            if (!window->rect().contains(inWindow) || button->visibleRegion().boundingRect() != button->rect()) {
                // A button scrolled away whole, or hidden behind a dock's tab, is not cut.
                if (button->visibleRegion().isEmpty())
                    continue;
                cut << QStringLiteral("%1 \"%2\"").arg(button->objectName(), button->text());
            }
        }
        return cut;
    }

private slots:
    void initTestCase() { m_program.reset(startEnglishProgram(TestSources::Vr7Driver)); }
    void cleanupTestCase() { m_program.reset(); }

    void fitsALaptopScreenWithTheDocksItOpens()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(1280, 720));
        MainWindow* window = m_program->startWindow();
        // A VR7 connected: its pages stand in the window's tabs beside the plots.
        Vr7Simulator simulator;
        QVERIFY(simulator.listenTcp());
        QVERIFY(TestSources::connectVr7(simulator.tcpPort()));
        QTRY_VERIFY(window->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->count() > 1);
        // A notice in the banner, which takes a row of its own above the docks.
        HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("TestMainWindowSmallScreenXvfb")),
                     LogLevels::InfoToast,
                     QStringLiteral("VR7 connected"));
        QTRY_VERIFY(window->findChild<QToolBar*>(QStringLiteral("toastWidget"))->isVisible());
        for (const char* name : {"dspDockWidget", "validationDockWidget"}) {
            auto* dock = window->findChild<CustomDockWidget*>(QLatin1String(name));
            QVERIFY2(dock, name);
            dock->show();
            dock->raise();
        }
        QVERIFY2(window->minimumSizeHint().height() <= screen.height()
                     && window->minimumSizeHint().width() <= screen.width(),
                 qPrintable(QStringLiteral("minimum %1×%2")
                                .arg(window->minimumSizeHint().width())
                                .arg(window->minimumSizeHint().height())));
        window->setGeometry(screen);
        QTRY_COMPARE(window->size(), screen.size());
        QVERIFY(screen.contains(window->frameGeometry()));

        auto* save = window->findChild<QPushButton*>(QStringLiteral("savePushButton"));
        QVERIFY(save);
        QTRY_VERIFY(save->isVisible());
        QCOMPARE(save->visibleRegion().boundingRect(), save->rect());
        const QStringList cut = cutButtons(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

        const QImage picture = window->grab().toImage();
        const QString file = Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                               QStringLiteral("mainwindow-1280x720"));
        QVERIFY(!file.isEmpty());
        QCOMPARE(QImage(file).size(), screen.size());
        ProgramFixture::unloadDataSource();
    }

    // The VR7's pages in the window's tab: each opens at its top, whatever the previous one
    // was scrolled to, and a refused firmware's reason wraps inside the page's width.
    void vr7PagesOpenWholeOnALaptopScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        MainWindow* window = m_program->startWindow();
        window->setGeometry(screen);
        Vr7Simulator simulator;
        QVERIFY(simulator.listenTcp());
        QVERIFY(TestSources::connectVr7(simulator.tcpPort()));
        QScrollArea* area = nullptr;
        QTRY_VERIFY((area = window->findChild<QScrollArea*>(QStringLiteral("VR7InternalWidgetScrollArea"))));
        // The Validation dock open beside the pages, as during a calibration.
        auto* validation = window->findChild<CustomDockWidget*>(QStringLiteral("validationDockWidget"));
        QVERIFY(validation);
        validation->show();
        validation->raise();
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        tabs->setCurrentIndex(tabs->indexOf(area));
        auto* pages = area->findChild<QListWidget*>(QStringLiteral("listWidget"));
        QVERIFY(pages);
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());

        pages->setCurrentRow(3);
        auto* reset = area->findChild<QPushButton*>(QStringLiteral("rebootVR7PushButton"));
        QVERIFY(reset);
        QTRY_VERIFY(reset->isVisible());
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        QCOMPARE(reset->visibleRegion().boundingRect(), reset->rect());
        QVERIFY(!Screenshots::save(window->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                   QStringLiteral("vr7-restart-1280x720"))
                     .isEmpty());

        // A file that is no firmware is refused before anything is sent, with a long reason.
        pages->setCurrentRow(2);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("not-a-firmware-image-with-a-rather-long-name.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096);
        file.close();
        area->findChild<QLineEdit*>(QStringLiteral("firmwarePathLineEdit"))->setText(file.fileName());
        auto* install = area->findChild<QPushButton*>(QStringLiteral("uploadFirmwarePushButton"));
        QTRY_VERIFY(install->isEnabled());
        install->click();
        auto* reason = area->findChild<QLabel*>(QStringLiteral("uploadFirmwareStepLabel"));
        QTRY_VERIFY(reason->isVisible());
        QTRY_COMPARE(area->horizontalScrollBar()->maximum(), 0);
        // Every line of the reason shows, none cut at the label's edge.
        QVERIFY2(reason->width() >= reason->minimumSizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(reason->width()).arg(reason->minimumSizeHint().width())));
        QTRY_VERIFY(reason->height() >= reason->heightForWidth(reason->width()));
        QCOMPARE(reason->visibleRegion().boundingRect(), reason->rect());
        QCOMPARE(install->visibleRegion().boundingRect(), install->rect());
        QVERIFY(!Screenshots::save(window->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                   QStringLiteral("vr7-firmware-refusal-1280x720"))
                     .isEmpty());
        ProgramFixture::unloadDataSource();
    }
};

HALVOREN_GUI_TEST_MAIN(TestMainWindowSmallScreenXvfb)
#include "tst_mainwindow_smallscreen_xvfb.moc"
