/*
 * Feeds messages to a toast widget and checks what its banner shows, when, and for how long. Tests
 * about levels, threads and the appender go through log(), which reaches the widget by the
 * appender on the root logger; those about order, priority and the list of other messages mostly
 * call showNotification() with durations of their own. Each test builds a Banner, whose tool bar
 * follows the toast's show and hide requests. Tests that open the list for real queue a timer
 * first, because opening it blocks until the menu closes.
 */
#include "FunctionThread.h"
#include "LogCapture.h"
#include "ShownToolTip.h"
#include "TestSetup.h"
#include "log/ToastWidgetAppender.h"
#include "widgets/ToastWidget.h"

#include "log/LoggerFactory.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <log4cplus/logger.h>

#include <cmath>

using namespace Halvoren::Core::Log;

// The operator's messages of the log turned into banners: which levels, their colours,
// the five seconds, replacement, the close button, messages from other threads, and the
// appender's life tied to the banner's.
class TestToastWidget : public QObject
{
    Q_OBJECT

    struct Banner
    {
        // The bar must be declared before the toast, whose initializer takes its address. The
        // toast is the bar's child and is deleted with it, so the raw pointer needs no delete.
        QToolBar bar;
        ToastWidget* toast = new ToastWidget(&bar);

        Banner()
        {
            bar.addWidget(toast);
            // The toast merely asks to be shown or hidden. These connections make the bar obey, so
            // the bar's visibility tells whether a request was made.
            QObject::connect(toast, &ToastWidget::hideRequested, &bar, &QWidget::hide);
            QObject::connect(toast, &ToastWidget::showRequested, &bar, &QWidget::show);
        }
        // These accessors find the widget's parts by object name, so renaming a part in the widget
        // breaks the tests that use it.
        QString message() const { return toast->findChild<QLabel*>(QStringLiteral("labelMessage"))->text(); }
        QToolButton* others() const { return toast->findChild<QToolButton*>(QStringLiteral("toolButtonOthers")); }
        QPushButton* close() const { return toast->findChild<QPushButton*>(QStringLiteral("pushButtonClose")); }
        // The others' list as the operator opens it.
        QStringList othersListed() const
        {
            QMenu* list = others()->menu();
            // Emitted by hand so that whatever fills the list on opening runs without a popup,
            // which would block the test.
            emit list->aboutToShow();
            QStringList lines;
            // The tool tip is read rather than the entry's text because the text may be cut to
            // fit.
            for (const QAction* entry : list->actions())
                lines << shownToolTip(entry->toolTip());
            return lines;
        }
        const QPixmap* icon() const { return toast->findChild<QLabel*>(QStringLiteral("labelIcon"))->pixmap(); }
        QColor background() const { return toast->palette().color(QPalette::Window); }
    };

    static void log(LogLevel level, const QString& text)
    {
        // The logger's name does not matter: its events also climb to the root logger, where the
        // banner's appender is attached.
        HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("TestToastWidget")), level, text);
    }

    static bool toastAppenderAttached()
    {
        // An empty appender pointer, which converts to false, means that the root logger has none
        // of that name.
        return bool(log4cplus::Logger::getRoot().getAppender(ToastWidgetAppender::Name));
    }

    // How far apart a row's text stands from its background, as the contrast ratio of their
    // luminances (1 for none, 21 for black on white): the row's most frequent colour is its
    // background, its text the colour farthest from it.
    static qreal rowContrast(const QImage& row)
    {
        // Relative luminance of an sRGB colour, from 0 for black to 1 for white: each channel is
        // made linear, then weighted. A grey of 128 gives about 0.216, so white on it has a
        // contrast of 1.05 / 0.266, about 3.9.
        const auto luminance = [](QRgb colour) {
            const auto linear = [](int channel) {
                const qreal value = channel / 255.0;
                return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
        };
        QHash<QRgb, int> counts;
        // The alpha bits are forced on so that pixels differing in alpha alone count as one
        // colour.
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x)
                ++counts[row.pixel(x, y) | 0xff000000];
        QRgb background = 0;
        int most = 0;
        for (auto count = counts.cbegin(); count != counts.cend(); ++count)
            if (count.value() > most) {
                most = count.value();
                background = count.key();
            }
        const qreal behind = luminance(background);
        // Starting at 1 makes a row of a single colour, with no readable text, return the lowest
        // possible contrast.
        qreal best = 1;
        // Smoothed edges of letters lie between the text's colour and the background's, so the
        // largest contrast is the one that belongs to the letters' full colour.
        for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
            const qreal text = luminance(count.key());
            // The lighter colour goes on top of the fraction, whichever of the two it is, so light
            // text on dark and dark text on light are measured alike.
            best = qMax(best, (qMax(text, behind) + 0.05) / (qMin(text, behind) + 0.05));
        }
        return best;
    }

private slots:
    void toastLevelsAreShownInTheirColours_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QString>("styleSheet");

        // The colour and the style sheet state the same background twice: 126, 175, 218 is
        // #7EAFDA. Change both together.
        QTest::newRow("information") << int(LogLevels::InfoToast) << QColor(126, 175, 218)
                                     << " background: #7EAFDA; border-radius:5px; border-color: #04A0EB;";
        // The style sheet is compared character for character, including the leading space and the
        // last semicolon, which the information's has and the other two lack.
        QTest::newRow("warning") << int(LogLevels::WarnToast) << QColor(248, 235, 200)
                                 << " background: #F8EBC8; border-radius:5px; border-color: #EFB201";
        QTest::newRow("error") << int(LogLevels::ErrorToast) << QColor(254, 219, 217)
                               << " background: #FEDBD9; border-radius:5px; border-color: #F10301";
    }

    void toastLevelsAreShownInTheirColours()
    {
        QFETCH(int, level);
        QFETCH(QColor, background);
        QFETCH(QString, styleSheet);
        Banner banner;
        banner.bar.hide();

        // Logged from the GUI thread, the message is on the banner before log() returns: the
        // checks below run no event loop. The accents, the dash and the quotation marks must
        // survive the way through the logger.
        log(level, QStringLiteral("Étalonnage terminé à 12 h 30 — « capteur » prêt"));
        QVERIFY(banner.bar.isVisible());
        QCOMPARE(banner.message(), QStringLiteral("Étalonnage terminé à 12 h 30 — « capteur » prêt"));
        QCOMPARE(banner.background(), background);
        QCOMPARE(banner.bar.styleSheet(), styleSheet);
        QVERIFY(banner.icon() && !banner.icon()->isNull());
        QCOMPARE(banner.icon()->size(), QSize(24, 24));
    }

    void plainLevelsShowNoToast_data()
    {
        QTest::addColumn<int>("level");
        for (int level : {LogLevels::Debug, LogLevels::Info, LogLevels::Incoming, LogLevels::Warn, LogLevels::Error,
                          LogLevels::Fatal})
            QTest::newRow(qPrintable(QString::number(level))) << level;
    }

    void plainLevelsShowNoToast()
    {
        QFETCH(int, level);
        Banner banner;
        banner.bar.hide();
        QSignalSpy shown(banner.toast, &ToastWidget::showRequested);
        log(level, QStringLiteral("pas pour l'opérateur"));
        // Gives a wrongly queued toast the chance to appear before its absence is checked.
        QCoreApplication::processEvents();
        QCOMPARE(shown.count(), 0);
        QVERIFY(banner.bar.isHidden());
    }

    void warningHidesAfterFiveSeconds()
    {
        Banner banner;
        banner.bar.hide();
        QElapsedTimer clock;
        // Started before the message is logged, so the time measured cannot be shorter than the
        // time the banner was up.
        clock.start();
        log(LogLevels::WarnToast, QStringLiteral("Tension basse"));
        QVERIFY(banner.bar.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(banner.bar.isHidden(), 8000);
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(clock.elapsed() >= 4750, qPrintable(QString::number(clock.elapsed())));
    }

    void workerThreadToastsAreQueuedToTheGuiThreadInOrder()
    {
        Banner banner;
        banner.bar.hide();
        QStringList shownOn;
        connect(banner.toast, &ToastWidget::showRequested, this,
                [&] { shownOn << QThread::currentThread()->objectName() + QLatin1Char(':') + banner.message(); });

        // The two messages differ in gravity on purpose: the error replaces the information at
        // once, so both are recorded without waiting for a duration to run out.
        QThread* worker = new FunctionThread([] {
            log(LogLevels::InfoToast, QStringLiteral("premier"));
            log(LogLevels::ErrorToast, QStringLiteral("Échec de l'import"));
        });
        worker->setObjectName(QStringLiteral("Worker"));
        worker->start();
        // The worker never waits for the GUI thread: it ends before anything is shown.
        QVERIFY(worker->wait(5000));
        // wait() runs no event loop in this thread, so nothing queued can have been delivered yet.
        // If logging blocked on the GUI thread, the worker could not finish and the wait above
        // would time out.
        QVERIFY(shownOn.isEmpty());
        delete worker;

        QTRY_COMPARE(shownOn.size(), 2);
        QCOMPARE(shownOn, (QStringList{"Main Thread:premier", QStringLiteral("Main Thread:Échec de l'import")}));
        QCOMPARE(banner.background(), QColor(254, 219, 217));
    }

    void newToastReplacesTheShownOneWithTheFullDuration()
    {
        Banner banner;
        QSignalSpy hidden(banner.toast, &ToastWidget::hideRequested);
        banner.toast->showNotification(QStringLiteral("un"), ToastWidget::InformationToast, 400);
        QElapsedTimer sinceSecond;
        QString shownWithTheSecond;
        // The second message comes at 250 ms, while the first still has 150 ms to go. It must then
        // last its own 400 ms, until about 650 ms; a timer left over from the first would hide it
        // at 400 ms.
        QTimer::singleShot(250, banner.toast, [&] {
            banner.toast->showNotification(QStringLiteral("deux"), ToastWidget::WarningToast, 400);
            shownWithTheSecond = banner.message();
            sinceSecond.start();
        });
        // This wait also runs the event loop in which the second message's timer fires.
        QVERIFY(hidden.wait(3000));
        QCOMPARE(shownWithTheSecond, QStringLiteral("deux"));
        // Well past the first toast's end (150 ms after the second), allowing a coarse timer's 5 %.
        QVERIFY2(sinceSecond.elapsed() >= 350, qPrintable(QString::number(sinceSecond.elapsed())));
        QCOMPARE(hidden.count(), 1);
    }

    // A warning stays while lesser messages come; they follow it, in order, each for its
    // own time. A graver one replaces it at once.
    void lesserToastWaitsForTheWarningToEnd()
    {
        Banner banner;
        QSignalSpy hidden(banner.toast, &ToastWidget::hideRequested);
        QStringList shown;
        connect(banner.toast, &ToastWidget::showRequested, this, [&] { shown << banner.message(); });
        // Expected course: the warning until 300 ms, the first information until 600 ms, the
        // second until 900 ms. showRequested comes once for each, which is what `shown` records.
        banner.toast->showNotification(QStringLiteral("Enregistrement arrêté"), ToastWidget::WarningToast, 300);
        banner.toast->showNotification(QStringLiteral("Téléchargement lancé"), ToastWidget::InformationToast, 300);
        banner.toast->showNotification(QStringLiteral("Téléchargement terminé"), ToastWidget::InformationToast, 300);
        QCOMPARE(banner.message(), QStringLiteral("Enregistrement arrêté"));
        QCOMPARE(banner.background(), QColor(248, 235, 200));
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 3, 3000);
        QCOMPARE(shown, (QStringList{"Enregistrement arrêté", QStringLiteral("Téléchargement lancé"),
                                     QStringLiteral("Téléchargement terminé")}));
        QCOMPARE(banner.background(), QColor(126, 175, 218));
        // The banner passes from one message to the next without asking to be hidden in between;
        // the request comes after the last one.
        QVERIFY(hidden.isEmpty());
        QVERIFY(hidden.wait(3000));
        QVERIFY(banner.bar.isHidden());

        // The operator's close ends the warning: the waiting message shows at once.
        banner.toast->showNotification(QStringLiteral("Attention"), ToastWidget::WarningToast, 5000);
        banner.toast->showNotification(QStringLiteral("ensuite"), ToastWidget::InformationToast, 5000);
        // With five seconds for each message, what changes from here on comes from the click or
        // from the graver message, not from a timeout.
        banner.toast->findChild<QPushButton*>(QStringLiteral("pushButtonClose"))->click();
        QCOMPARE(banner.message(), QStringLiteral("ensuite"));
        QVERIFY(banner.bar.isVisible());
        banner.toast->showNotification(QStringLiteral("Échec"), ToastWidget::ErrorToast, 5000);
        QCOMPARE(banner.message(), QStringLiteral("Échec"));
    }

    // A device's state the operator must keep in sight: it stands past any duration, a
    // lesser message does not replace it, an error shows over it for its own time, and it
    // goes only when withdrawn. What waits is counted and listed meanwhile.
    void standingWarningStaysUntilWithdrawn()
    {
        Banner banner;
        const QString standing = QStringLiteral("L'appareil VR7SIM000042 exécute peut-être encore son excitation");
        banner.toast->showNotification(QStringLiteral("Liaison perdue"), ToastWidget::ErrorToast, 200);
        // Set while an error is up, the standing warning does not push it aside: it is counted
        // among the others until the error's 200 ms are over.
        banner.toast->setStandingWarning(standing);
        QCOMPARE(banner.message(), QStringLiteral("Liaison perdue"));
        QCOMPARE(banner.others()->text(), QStringLiteral("+1"));
        QCOMPARE(banner.othersListed(), QStringList{standing});
        QTRY_COMPARE_WITH_TIMEOUT(banner.message(), standing, 3000);
        // The standing warning has the same background as an error, so it is the text that tells
        // which of the two is up.
        QCOMPARE(banner.background(), QColor(254, 219, 217));
        QSignalSpy hidden(banner.toast, &ToastWidget::hideRequested);
        // The wait has to time out: a second without a hide request is five times the duration of
        // the messages used here.
        QVERIFY(!hidden.wait(1000));
        QVERIFY(banner.toast->isShowingMessage());

        banner.toast->showNotification(QStringLiteral("Connecté"), ToastWidget::InformationToast, 200);
        QCOMPARE(banner.message(), standing);
        banner.toast->showNotification(QStringLiteral("Connexion au VR7 impossible"), ToastWidget::ErrorToast, 200);
        QCOMPARE(banner.message(), QStringLiteral("Connexion au VR7 impossible"));
        // The list gives the replaced error first, then the standing warning, then the information
        // still waiting its turn.
        QCOMPARE(banner.othersListed(),
                 (QStringList{QStringLiteral("Liaison perdue"), standing, QStringLiteral("Connecté")}));
        // The waiting message has its turn, then the warning stands again.
        QTRY_COMPARE_WITH_TIMEOUT(banner.message(), QStringLiteral("Connecté"), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(banner.message(), standing, 3000);
        QVERIFY(banner.toast->isShowingMessage());

        banner.toast->setStandingWarning(QString());
        // The withdrawal takes effect before the call returns. The spy was set up after the first
        // error, so this one request also shows that the messages since then came and went without
        // hiding the banner.
        QCOMPARE(hidden.count(), 1);
        QVERIFY(!banner.toast->isShowingMessage());
        QCOMPARE(banner.message(), QString());
    }

    // An error goes in its time like any message; what it said stays readable from the
    // banner's row, with the latest others, and only the latest.
    void latestMessagesStayReadableOnceGone()
    {
        Banner banner;
        banner.bar.show();
        QSignalSpy hidden(banner.toast, &ToastWidget::hideRequested);
        banner.toast->showNotification(QStringLiteral("Échec de l'écriture"), ToastWidget::ErrorToast, 200);
        QVERIFY(hidden.wait(3000));
        QVERIFY(!banner.toast->isShowingMessage());
        // The hide request has hidden the bar by now, so isVisible() would be false for its
        // children. isVisibleTo() asks whether the button would show if the bar did.
        QVERIFY(banner.others()->isVisibleTo(&banner.bar));
        QCOMPARE(banner.others()->text(), QStringLiteral("Derniers messages"));
        QCOMPARE(banner.othersListed(), QStringList{QStringLiteral("Échec de l'écriture")});

        QStringList latest;
        for (int message = 0; message < 25; ++message) {
            latest << QStringLiteral("message %1").arg(message);
            banner.toast->showNotification(latest.last(), ToastWidget::InformationToast, 5000);
        }
        // Informations replace one another at once, so a single close empties the banner.
        banner.close()->click();
        // Of the 25 messages, 0 to 4 are gone and the 20 from 5 to 24 remain, oldest first. The
        // earlier error has dropped out as well.
        QCOMPARE(banner.othersListed(), latest.mid(5));
    }

    // A message replacing another, or waiting behind it, is counted on the banner and
    // readable from its list, until the banner is empty again; its buttons are there, and
    // in the Tab chain, only with a message.
    void otherMessagesAreCountedAndListed_data()
    {
        QTest::addColumn<int>("firstType");
        QTest::addColumn<int>("secondType");
        QTest::addColumn<QString>("shown");
        QTest::newRow("information replaced") << int(ToastWidget::InformationToast)
                                              << int(ToastWidget::InformationToast) << QStringLiteral("deuxième");
        QTest::newRow("error replaced by an error") << int(ToastWidget::ErrorToast) << int(ToastWidget::ErrorToast)
                                                    << QStringLiteral("deuxième");
        QTest::newRow("information waiting behind a warning")
            << int(ToastWidget::WarningToast) << int(ToastWidget::InformationToast) << QStringLiteral("premier");
    }

    void otherMessagesAreCountedAndListed()
    {
        QFETCH(int, firstType);
        QFETCH(int, secondType);
        QFETCH(QString, shown);
        Banner banner;
        banner.bar.show();
        // Visibility is asked relative to the bar throughout, so the answers stay meaningful once
        // the bar itself is hidden.
        QVERIFY(!banner.others()->isVisibleTo(&banner.bar));
        QVERIFY(!banner.close()->isVisibleTo(&banner.bar));

        banner.toast->showNotification(QStringLiteral("premier"), ToastWidget::ToastType(firstType), 5000);
        QVERIFY(banner.close()->isVisibleTo(&banner.bar));
        QVERIFY(!banner.others()->isVisibleTo(&banner.bar));
        banner.toast->showNotification(QStringLiteral("deuxième"), ToastWidget::ToastType(secondType), 5000);
        QCOMPARE(banner.message(), shown);
        QVERIFY(banner.others()->isVisibleTo(&banner.bar));
        QCOMPARE(banner.others()->text(), QStringLiteral("+1"));
        // The list leaves out the message on the banner, so it holds whichever of the two is not
        // shown.
        QCOMPARE(banner.othersListed(),
                 QStringList{shown == QStringLiteral("premier") ? QStringLiteral("deuxième") : QStringLiteral("premier")});
        QVERIFY(banner.others()->focusPolicy() & Qt::TabFocus);

        // Seen through, the banner is empty: its close button leaves the Tab chain, the count
        // starts again, the latest messages stay listed.
        for (int closes = 0; closes < 2 && banner.toast->isShowingMessage(); ++closes)
            banner.close()->click();
        // One close is enough where the second message replaced the first. Where it waited behind
        // the warning, the first close brings it up and the second empties the banner; the loop's
        // limit keeps a banner that never empties from hanging the test.
        QVERIFY(!banner.toast->isShowingMessage());
        QVERIFY(!banner.close()->isVisibleTo(&banner.bar));
        QCOMPARE(banner.others()->text(), QStringLiteral("Derniers messages"));
        banner.toast->showNotification(QStringLiteral("troisième"), ToastWidget::InformationToast, 5000);
        // Were the count carried over, this message would stand beside a number. The list still
        // holds the two earlier messages, without the one now shown.
        QCOMPARE(banner.others()->text(), QStringLiteral("Derniers messages"));
        QCOMPARE(banner.othersListed().size(), 2);
    }

    void theListStaysInsideTheWindow_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("counted beside a message") << false;
        QTest::newRow("latest messages, the banner empty") << true;
    }

    // Long messages in a window near the screen's right edge: the list opened from the
    // keyboard stands inside the window, its lines cut, each whole in a tool tip that stays
    // within the window's width.
    void theListStaysInsideTheWindow()
    {
        QFETCH(bool, closed);
        // The banner's row at the top of a window, as in the program's.
        QWidget frame;
        // Declared after the frame so that it is destroyed first. The layout makes the bar a child
        // of the frame, and a frame destroyed earlier would try to delete a bar that is not on the
        // heap.
        Banner banner;
        auto* rows = new QVBoxLayout(&frame);
        rows->addWidget(&banner.bar);
        rows->addStretch();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The size gives way on a small screen: a width of 600 pixels makes the frame 400 wide
        // instead of 500.
        frame.resize(qMin(500, screen.width() * 2 / 3), qMin(400, screen.height() * 2 / 3));
        // With 20 pixels left at the right, a list that grew with its longest message would run
        // past the window's edge.
        frame.move(screen.right() - frame.width() - 20, screen.top() + 40);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QRect window = frame.geometry();
        // The first message has a run of 200 characters without a space, which cannot be wrapped
        // between words; the second is long but made of ordinary words; the third needs no
        // cutting.
        const QStringList messages{
            QStringLiteral("Impossible d'importer le fichier zelvo /data/") + QString(200, QLatin1Char('x'))
                + QStringLiteral("/ABC13015.00c car le chemin est trop long"),
            QStringLiteral("Le VR7 n'a pas répondu dans le délai d'attente : il a peut-être pris la configuration, "
                           "mais ne l'a pas mise en service (il n'a pas redémarré). Appliquez-la de nouveau."),
            QStringLiteral("court")};
        for (const QString& message : messages)
            banner.toast->showNotification(message, ToastWidget::ErrorToast, 60000);
        for (int closes = 0; closed && closes < 5 && banner.toast->isShowingMessage(); ++closes)
            banner.close()->click();
        QCOMPARE(banner.toast->isShowingMessage(), !closed);
        QCOMPARE(banner.others()->text(), closed ? QStringLiteral("Derniers messages") : QStringLiteral("+2"));

        QMenu* list = banner.others()->menu();
        QRect shownAt;
        QStringList tips;
        // Queued before the key press because the open menu runs its own event loop and the press
        // returns once it closes. The timer fires inside that loop, records the list's place and
        // tool tips, then closes it with Escape.
        QTimer::singleShot(0, list, [&] {
            if (QTest::qWaitFor([list] { return list->isVisible(); }, 5000)) {
                shownAt = list->geometry();
                for (const QAction* entry : list->actions())
                    tips << entry->toolTip();
            }
            QTest::keyClick(list, Qt::Key_Escape);
        });
        banner.others()->setFocus();
        QTest::keyClick(banner.others(), Qt::Key_Space);
        // Still null if the menu did not become visible in time, so the checks below never pass on
        // a list that was not opened.
        QVERIFY(!shownAt.isNull());
        QVERIFY2(window.contains(shownAt),
                 qPrintable(QStringLiteral("list at %1,%2 %3x%4, window at %5,%6 %7x%8")
                                .arg(shownAt.x()).arg(shownAt.y()).arg(shownAt.width()).arg(shownAt.height())
                                .arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
        // With a message on the banner the list holds the two others; once the banner is empty,
        // all three.
        QCOMPARE(tips.size(), closed ? 3 : 2);
        for (const QString& tip : qAsConst(tips)) {
            QVERIFY2(messages.contains(shownToolTip(tip)), qPrintable(tip));
            QToolTip::showText(window.topLeft(), tip, &banner.bar);
            QWidget* shownTip = nullptr;
            // Qt has no public access to the tool tip's window, so it is looked up among the
            // top-level widgets by its class name.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->inherits("QTipLabel") && top->isVisible())
                    shownTip = top;
            }
            QVERIFY(shownTip);
            QVERIFY2(shownTip->width() <= window.width(),
                     qPrintable(QStringLiteral("%1 px for %2").arg(shownTip->width()).arg(tip.left(40))));
            QToolTip::hideText();
        }
    }

    void theListsCurrentRowReads_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("closed");
        // One row for each kind of message, since its colours could reach the menu from the
        // banner, and one for the banner once emptied.
        QTest::newRow("beside an information") << int(ToastWidget::InformationToast) << false;
        QTest::newRow("beside a warning") << int(ToastWidget::WarningToast) << false;
        QTest::newRow("beside an error") << int(ToastWidget::ErrorToast) << false;
        QTest::newRow("the banner empty") << int(ToastWidget::ErrorToast) << true;
    }

    // The row the keyboard walks to in the list of the other messages reads as well as in any
    // list of the program, whatever colours the banner shows.
    void theListsCurrentRowReads()
    {
        QFETCH(int, type);
        QFETCH(bool, closed);
        QWidget frame;
        // After the frame, for the same order of destruction as in theListStaysInsideTheWindow().
        Banner banner;
        auto* rows = new QVBoxLayout(&frame);
        rows->addWidget(&banner.bar);
        rows->addStretch();
        frame.resize(500, 300);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        for (const QString& message : {QStringLiteral("premier message, assez long pour remplir la ligne"),
                                       QStringLiteral("deuxième message, assez long pour remplir la ligne"),
                                       QStringLiteral("troisième")})
            banner.toast->showNotification(message, ToastWidget::ToastType(type), 60000);
        for (int closes = 0; closed && closes < 5 && banner.toast->isShowingMessage(); ++closes)
            banner.close()->click();

        QMenu* list = banner.others()->menu();
        QList<qreal> contrasts;
        // Runs inside the menu's own event loop, as in theListStaysInsideTheWindow(); queued after
        // the key press, it would come too late.
        QTimer::singleShot(0, list, [&] {
            if (QTest::qWaitFor([list] { return list->isVisible(); }, 5000)) {
                for (int row = 0; row < 2; ++row) {
                    QTest::keyClick(list, Qt::Key_Down);
                    // A step that selects nothing adds no contrast, and the count checked after
                    // the menu closes then falls short of two.
                    if (!list->activeAction())
                        continue;
                    // The icon's colours would pass for text in rowContrast(), so a square as wide
                    // as the row is high, plus 8 pixels, is cut off: a row 24 pixels high loses
                    // its first 32.
                    QRect shown = list->actionGeometry(list->activeAction());
                    // The text, right of the messages' icons.
                    shown.setLeft(shown.left() + shown.height() + 8);
                    // Grabbed while the row is the current one, so the picture has the selection's
                    // colours and not those of a resting row.
                    contrasts << rowContrast(list->grab(shown).toImage());
                }
            }
            QTest::keyClick(list, Qt::Key_Escape);
        });
        banner.others()->setFocus();
        QTest::keyClick(banner.others(), Qt::Key_Space);
        QCOMPARE(contrasts.size(), 2);
        // At least what the style's own selection gives its menus (3:1 and more).
        for (qreal contrast : qAsConst(contrasts))
            QVERIFY2(contrast >= 3, qPrintable(QString::number(contrast)));
    }

    void closeButtonHidesAtOnceAndTheTimeoutFollowsHarmlessly()
    {
        Banner banner;
        QSignalSpy hidden(banner.toast, &ToastWidget::hideRequested);
        banner.toast->showNotification(QStringLiteral("fermez-moi"), ToastWidget::WarningToast, 300);
        QVERIFY(banner.bar.isVisible());
        banner.toast->findChild<QPushButton*>(QStringLiteral("pushButtonClose"))->click();
        QCOMPARE(hidden.count(), 1);
        QVERIFY(banner.bar.isHidden());
        // The wait has to succeed: after the close, the 300 ms timeout still sends its own hide
        // request, which finds the bar already hidden and changes nothing.
        QVERIFY(hidden.wait(2000));
        QVERIFY(banner.bar.isHidden());
    }

    void appenderLivesAsLongAsItsBanner()
    {
        // Checked first, so that the appender found inside the block below can be credited to the
        // banner created there.
        QVERIFY(!toastAppenderAttached());
        {
            Banner banner;
            QVERIFY(toastAppenderAttached());
        }
        QVERIFY(!toastAppenderAttached());
        // Logging a toast with no banner left reaches nothing and harms nothing.
        LogCapture capture;
        log(LogLevels::ErrorToast, QStringLiteral("personne"));
        // The message still goes through the logging itself, as the capture shows; it is just the
        // banner's appender that is gone.
        QVERIFY(capture.contains(LogLevels::ErrorToast, QStringLiteral("personne")));
    }
};

HALVOREN_TEST_MAIN(TestToastWidget)
#include "tst_toastwidget.moc"
