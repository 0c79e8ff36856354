/*
 * Drives the program from the dialog offered before initialisation to the main window and its
 * message banner, comparing texts and geometry and saving screenshots on the way. The dialog test
 * runs once per data row on an installation of its own, where a scripted answer reads the buttons
 * while the dialog is up. The window test must come second: Qt Test runs slots in declaration
 * order, and the translations its start installs stay in place. That test is one long sequence, in
 * which messages logged early are counted later and the dock's first place is compared again at
 * the end.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "TestInstallation.h"
#include "UserSettings.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"
#include "widgets/ToastWidget.h"

#include "log/LoggerFactory.h"

#include "settings/GlobalSettings.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace Halvoren::Core::Log;

// The program's first start on a 1920x1080 screen. The folder settings dialog comes before the
// application's initialisation: Qt's own buttons there speak the language of the settings, not
// the system's, and keep speaking it once the dialog is answered. The window, with no place
// saved, takes a roomy share of the screen.
class TestFirstStart : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

private slots:
    void firstDialogButtonsSpeakTheSettingsLanguage_data()
    {
        // An empty content means no user file at all: the test then removes the file instead of
        // writing an empty one.
        QTest::addColumn<QByteArray>("userFile");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("no user file, shipped French") << QByteArray() << QStringLiteral("Annuler");
        QTest::newRow("user file in French") << QByteArrayLiteral("[General]\ni18n=fr\n") << QStringLiteral("Annuler");
        QTest::newRow("user file in English") << QByteArrayLiteral("[General]\ni18n=en\n") << QStringLiteral("Cancel");
    }

    void firstDialogButtonsSpeakTheSettingsLanguage()
    {
        QFETCH(QByteArray, userFile);
        QFETCH(QString, cancel);
        const TestInstallation installation;
        if (!userFile.isEmpty())
            installation.writeFile(QStringLiteral("bin/halvoren.properties"), userFile);
        else
            QFile::remove(installation.path(QStringLiteral("bin/halvoren.properties")));
        // The dialog has to come up here: without it the scripted answer never runs, the button
        // list stays empty and the check of the texts fails.
        unsetFolderSettings();

        ScriptedPrompter prompter;
        QStringList buttons;
        QString screenshot;
        // The answer is set before the start, as it runs while the dialog is up. It writes into
        // locals by reference, which holds because the test waits below for the start to go on.
        prompter.answerDialog([&buttons, &screenshot](QDialog* dialog) {
            for (const QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
                for (const QAbstractButton* button : box->buttons())
                    buttons << button->text().remove(QLatin1Char('&'));
            // The row's name becomes part of the file name, spaces turned into dashes and commas
            // dropped: "no user file, shipped French" gives
            // "firststart-dialog-no-user-file-shipped-French".
            screenshot = Screenshots::save(dialog->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                           QStringLiteral("firststart-dialog-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(',')));
            return int(QDialog::Rejected);
        });
        bool started = false;
        ProgramStart::offerGlobalSettings(GlobalSettings(), installation.programFolder(), [&started] { started = true; });
        // The start goes on through a callback, so the wait keeps the event loop running until it
        // is called, even after a rejected dialog.
        QTRY_VERIFY(started);

        QVERIFY2(buttons.contains(cancel), qPrintable(buttons.join(QLatin1Char(','))));
        QVERIFY(!screenshot.isEmpty());
        // The dialog answered and gone, Qt's texts still speak the language until the
        // application's initialisation installs its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A text without a translation comes back as its source, "Cancel". The English row would
        // thus pass with no translator installed; the French rows are the ones that prove it is
        // still there.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }

    // After the dialogs: the application's initialisation installs translations for good.
    void windowWithNoSavedPlaceTakesAShareOfTheScreen()
    {
        // Kept in a member rather than a local, so that a check returning early leaves the program
        // to cleanupTestCase.
        m_program.reset(new ProgramFixture);
        MainWindow* window = m_program->startWindow();
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The shares below mean little on a small screen. The bound is under 1920 because the
        // available area may leave out panels.
        QVERIFY2(screen.width() >= 1600, "the test asks for a 1920x1080 screen");
        // Roomy, yet leaving some of the screen around it, once the display server placed it
        // (it may tell the size the window was shown at first).
        const auto roomyOnTheScreen = [&] {
            // Multiplied before the division, as 7 / 10 alone is 0 in integers: an available area
            // of 1920x1080 asks for at least 1344x756. The frame counts for the containment, the
            // inner size for the shares.
            return screen.contains(window->frameGeometry()) && window->width() >= screen.width() * 7 / 10
                && window->height() >= screen.height() * 7 / 10;
        };
        QTRY_VERIFY2(roomyOnTheScreen(), qPrintable(QStringLiteral("%1x%2+%3+%4").arg(window->width()).arg(window->height())
                                                        .arg(window->x()).arg(window->y())));
        // A window filling the whole available area would pass the check above, so both sides must
        // also be strictly smaller.
        QVERIFY(window->width() < screen.width() && window->height() < screen.height());

        const QString file = Screenshots::save(window->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                               QStringLiteral("firststart-1920x1080"));
        QVERIFY(!file.isEmpty());

        // A banner, then one replacing it: nothing below the banner's row moves.
        auto* connectionDock = window->findChild<QWidget*>(QStringLiteral("connectionDockWidget"));
        // Taken relative to the window, so that moving the window later does not change it; only a
        // shift in the layout does.
        const QPoint dockPlace = connectionDock->mapTo(window, QPoint());
        const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("TestFirstStart"));
        HALVOREN_LOG(logger, LogLevels::ErrorToast, QStringLiteral("Connexion au VR7 impossible : délai dépassé"));
        HALVOREN_LOG(logger, LogLevels::ErrorToast,
                     QStringLiteral("Fichier /home/terrain/relevés/2026-12-17/record.mseed non importé : il n'existe pas"));
        QTRY_VERIFY(window->findChild<ToastWidget*>()->isShowingMessage());
        QCoreApplication::processEvents();
        // The events processed just before let a pending layout take place; compared earlier, the
        // dock could still be at its old place by mere delay.
        QCOMPARE(connectionDock->mapTo(window, QPoint()), dockPlace);
        QVERIFY(!Screenshots::save(window->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                   QStringLiteral("banner-1920x1080"))
                     .isEmpty());
        // The earlier message, read again from the banner's list.
        auto* others = window->findChild<QToolButton*>(QStringLiteral("toolButtonOthers"));
        QVERIFY(others && others->isVisible());
        // popup() returns at once, unlike exec(), so the test can wait for the menu, grab it and
        // close it in a straight line.
        others->menu()->popup(others->mapToGlobal(QPoint(0, others->height())));
        QVERIFY(QTest::qWaitForWindowExposed(others->menu()));
        QVERIFY(!Screenshots::save(others->menu()->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                   QStringLiteral("banner-others-1920x1080"))
                     .isEmpty());
        others->menu()->close();

        // Long messages in a window near the screen's right edge: the list, opened from the
        // keyboard, stays inside the window, its lines cut.
        const QRect placed = window->geometry();
        // On a screen from 0 to 1919 the window starts at 919 and its inner area ends at 1898,
        // which leaves 21 columns for the frame. A list as wide as the long messages below would
        // run past that edge.
        window->setGeometry(screen.right() - 1000, placed.y(), 980, placed.height());
        QTRY_COMPARE(window->width(), 980);
        HALVOREN_LOG(logger, LogLevels::WarnToast,
                     QStringLiteral("Le VR7 n'a pas répondu dans le délai d'attente : il a peut-être pris la "
                                    "configuration, mais ne l'a pas mise en service (il n'a pas redémarré). "
                                    "Appliquez-la de nouveau pour l'enregistrer et la mettre en service."));
        HALVOREN_LOG(logger, LogLevels::ErrorToast,
                     QStringLiteral("Impossible d'importer le fichier zelvo /home/terrain/relevés/") + QString(120, QLatin1Char('x'))
                         + QStringLiteral("/ABC13015.00c car le chemin est trop long"));
        // Four messages were logged by now and the banner shows one, so three are left for the
        // list.
        QTRY_COMPARE(others->text(), QStringLiteral("+3"));
        QRect listed;
        // Queued before the key press, because a tool button may open its menu in an event loop
        // that returns only once the menu closes. The code below the press would then be too late
        // to look at the list.
        QTimer::singleShot(0, others->menu(), [&] {
            QMenu* list = others->menu();
            if (QTest::qWaitFor([list] { return list->isVisible(); }, 5000)) {
                QTest::qWaitForWindowExposed(list);
                QCoreApplication::processEvents();
                listed = list->geometry();
                const QRect frame = window->frameGeometry();
                // Grabbed from the screen and not from the window: the menu is a top-level window
                // of its own, which a grab of the main window would leave out.
                Screenshots::save(window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                      .toImage(),
                                  QStringLiteral(HALVOREN_SCREENSHOT_DIR), QStringLiteral("banner-list-right-edge"));
            }
            // Sent even when the list was not seen, so that a menu opened late does not keep the
            // key press from returning.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        others->setFocus();
        QTest::keyClick(others, Qt::Key_Space);
        // Still null when the queued look did not run or the list did not show in time, which
        // would make the containment check meaningless.
        QVERIFY(!listed.isNull());
        QVERIFY2(window->geometry().contains(listed),
                 qPrintable(QStringLiteral("list %1,%2 %3x%4").arg(listed.x()).arg(listed.y()).arg(listed.width()).arg(listed.height())));
        // Back to the first geometry, as the dock's place measured at the start can be compared
        // only in a window of the same size.
        window->setGeometry(placed);
        QTRY_COMPARE(window->geometry(), placed);
        // Closed, the banner leaves its row empty but for the list of the latest messages.
        for (int closes = 0; closes < 5 && window->findChild<ToastWidget*>()->isShowingMessage(); ++closes)
            window->findChild<ToastWidget*>()->findChild<QAbstractButton*>(QStringLiteral("pushButtonClose"))->click();
        // The loop gives up after five clicks, so a banner that keeps showing fails here instead
        // of holding the test forever.
        QVERIFY(!window->findChild<ToastWidget*>()->isShowingMessage());
        QCoreApplication::processEvents();
        QCOMPARE(connectionDock->mapTo(window, QPoint()), dockPlace);
        QVERIFY(!Screenshots::save(window->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                   QStringLiteral("banner-gone-1920x1080"))
                     .isEmpty());
        m_program->closeWindow();
    }

    // Qt Test calls this after the last test function, also when one of them failed, so the
    // program is taken down before the test's main returns.
    void cleanupTestCase() { m_program.reset(); }
};

HALVOREN_GUI_TEST_MAIN(TestFirstStart)
#include "tst_firststart_xvfb.moc"
