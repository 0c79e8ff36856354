/*
 * Exercises the connection dock against the real program core and a VR7 simulator reached over TCP
 * on the local machine. A command goes from the line or from a file through the active data source
 * to the simulator, whose received bytes are then searched; log messages go the other way, from
 * loggers into the dock's table, and arrive there some time after they are logged. For this reason
 * most checks on the table or the link wait with the QTRY macros, while checks made at once state
 * that the effect is immediate. The program lives for the whole class; widget, simulator and
 * folder are new for each test.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "DiskSituation.h"
#include "LinkDuringTheQuestion.h"
#include "LogCapture.h"
#include "OwnedWorkEnd.h"
#include "ScriptedPrompter.h"
#include "Vr7PluginInstallation.h"
#include "Vr7Simulator.h"
#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "connection/ConnectionWidget.h"
#include "dialogs/ConnectionConfigurationPluginDialog.h"
#include "log/LogFilterModel.h"

#include "ConnectionConfigurationManager.h"
#include "DataSourceController.h"
#include "log/LoggerFactory.h"
#include "settings/HalvorenSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QScopeGuard>

using namespace Halvoren::Core::Log;

// Lets a QVariant hold a StandardButton, which addColumn and QFETCH need for the answer column of
// commandFileIsCappedAndConfirmed.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

// The connection dock's content over the real core: its log table receives the whole
// system's messages, and its command line reaches the simulated VR7 through the active
// data source.
class TestConnectionWidget : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    // Owned here and replaced by init() for each test. cleanup() drops the widget before the
    // simulator, once the data source has been unloaded.
    QScopedPointer<Vr7Simulator> m_simulator;
    QScopedPointer<ConnectionWidget> m_widget;
    QScopedPointer<QTemporaryDir> m_folder;
    // The logger's name is part of the expected results: exported rows begin with it, as in
    // "TestConnectionWidget : two".
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("TestConnectionWidget"));

    // Looks among the descendants of the widget under test, so a control of the same name
    // elsewhere is not found. The assertion stops a debug build at a control that was renamed,
    // before the null pointer is used.
    template <typename T>
    T* child(const char* name) const
    {
        T* found = m_widget->findChild<T*>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }

    QTableView* view() const { return child<QTableView>("tableViewLog"); }

    // Makes the source active without connecting it. A failed QVERIFY leaves this function and not
    // the test that called it, although the failure is recorded.
    void createSource()
    {
        QVERIFY(m_simulator->listenTcp());
        Configuration settings;
        settings.insert(QStringLiteral("Protocol"), QStringLiteral("TCP/IP"));
        settings.insert(QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1"));
        // The port is asked of the simulator after listenTcp(), so no fixed port has to be free on
        // the machine.
        settings.insert(QStringLiteral("TCPPort"), int(m_simulator->tcpPort()));
        settings.insert(QStringLiteral("Timeout"), 3000);
        DataSourceController::instance()->createDataSource(QStringLiteral("VR7 Driver"), false, settings);
        QVERIFY(DataSourceController::instance()->isDataSourceActive());
    }

    void connectSource()
    {
        createSource();
        DataSourceController::instance()->connectDataSource();
        // connectDataSource() returns before the link is up, so the state is polled for up to ten
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(DataSourceController::instance()->getDataSourceConnectedState(), CONNECTED, 10000);
        // The command line is offered once the connection is told.
        QTRY_VERIFY(child<QPushButton>("execFilePushButton")->isEnabled());
    }

    // Types a command and sends it the way `how` says.
    void typeCommand(const QString& text, int lineEndIndex, const QString& how)
    {
        // The index picks the line end: 0 for CR LF, 1 for CR, 2 for LF.
        child<QComboBox>("comboBox")->setCurrentIndex(lineEndIndex);
        QLineEdit* line = child<QLineEdit>("inputCmdLineEdit");
        line->setText(text);
        // "button" clicks and "return" presses the main Return key; any other word presses the
        // keypad's Enter, which Qt reports as a different key and which must send as well.
        if (how == QLatin1String("button"))
            child<QPushButton>("inputCmdSendpushButton")->click();
        else
            QTest::keyClick(line, how == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Enter);
    }

    // The view row of the first shown row whose message contains text.
    QModelIndex shownRow(const QString& text) const
    {
        // This is the model the view shows, after its filters, so a hidden row counts as not
        // found. Column 1 holds the message and column 0 the provenance. An index found here goes
        // stale as soon as rows are added, removed or filtered, so look it up again rather than
        // keep it.
        QAbstractItemModel* model = view()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 1);
            if (index.data().toString().contains(text))
                return index;
        }
        return QModelIndex();
    }

    QByteArray fileContent(const QString& path) const
    {
        QFile file(path);
        // The marker text keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QString writeFile(const QString& name, const QByteArray& content) const
    {
        const QString path = m_folder->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        // The QFile is closed when the function returns, which flushes the content before a caller
        // hands the path to the widget.
        return path;
    }

    // Sends a marker through the command line and waits until the device has it: anything
    // sent before it has arrived by then.
    QByteArray receivedUpToMarker()
    {
        // Needs a connected source. The marker takes the same road as the commands, and TCP keeps
        // the order, so a caller can show that something was not sent without waiting for a fixed
        // time. It leaves the line end on CR LF and MARKER in the command line.
        typeCommand(QStringLiteral("MARKER"), 0, QStringLiteral("return"));
        if (!QTest::qWaitFor([this] { return m_simulator->receivedBytes().contains("MARKER\r\n"); }, 10000))
            return QByteArray("<marker lost>");
        return m_simulator->receivedBytes();
    }

private slots:
    // The VR7 driver is installed as the program is built.
    // theOnlyDriverGoesStraightToItsConnection relies on its being the single one.
    void initTestCase() { m_program.reset(new ProgramFixture(installVr7Plugin)); }
    void cleanupTestCase() { m_program.reset(); }

    void init()
    {
        m_folder.reset(new QTemporaryDir);
        // The simulator does not listen yet: createSource() starts it, or the test itself when it
        // goes through the dialog.
        m_simulator.reset(new Vr7Simulator);
        m_widget.reset(new ConnectionWidget);
        m_widget->show();
    }

    void cleanup()
    {
        // The source goes first, while the simulator is still there to take the disconnection and
        // the widget still there to be told of it.
        ProgramFixture::unloadDataSource();
        m_widget.reset();
        m_simulator.reset();
        // commandFileIsCappedAndConfirmed stores a cap in the program's settings, which outlive
        // the widget; the empty value takes it away before the next test.
        m_program->application()->getSettings()->SetDockValue(
            QStringLiteral("ConnectionWidget"), QLatin1String(ConnectionWidget::CommandFileMaxSizeKey), QVariant());
    }

    // The driver's editor is made once the connection dialog was built: the dialog opens on
    // its protocol, not on "Annuler" (Return there would cancel), and Tab from the editor's
    // last field goes on to the dialog's buttons, then back to the protocol.
    void connectionDialogOpensOnTheDriversFields()
    {
        ConnectionConfigurationPluginDialog dialog;
        dialog.setDriverName(QStringLiteral("VR7 Driver"));
        auto* protocol = dialog.findChild<QComboBox*>(QStringLiteral("protocolComboBox"));
        QVERIFY(protocol);
        dialog.show();
        // A widget has the keyboard focus only in the active window, so the dialog must be made
        // active before its focus can be tested.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Names the widget holding the focus for the failure messages, and copes with there being
        // none.
        const auto focusName = [] {
            QWidget* focus = QApplication::focusWidget();
            return focus ? QStringLiteral("%1 (%2)").arg(focus->objectName(), focus->metaObject()->className())
                         : QStringLiteral("nothing");
        };
        QTRY_VERIFY2(protocol->hasFocus(), qPrintable(focusName()));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // The limit of 20 presses turns a tab order that never reaches the buttons into a failure
        // instead of an endless loop. The key goes to whichever widget has the focus at that
        // moment.
        for (int presses = 0; presses < 20 && !buttons->isAncestorOf(QApplication::focusWidget()); ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(buttons->isAncestorOf(QApplication::focusWidget()), qPrintable(focusName()));
        // Walks through however many buttons there are; the first widget after them must be the
        // protocol, which closes the circle.
        for (int presses = 0; presses < 20 && buttons->isAncestorOf(QApplication::focusWidget()); ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(protocol->hasFocus(), qPrintable(focusName()));
    }

    // The line can be prepared as soon as a source is chosen; only a connected device is sent
    // to. What was typed stays in the line through a link lost and a reconnection, and after a
    // send, selected, so that it can be sent again or typed over.
    void sendingFollowsTheConnection()
    {
        QWidget* area = child<QWidget>("inputCmdWidget");
        auto* line = child<QLineEdit>("inputCmdLineEdit");
        auto* send = child<QPushButton>("inputCmdSendpushButton");
        auto* sendFile = child<QPushButton>("execFilePushButton");
        // Both ways of sending must open together, so the waits below end when the two buttons are
        // enabled.
        const auto sendable = [&] { return send->isEnabled() && sendFile->isEnabled(); };
        QVERIFY(!area->isEnabled());
        // The entry shows the escape as text: a backslash and an r, then a backslash and an n, not
        // the control characters themselves.
        QCOMPARE(child<QComboBox>("comboBox")->currentText(), QStringLiteral("\\r\\n"));
        createSource();
        // Checked with no wait: the dock must follow the new source before createDataSource()
        // returns. The line opens while both send buttons stay shut.
        QVERIFY(area->isEnabled() && line->isEnabled());
        QVERIFY(!send->isEnabled() && !sendFile->isEnabled());

        // Return in the line with no device sends nothing and keeps the text; the dock's log
        // and the line itself say why, with no box to answer.
        LogCapture log;
        ScriptedPrompter prompter;
        QTest::keyClicks(line, QStringLiteral("PVR7,ETAT,1"));
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(line->text(), QStringLiteral("PVR7,ETAT,1"));
        const QString why = QStringLiteral("n'est pas connectée");
        QCOMPARE(log.count(LogLevels::Warn, why), 1);
        // The captured message is there at once, but its row reaches the table later, hence the
        // wait on this check alone.
        QTRY_VERIFY(shownRow(why).isValid());
        QVERIFY2(line->toolTip().contains(why), qPrintable(line->toolTip()));
        QCOMPARE(log.count(LogLevels::Error), 0);
        QVERIFY(prompter.prompts().isEmpty());

        DataSourceController* controller = DataSourceController::instance();
        controller->connectDataSource();
        QTRY_VERIFY_WITH_TIMEOUT(sendable(), 10000);
        QCOMPARE(controller->getDataSourceConnectedState(), CONNECTED);
        QCOMPARE(line->text(), QStringLiteral("PVR7,ETAT,1"));
        // Connected, the line no longer says it cannot send.
        QVERIFY2(!line->toolTip().contains(why), qPrintable(line->toolTip()));

        // The link is cut from the device's side. The line must stay usable with its text, while
        // both buttons close.
        m_simulator->closeConnection();
        QTRY_VERIFY_WITH_TIMEOUT(!send->isEnabled() && !sendFile->isEnabled(), 10000);
        QVERIFY(line->isEnabled());
        QCOMPARE(line->text(), QStringLiteral("PVR7,ETAT,1"));

        controller->connectDataSource();
        QTRY_VERIFY_WITH_TIMEOUT(sendable(), 10000);
        send->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedBytes().contains("PVR7,ETAT,1\r\n"), 10000);
        QCOMPARE(line->text(), QStringLiteral("PVR7,ETAT,1"));
        // Selected text is replaced by the next key typed and sent again by Return, so both uses
        // depend on the whole line being selected.
        QCOMPARE(line->selectedText(), line->text());
        // The capture has run since before the first connection, so this also states that the lost
        // link and the reconnection logged no plain error.
        QCOMPARE(log.count(LogLevels::Error), 0);

        // Closed on request: the same.
        controller->disconnectDataSource();
        QTRY_VERIFY_WITH_TIMEOUT(!send->isEnabled() && !sendFile->isEnabled(), 10000);
        QCOMPARE(line->text(), QStringLiteral("PVR7,ETAT,1"));
        // The link is already closed here, so the source goes at once and the area is shut without
        // a wait. A source still connected takes longer to go, as
        // theFocusStaysInTheDockWhenTheLinkGoes shows.
        controller->destroyActiveDataSource();
        QVERIFY(!area->isEnabled());
        QCOMPARE(line->text(), QStringLiteral("PVR7,ETAT,1"));
    }

    // A link lost while the operator is asked about a command file: his Yes sends nothing into
    // a link that is not there, and he is told the file was not sent.
    void aCommandFileWaitsForNoLostLink()
    {
        connectSource();
        ScriptedPrompter prompter;
        prompter.answerFile(writeFile(QStringLiteral("commands.bin"), QByteArray("FILESTART")));
        // The function runs while the question is open, then Yes is given. The order matters: the
        // file was chosen and the question asked on a live link, and the link is gone when the
        // answer comes.
        prompter.answerMessageAfter(
            [this] {
                m_simulator->closeConnection();
                // Waits until the controller itself knows of the loss. Without it, Yes could be
                // given while the source still counted as connected.
                QTest::qWaitFor(
                    [] { return DataSourceController::instance()->getDataSourceConnectedState() == DISCONNECTED; },
                    10000);
            },
            QMessageBox::Yes);
        LogCapture log;
        child<QPushButton>("execFilePushButton")->click();
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).size(), 1);
        QTRY_COMPARE(log.count(LogLevels::ErrorToast, QStringLiteral("Le fichier « commands.bin » n'a pas été envoyé")),
                     1);
        QVERIFY(!m_simulator->receivedBytes().contains("FILESTART"));
    }

    void theFocusStaysInTheDockWhenTheLinkGoes_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("letGo");
        QTest::addColumn<QString>("why");
        // The two phrases tell the reasons apart: a link that is lost, and a source that is
        // disconnecting in order to be unloaded. Each row must find its own phrase both in the
        // line's tool tip and in the warning.
        const QString lost = QStringLiteral("n'est pas connectée");
        const QString letGo = QStringLiteral("se déconnecte pour être déchargée");
        QTest::newRow("the send button, link lost") << "inputCmdSendpushButton" << false << lost;
        QTest::newRow("the file button, link lost") << "execFilePushButton" << false << lost;
        QTest::newRow("the send button, source let go") << "inputCmdSendpushButton" << true << letGo;
        QTest::newRow("the file button, source let go") << "execFilePushButton" << true << letGo;
    }

    // A send button holding the focus as the link goes, or as the source is let go (still
    // connected until the device is told), is disabled: the focus goes to the line of the same
    // dock, never to a control elsewhere in the window, and the line says why it sends nothing.
    void theFocusStaysInTheDockWhenTheLinkGoes()
    {
        QFETCH(QString, focused);
        QFETCH(bool, letGo);
        QFETCH(QString, why);
        QWidget window;
        auto* rows = new QVBoxLayout(&window);
        // When the widget holding the focus is disabled, Qt moves the focus to the next one in the
        // tab order. The fields above and below the dock give it somewhere wrong to go.
        rows->addWidget(new QLineEdit(QStringLiteral("ailleurs")));
        rows->addWidget(m_widget.data());
        rows->addWidget(new QLineEdit(QStringLiteral("ailleurs")));
        // addWidget made the window the parent of the dock, and the window deletes its children
        // when it goes. As m_widget owns the dock too, it has to be taken out first; the guard is
        // declared after the window and therefore runs before the window is destroyed, also when a
        // check fails and returns early.
        const auto giveBack = qScopeGuard([this] { m_widget->setParent(nullptr); });
        connectSource();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* button = child<QPushButton>(focused.toLatin1().constData());
        QVERIFY(button->isEnabled());
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());

        DataSourceController* controller = DataSourceController::instance();
        // Watched from before the request, so the signal is counted even if it comes during the
        // checks that follow.
        QSignalSpy unloaded(controller, &DataSourceController::dataSourceUnloaded);
        if (letGo) {
            controller->destroyActiveDataSource();
            // Told at once, while the device has yet to hear the disconnection.
            QVERIFY(controller->isDataSourceUnloading());
            // No wait here: the button must be disabled as soon as the source is let go, although
            // the link is still up.
            QVERIFY(!button->isEnabled());
        } else {
            m_simulator->closeConnection();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!button->isEnabled(), 10000);
        auto* line = child<QLineEdit>("inputCmdLineEdit");
        QWidget* focus = QApplication::focusWidget();
        // The focus may be null, so the message is made from it only when there is one.
        QVERIFY2(focus == line, focus ? qPrintable(focus->objectName() + QLatin1Char(' ') + focus->metaObject()->className())
                                      : "nothing");
        QVERIFY2(line->toolTip().contains(why), qPrintable(line->toolTip()));
        // A new capture, so that the count of 1 covers this press of Return and nothing logged
        // while the link went down.
        LogCapture log;
        line->setText(QStringLiteral("PVR7,ETAT,1"));
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(log.count(LogLevels::Warn, why), 1);
        if (letGo) {
            // The count is looked at first, because wait() waits for a further signal and would
            // run to its limit if the source had already been unloaded.
            QVERIFY(unloaded.count() == 1 || unloaded.wait(30000));
            QVERIFY(!child<QWidget>("inputCmdWidget")->isEnabled());
        }
        // Neither a lost link nor a source being unloaded may let the typed command through, even
        // though the line itself accepted it.
        QVERIFY(!m_simulator->receivedBytes().contains("PVR7,ETAT,1"));
    }

    void manualCommandReachesTheDeviceWithItsLineEnd_data()
    {
        QTest::addColumn<int>("lineEndIndex");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("lineEnd");

        // Each row joins one line end with one way of sending, so three rows cover the three line
        // ends and the three ways.
        QTest::newRow("CR LF, Return") << 0 << "return" << QByteArray("\r\n");
        QTest::newRow("CR, Enter") << 1 << "enter" << QByteArray("\r");
        QTest::newRow("LF, send button") << 2 << "button" << QByteArray("\n");
    }

    void manualCommandReachesTheDeviceWithItsLineEnd()
    {
        QFETCH(int, lineEndIndex);
        QFETCH(QString, how);
        QFETCH(QByteArray, lineEnd);

        connectSource();
        // Latin-1 on the wire, whatever the text.
        const QByteArray command("PVR7 \xC9TAT 1");
        // The escape \xC9 stops at the T, which is no hexadecimal digit, and is the letter É in
        // Latin-1. Sent as UTF-8 it would be the two bytes C3 89, and the search for the command
        // in the received bytes would not find it.
        typeCommand(QString::fromLatin1(command), lineEndIndex, how);
        QCOMPARE(child<QLineEdit>("inputCmdLineEdit")->text(), QString::fromLatin1(command));
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedBytes().contains(command), 10000);
        const QByteArray received = receivedUpToMarker();
        const QByteArray after = received.mid(received.indexOf(command) + command.size());
        // The bytes after the command must be exactly the line end, then the marker or the $ of a
        // frame sent in between. For the CR row a CR LF would fail here, since neither "\rMARKER"
        // nor "\r$" begins it; for the LF row it would fail on its first byte.
        QVERIFY2(after.startsWith(lineEnd + "MARKER") || after.startsWith(lineEnd + "$"), after.left(20).toHex());

        // The outgoing frame row holds the bytes sent, line end included.
        child<QToolButton>("toolButtonInformationLogs")->click();
        // The information rows were just hidden, so the command's text has to be found in a row of
        // another kind; the green of the next check marks it as an outgoing frame.
        QTRY_VERIFY(shownRow(QString::fromLatin1(command)).isValid());
        const QModelIndex row = shownRow(QString::fromLatin1(command));
        QCOMPARE(row.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));
        ScriptedPrompter prompter;
        prompter.answerMenu(QStringLiteral("Exporter le contenu"));
        const QString saved = m_folder->filePath(QStringLiteral("frame.bin"));
        prompter.answerFile(saved);
        // Emitting the signal stands for a right click. The handler expects a point in the
        // viewport, which is what visualRect gives.
        emit view()->customContextMenuRequested(view()->visualRect(row).center());
        // The export goes on after the menu has closed, so the file is read once the work owned by
        // the widget has ended.
        QVERIFY(OwnedWorkEnd::wait(m_widget.data()));
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Menu).size(), 1);
        // The file holds raw bytes: for the CR row the command followed by 0D, with no visible
        // marks in place of control characters as in the log export.
        QCOMPARE(fileContent(saved), command + lineEnd);
    }

    void emptyLineSendsNothing()
    {
        connectSource();
        // Bytes already received are left out of the search except for the last two, which may be
        // the line end a lone CR LF would follow. With 40 bytes received the search starts at 38;
        // qMax keeps it from starting below 0.
        const int before = m_simulator->receivedBytes().size();
        typeCommand(QString(), 0, QStringLiteral("return"));
        typeCommand(QString(), 0, QStringLiteral("button"));
        // The marker is sent after both empty sends, so whatever they had put on the link has
        // arrived by then.
        const QByteArray received = receivedUpToMarker();
        // Everything the program sends ends with its line end: a lone one would double it.
        QVERIFY(!received.mid(qMax(0, before - 2)).contains("\r\n\r\n"));
    }

    void plainRowsAndEmptyPlacesOpenNoMenu()
    {
        ScriptedPrompter prompter;
        HALVOREN_LOG(m_logger, LogLevels::Info, QStringLiteral("plain row"));
        QTRY_VERIFY(shownRow(QStringLiteral("plain row")).isValid());
        emit view()->customContextMenuRequested(view()->visualRect(shownRow(QStringLiteral("plain row"))).center());
        // Aims just above the lower edge of the viewport, below the rows of a short table, where
        // there is no row to open a menu for.
        emit view()->customContextMenuRequested(QPoint(5, view()->viewport()->height() - 2));
        QVERIFY(prompter.prompts(ScriptedPrompter::Kind::Menu).isEmpty());
    }

    void countersFollowTheTable()
    {
        QAbstractButton* frames = child<QAbstractButton>("toolButtonFrameLogs");
        QAbstractButton* informations = child<QAbstractButton>("toolButtonInformationLogs");
        QAbstractButton* errors = child<QAbstractButton>("toolButtonErrorLogs");
        // The three filters start switched on. Later clicks in this class count on that: one click
        // hides a kind of row and a second brings it back.
        QVERIFY(frames->isChecked() && informations->isChecked() && errors->isChecked());
        child<QAbstractButton>("toolButtonClearLogs")->click();
        QCOMPARE(frames->text(), QStringLiteral("Trames [0]"));
        QCOMPARE(informations->text(), QStringLiteral("Informations [0]"));
        QCOMPARE(errors->text(), QStringLiteral("Erreurs [0]"));

        // One message of each kind is logged. The warning has no counter of its own: it must raise
        // the one for errors.
        HALVOREN_LOG(m_logger, LogLevels::Warn, QStringLiteral("a warning"));
        HALVOREN_LOG_FRAME(m_logger, LogLevels::Incoming, QStringLiteral("in"), QByteArray("x\r\n"));
        HALVOREN_LOG(m_logger, LogLevels::Info, QStringLiteral("an information"));
        // The information was logged last, so once it is counted the two before it are in the
        // table as well, and their counters can be compared without a wait.
        QTRY_COMPARE(informations->text(), QStringLiteral("Informations [1]"));
        QCOMPARE(errors->text(), QStringLiteral("Erreurs [1]"));
        QCOMPARE(frames->text(), QStringLiteral("Trames [1]"));

        // Hiding rows leaves the counters as they are.
        errors->click();
        // Looked for with no wait: the filter must act within the click.
        QVERIFY(!shownRow(QStringLiteral("a warning")).isValid());
        QCOMPARE(errors->text(), QStringLiteral("Erreurs [1]"));
        errors->click();
        QVERIFY(shownRow(QStringLiteral("a warning")).isValid());
    }

    // An operator who steps away from a live stream comes back to the error it met.
    void anErrorOutlastsTenMinutesOfFrames()
    {
        QAbstractButton* frames = child<QAbstractButton>("toolButtonFrameLogs");
        QAbstractButton* errors = child<QAbstractButton>("toolButtonErrorLogs");
        child<QAbstractButton>("toolButtonClearLogs")->click();
        HALVOREN_LOG(m_logger, LogLevels::Error, QStringLiteral("the stream's error"));
        QTRY_COMPARE(errors->text(), QStringLiteral("Erreurs [1]"));
        // A record's frame about every 100 ms, for ten minutes, taken by the GUI as they come.
        for (int i = 0; i < 6000; ++i) {
            HALVOREN_LOG_FRAME(m_logger, LogLevels::Incoming, QStringLiteral("record %1").arg(i), QByteArray("SL"));
            // Every thousandth record, at 999, 1999 and so on up to 5999, the loop waits until the
            // table shows it. The wait lets the event loop run, so the rows are taken in as during
            // a live stream and not as one burst at the end.
            if (i % 1000 == 999)
                QTRY_VERIFY(shownRow(QStringLiteral("record %1").arg(i)).isValid());
        }
        // Of the 6000 frames the table keeps 100, and the counter tells those kept, not those
        // received. The error logged before them is still there, so frames must not push out rows
        // of other kinds.
        QTRY_COMPARE(frames->text(), QStringLiteral("Trames [100]"));
        QCOMPARE(errors->text(), QStringLiteral("Erreurs [1]"));
        QVERIFY(shownRow(QStringLiteral("the stream's error")).isValid());

        child<QAbstractButton>("toolButtonClearLogs")->click();
        QCOMPARE(errors->text(), QStringLiteral("Erreurs [0]"));
        QVERIFY(!shownRow(QStringLiteral("the stream's error")).isValid());
    }

    // Each provenance, on a plain row and on a bold error row, shows whole in its column.
    void provenanceColumnFitsItsTexts()
    {
        child<QAbstractButton>("toolButtonClearLogs")->click();
        // The provenance depends on the logger: messages from DriverLogger must show as the data
        // source, those from the test's own logger as Halvoren.
        const HalvorenLogger driver = LoggerFactory::instance().getLogger(QStringLiteral("DriverLogger"));
        HALVOREN_LOG(driver, LogLevels::Info, QStringLiteral("driver information"));
        HALVOREN_LOG(driver, LogLevels::Error, QStringLiteral("driver error"));
        HALVOREN_LOG(m_logger, LogLevels::Info, QStringLiteral("program information"));
        HALVOREN_LOG(m_logger, LogLevels::Error, QStringLiteral("program error"));
        QTRY_VERIFY(shownRow(QStringLiteral("program error")).isValid());

        QStringList provenances;
        for (const char* message : {"driver information", "driver error", "program information", "program error"}) {
            const QModelIndex provenance = shownRow(QLatin1String(message)).siblingAtColumn(0);
            provenances << provenance.data().toString();
            QStyleOptionViewItem option;
            option.initFrom(view());
            // The delegate works out the width for this very index, so a font set by the model,
            // such as the bold of an error, is part of the hint. The option brings the view's own
            // font and style.
            const int needed = view()->itemDelegate()->sizeHint(option, provenance).width();
            QVERIFY2(needed <= view()->columnWidth(0),
                     qPrintable(QStringLiteral("%1: %2 px needed, %3 px given")
                                    .arg(provenance.data().toString())
                                    .arg(needed)
                                    .arg(view()->columnWidth(0))));
        }
        // Checks the texts too: columns left empty would fit any width.
        QCOMPARE(provenances, QStringList({"Source de données", "Source de données", "Halvoren", "Halvoren"}));
    }

    // Two warnings joined show as two lines, in a row tall enough for both; a row of one line
    // keeps the table's height.
    void aMessageOfSeveralLinesShowsThemAll()
    {
        child<QAbstractButton>("toolButtonClearLogs")->click();
        HALVOREN_LOG(m_logger, LogLevels::Info, QStringLiteral("one line"));
        HALVOREN_LOG(m_logger, LogLevels::Warn, QStringLiteral("first warning\nsecond warning\nthird warning"));
        QTRY_VERIFY(shownRow(QStringLiteral("first warning\nsecond warning\nthird warning")).isValid());
        const QModelIndex lines = shownRow(QStringLiteral("first warning\nsecond warning\nthird warning"));
        const QModelIndex line = shownRow(QStringLiteral("one line"));
        QStyleOptionViewItem option;
        option.initFrom(view());
        const int needed = view()->itemDelegate()->sizeHint(option, lines).height();
        QVERIFY2(view()->rowHeight(lines.row()) >= needed,
                 qPrintable(QStringLiteral("%1 px needed, %2 px given").arg(needed).arg(view()->rowHeight(lines.row()))));
        // A floor that does not depend on the delegate: if its hint covered one line only, the
        // check above would pass with two lines cut off.
        QVERIFY(view()->rowHeight(lines.row()) >= 3 * view()->fontMetrics().height());
        // The other side of the rule: growing rows for long messages must not change a row of one
        // line.
        QCOMPARE(view()->rowHeight(line.row()), view()->verticalHeader()->defaultSectionSize());
        // The rows that follow a filter keep their heights.
        child<QAbstractButton>("toolButtonInformationLogs")->click();
        // Looked up again because hiding the information row moves this one up, from row 1 to row
        // 0 when the table holds just these two. The height must follow the message, not the row
        // number.
        const QModelIndex alone = shownRow(QStringLiteral("first warning\nsecond warning\nthird warning"));
        QVERIFY(view()->rowHeight(alone.row()) >= needed);
        child<QAbstractButton>("toolButtonInformationLogs")->click();
    }

    // A line the column cuts shows whole on demand; one shown whole asks for no tool tip.
    void aCutLineShowsWholeInItsToolTip()
    {
        child<QAbstractButton>("toolButtonClearLogs")->click();
        // The 300 letters make the line far wider than the 500 pixels the widget gets below,
        // whatever the usual font.
        const QString whole = QStringLiteral("Impossible d'importer le fichier zelvo /data/") + QString(300, QLatin1Char('x'))
                              + QStringLiteral("/ABC13015.00c car le chemin est trop long");
        HALVOREN_LOG(m_logger, LogLevels::Warn, QStringLiteral("short"));
        HALVOREN_LOG(m_logger, LogLevels::Warn, whole);
        QTRY_VERIFY(shownRow(whole).isValid());
        m_widget->resize(500, 400);
        m_widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_widget.data()));
        auto askAt = [this](const QModelIndex& index) {
            // Sends the event Qt would send after the mouse had rested on the row. It goes to the
            // viewport, which is what lies under the mouse, with the same point in local and in
            // screen coordinates.
            const QPoint at = view()->visualRect(index).center();
            QHelpEvent help(QEvent::ToolTip, at, view()->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(view()->viewport(), &help);
        };
        askAt(shownRow(whole));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), whole);
        // The long row's tip is still showing, so asking at a row that fits must also take it
        // away; it may go after a short delay, hence the wait.
        askAt(shownRow(QStringLiteral("short")));
        QTRY_VERIFY(!QToolTip::isVisible());
        m_widget->hide();
    }

    void logExportWritesTheRowsOrReportsItsFailure()
    {
        child<QAbstractButton>("toolButtonClearLogs")->click();
        // The line end inside the message is there to be exported: it must come out as visible
        // marks, so that one row stays one line in the file.
        HALVOREN_LOG(m_logger, LogLevels::Info, QStringLiteral("one\r\n"));
        HALVOREN_LOG(m_logger, LogLevels::Error, QStringLiteral("two"));
        QTRY_VERIFY(shownRow(QStringLiteral("two")).isValid());

        ScriptedPrompter prompter;
        const QString path = m_folder->filePath(QStringLiteral("logs.txt"));
        prompter.answerFile(path);
        child<QAbstractButton>("saveLogButton")->click();
        QVERIFY(OwnedWorkEnd::wait(m_widget.data()));
        // Rows are separated by CR LF and the last one has none after it. The line end logged in
        // the first message appears as <CR><LF>.
        QCOMPARE(fileContent(path), QByteArray("TestConnectionWidget : one<CR><LF>\r\nTestConnectionWidget : two"));

        // A folder that does not exist: the operator is told once why, where the written one
        // was told.
        LogCapture log;
        // The folder "missing" is never created, so the write has to fail.
        prompter.answerFile(m_folder->filePath(QStringLiteral("missing/logs.txt")));
        child<QAbstractButton>("saveLogButton")->click();
        QVERIFY(OwnedWorkEnd::wait(m_widget.data()));
        QCOMPARE(log.count(LogLevels::ErrorToast, QStringLiteral("Impossible d'écrire le fichier « logs.txt »")), 1);
        // ErrorToast and Error are counted as separate levels. The failure must come as the toast
        // alone, with no plain error, no success toast and no warning box.
        QCOMPARE(log.count(LogLevels::Error) + log.count(LogLevels::InfoToast), 0);
        QVERIFY(prompter.prompts(ScriptedPrompter::Kind::Warning).isEmpty());
        QTRY_VERIFY(shownRow(QStringLiteral("Impossible d'écrire le fichier « logs.txt »")).isValid());

        // A cancelled choice writes nothing and says nothing.
        child<QAbstractButton>("saveLogButton")->click();
        // The 1 is the toast of the failed export above, as the capture is the same; the cancelled
        // choice must not add to it.
        QCOMPARE(log.count(LogLevels::ErrorToast) + log.count(LogLevels::InfoToast), 1);
    }

    void exportsOnEveryDisk_data() { DiskSituation::addRows(DiskSituation::AlsoNodes); }

    // The log export and the frame export, each on the same situation of its own disk.
    void exportsOnEveryDisk()
    {
        child<QAbstractButton>("toolButtonClearLogs")->click();
        const QByteArray frame("$PVR7,ETAT,1*5A\r\n");
        HALVOREN_LOG_FRAME(m_logger, LogLevels::Outgoing, QStringLiteral("sortante"), frame);
        QTRY_VERIFY(shownRow(QStringLiteral("sortante")).isValid());
        // The point is kept for the second export, so the frame's row must stay where it is while
        // the first export logs its outcome.
        const QPoint frameRow = view()->visualRect(shownRow(QStringLiteral("sortante"))).center();

        const auto exportTo = [this](const QString& name, const QString& title, const std::function<void()>& click,
                                 const QByteArray& expected) {
            const QTemporaryDir folder;
            // Each call has its own folder with an earlier export in place, so the two exports do
            // not meet each other's files. The name decides what stands at the path and how the
            // disk behaves.
            const DiskSituation disk(folder.path(), name, QByteArray("export d'avant\n"), 8);
            // QSKIP returns from the lambda and not from the test, which goes on after the call.
            if (!disk.unavailable().isEmpty())
                QSKIP(qPrintable(disk.unavailable()));
            ScriptedPrompter prompter;
            // Used by the frame export, which starts from the context menu. The log export opens
            // no menu and leaves this answer unused.
            prompter.answerMenu(QStringLiteral("Exporter le contenu"));
            prompter.answerFile(disk.path());
            prompter.answerMessage(QMessageBox::Yes);
            // A preference write still going when the disk turns to the ordinary user would be
            // refused on the test's private installation, and its error would join the export.
            QString cause;
            QVERIFY2(HalvorenApplication::instance()->getSettings()->flush(&cause), qPrintable(cause));
            // The write goes on after the click: it ends on the situation's disk.
            bool ended = false;
            LogCapture log;
            // Both the click and the wait for its end must lie inside run(): a write still going
            // afterwards would no longer meet the situation under test.
            disk.run([&] {
                click();
                ended = OwnedWorkEnd::wait(m_widget.data());
            });
            QVERIFY(ended);
            QStringList told;
            for (const LogCapture::Entry& entry : log.entries()) {
                if (entry.level == LogLevels::ErrorToast)
                    told << entry.message;
            }
            // Each export must end in one way only: no error toast and a single success toast with
            // the right title, or an error toast and no success.
            QCOMPARE(log.count(LogLevels::InfoToast, title), told.isEmpty() ? 1 : 0);
            // Hands over whether the export claims success, what it told and how to recognise the
            // new content, so that the situation can compare the claim with what is really on its
            // disk.
            disk.verify(told.isEmpty(), told, [&expected](const QByteArray& content) { return content == expected; });
        };
        exportTo(QStringLiteral("logs.txt"), QStringLiteral("Exporter les logs"),
                 [this] { child<QAbstractButton>("saveLogButton")->click(); },
                 QByteArray("TestConnectionWidget : sortante"));
        // A check that fails in the lambda leaves the lambda alone, so the test has to ask before
        // it starts the second export.
        if (QTest::currentTestFailed())
            return;
        exportTo(QStringLiteral("trame.bin"), QStringLiteral("Exporter la trame"),
                 [this, frameRow] { emit view()->customContextMenuRequested(frameRow); }, frame);
    }

    // Both rows answer the second question; the answers differ in whether a file is written
    // through the link. The button travels as an int and is turned back when the script is set up.
    void logExportAsksAgainWhenTheTargetChangedDuringTheQuestion_data()
    {
        QTest::addColumn<int>("second");
        QTest::newRow("then no") << int(QMessageBox::No);
        QTest::newRow("then yes") << int(QMessageBox::Yes);
    }

    // The answer holds for what the name stood for when asked, not for a link put there
    // meanwhile: asked again, the operator is told of the link, and a Yes then is told once as
    // the file written.
    void logExportAsksAgainWhenTheTargetChangedDuringTheQuestion()
    {
        QFETCH(int, second);
        HALVOREN_LOG(m_logger, LogLevels::Info, QStringLiteral("une ligne"));
        QTRY_VERIFY(shownRow(QStringLiteral("une ligne")).isValid());
        LinkDuringTheQuestion target(QStringLiteral("logs.txt"));
        ScriptedPrompter prompter;
        // The helper scripts the chooser and both questions, and puts the link in place during the
        // first one. The argument is the answer to the second question.
        target.script(prompter, QMessageBox::StandardButton(second));
        LogCapture log;
        child<QAbstractButton>("saveLogButton")->click();
        QVERIFY(OwnedWorkEnd::wait(m_widget.data()));
        // An empty text means that the questions and the files are as they should be; otherwise it
        // says what went wrong and becomes the failure message.
        const QString failure = target.failure(prompter);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString told = QStringLiteral("Exporter les logs : fichier %1 (lien symbolique vers %2) enregistré")
                                 .arg(target.target(), target.other());
        QCOMPARE(log.count(LogLevels::InfoToast, told), second == QMessageBox::Yes ? 1 : 0);
        // The first check looks for the exact wording; this one makes sure that no other toast
        // came with it. After No there must be none at all, because nothing was written and
        // nothing failed.
        QCOMPARE(log.count(LogLevels::InfoToast) + log.count(LogLevels::ErrorToast), second == QMessageBox::Yes ? 1 : 0);
    }

    void frameExportFailureIsReported()
    {
        HALVOREN_LOG_FRAME(m_logger, LogLevels::Outgoing, QStringLiteral("frame row"), QByteArray("$X*00\r\n"));
        QTRY_VERIFY(shownRow(QStringLiteral("frame row")).isValid());
        ScriptedPrompter prompter;
        prompter.answerMenu(QStringLiteral("Exporter le contenu"));
        prompter.answerFile(m_folder->filePath(QStringLiteral("missing/frame.bin")));
        LogCapture log;
        emit view()->customContextMenuRequested(view()->visualRect(shownRow(QStringLiteral("frame row"))).center());
        QVERIFY(OwnedWorkEnd::wait(m_widget.data()));
        QCOMPARE(log.count(LogLevels::ErrorToast, QStringLiteral("Impossible d'écrire le fichier « frame.bin »")), 1);
    }

    void linkButtonsDriveTheSharedCommands()
    {
        ActionManager* actions = m_program->application()->getActionManager();
        auto* configuration = child<QToolButton>("configurationButton");
        auto* connection = child<QToolButton>("connectionButton");
        // The buttons carry the program's own actions and not copies, so enabling or checking an
        // action elsewhere shows on them, and a click on them is a trigger of the same action.
        QCOMPARE(configuration->defaultAction(), actions->selectDataSourceAction());
        QCOMPARE(connection->defaultAction(), actions->connectAction());
        QVERIFY(!connection->isEnabled());

        createSource();
        // A source that exists is enough to offer the connection; being connected is what checks
        // the button.
        QVERIFY(connection->isEnabled());
        QVERIFY(!connection->isChecked());
        DataSourceController* controller = DataSourceController::instance();
        connection->click();
        // The mark follows the state as the controller announces it, after the source has it.
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceConnectedState(), CONNECTED, 10000);
        QTRY_VERIFY(connection->isChecked());
        // The same button now closes the link: with the source connected a click must disconnect
        // it.
        connection->click();
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceConnectedState(), DISCONNECTED, 10000);
        QTRY_VERIFY(!connection->isChecked());
    }

    // Port 18,501 under a comma locale (18 or 18501?): Return, then OK, connect to nothing,
    // least of all to the port the field held before; the field keeps the text and is named.
    void aRefusedPortConnectsToNothing()
    {
        QVERIFY(m_simulator->listenTcp());
        const QLocale formerLocale;
        // The French locale writes decimals with a comma. It is set before the dialog opens,
        // because widgets take the default locale when they are made, and put back once the dialog
        // is done, before the first check that could leave the test.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        DataSourceController* controller = DataSourceController::instance();
        ScriptedPrompter prompter;
        const int port = m_simulator->tcpPort();
        QString kept;
        QString named;
        prompter.answerDialog([port, &kept, &named](QDialog* dialog) {
            auto* protocol = dialog->findChild<QComboBox*>(QStringLiteral("protocolComboBox"));
            protocol->setCurrentIndex(protocol->findText(QStringLiteral("TCP/IP")));
            dialog->findChild<QLineEdit*>(QStringLiteral("ipAddressLineEdit"))->setText(QStringLiteral("127.0.0.1"));
            auto* field = dialog->findChild<QSpinBox*>(QStringLiteral("tcpPortSpinBox"));
            // The field first holds the port the simulator listens on. If the refused text fell
            // back to this value, OK would make a working source and the last check would catch
            // it.
            field->setValue(port);
            field->setFocus();
            // Selecting all makes the typed text replace the port instead of being added to its
            // digits.
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("18,501"));
            QTest::keyClick(field, Qt::Key_Return);
            auto* ok = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
            ok->click();
            // Goes past the button: a click does nothing when OK is disabled, so this shows that
            // accept() itself refuses the port. It is called by name through the meta-object,
            // since the callback has a plain QDialog.
            QMetaObject::invokeMethod(dialog, "accept");
            // Read while the dialog still exists. The two strings belong to the test and are
            // captured by reference, so they are there after the dialog has gone.
            kept = field->text();
            named = dialog->findChild<QLabel*>(QStringLiteral("labelError"))->text();
            return dialog->result();
        });
        child<QToolButton>("configurationButton")->click();
        QLocale::setDefault(formerLocale);
        QCOMPARE(kept, QStringLiteral("18,501"));
        QVERIFY2(named.startsWith(QStringLiteral("Port TCP : « 18,501 »")), qPrintable(named));
        // The dialog's own refusal is what counts: with no source made, there is nothing that
        // could connect to any port.
        QVERIFY(!controller->isDataSourceActive());
    }

    void theOnlyDriverGoesStraightToItsConnection()
    {
        QVERIFY(m_simulator->listenTcp());
        ConnectionConfigurationManager* recent = m_program->application()->getConnectionConfigurationManager();
        // init() does not clear the recent list, so earlier tests may have left entries. The check
        // below counts from this number instead of from zero.
        const int recorded = recent->getNumberOfConnectionConfiguration();
        DataSourceController* controller = DataSourceController::instance();
        QSignalSpy changed(controller, &IDataSourceController::dataSourceChanged);

        // Cancelled: nothing is made and nothing recorded.
        ScriptedPrompter prompter;
        // No answer is scripted, so the connection dialog is cancelled. It is also the first and
        // sole dialog, which shows that the driver choice was passed over.
        child<QToolButton>("configurationButton")->click();
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).size(), 1);
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).first().text,
                 QStringLiteral("ConnectionConfigurationPluginDialog"));
        QVERIFY(!controller->isDataSourceActive());
        QCOMPARE(changed.count(), 0);

        const int port = m_simulator->tcpPort();
        prompter.answerDialog([port](QDialog* dialog) {
            auto* protocol = dialog->findChild<QComboBox*>(QStringLiteral("protocolComboBox"));
            protocol->setCurrentIndex(protocol->findText(QStringLiteral("TCP/IP")));
            dialog->findChild<QLineEdit*>(QStringLiteral("ipAddressLineEdit"))->setText(QStringLiteral("127.0.0.1"));
            // The fields are set and OK clicked, with no direct call to the controller: what
            // follows comes from the program's own handling of the dialog.
            dialog->findChild<QSpinBox*>(QStringLiteral("tcpPortSpinBox"))->setValue(port);
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            return dialog->result();
        });
        child<QToolButton>("configurationButton")->click();
        // The driver choice never shows with one driver installed.
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).size(), 2);
        QVERIFY(controller->isDataSourceActive());
        QCOMPARE(controller->getActiveDataSourceName(), QStringLiteral("VR7 Driver"));
        // The configuration asks for the connection itself.
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceConnectedState(), CONNECTED, 10000);
        QTRY_VERIFY(child<QToolButton>("connectionButton")->isChecked());
        // The list holds five entries at most: with 2 before, 3 are expected; with 5 before, still
        // 5.
        QCOMPARE(recent->getNumberOfConnectionConfiguration(), qMin(recorded + 1, 5));
        const ConfigurationObject entry = recent->getConnectionConfigurationInfos().first();
        QCOMPARE(entry.name, QStringLiteral("VR7 Driver"));
        // The port belongs to this test's simulator, so it shows that the newest entry is the one
        // just made and not one left by an earlier test.
        QCOMPARE(entry.config.value(QStringLiteral("TCPPort")).toInt(), port);
    }

    void commandFileQuestionCountsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("question");
        // The two rows cover singular and plural. The contents are line ends, so the count is of
        // raw bytes and not of lines or visible characters.
        QTest::newRow("one byte") << QByteArray("\r")
                                  << "Envoyer 1 octet du fichier « commands.bin » à la source de données ?";
        QTest::newRow("two bytes") << QByteArray("\r\n")
                                   << "Envoyer les 2 octets du fichier « commands.bin » à la source de données ?";
    }

    void commandFileQuestionCountsItsBytes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, question);
        connectSource();
        ScriptedPrompter prompter;
        prompter.answerFile(writeFile(QStringLiteral("commands.bin"), content));
        // No ends the test at the question, whose text is all that is checked.
        prompter.answerMessage(QMessageBox::No);
        child<QPushButton>("execFilePushButton")->click();
        const QList<ScriptedPrompter::Prompt> questions = prompter.prompts(ScriptedPrompter::Kind::Question);
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions.first().text, question);
    }

    void commandFileIsCappedAndConfirmed_data()
    {
        QTest::addColumn<QVariant>("maxSize");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("sent");

        // An invalid QVariant leaves the cap unset, so the widget's own default applies.
        QTest::newRow("under the default cap, confirmed") << QVariant() << 300 << QMessageBox::Yes << true << true;
        QTest::newRow("under the default cap, declined") << QVariant() << 300 << QMessageBox::No << true << false;
        QTest::newRow("at a set cap") << QVariant(300) << 300 << QMessageBox::Yes << true << true;
        // With a cap of 299 a file of 300 bytes is one too many, while the row before shows that a
        // file as large as the cap is allowed. The Yes must never be used, as a file over the cap
        // is refused without a question.
        QTest::newRow("over a set cap: refused unasked") << QVariant(299) << 300 << QMessageBox::Yes << false << false;
        // 1048577 bytes, one more than 1024 times 1024, must already be over the default.
        QTest::newRow("over the default cap") << QVariant() << (1024 * 1024 + 1) << QMessageBox::Yes << false << false;
    }

    void commandFileIsCappedAndConfirmed()
    {
        QFETCH(QVariant, maxSize);
        QFETCH(int, fileSize);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, asked);
        QFETCH(bool, sent);

        // init() has built the widget already, so the cap must take effect without making a new
        // one.
        m_program->application()->getSettings()->SetDockValue(
            QStringLiteral("ConnectionWidget"), QLatin1String(ConnectionWidget::CommandFileMaxSizeKey), maxSize);
        connectSource();
        // Sent whole and unchanged: no line end added, no split.
        QByteArray content("FILESTART");
        // FILESTART has 9 bytes and FILEEND 7, so the filler is fileSize less 16: 284 bytes for a
        // file of 300. The two ends show in the received bytes whether the file came whole.
        content += QByteArray(fileSize - 16, '\x01');
        content += "FILEEND";
        ScriptedPrompter prompter;
        prompter.answerFile(writeFile(QStringLiteral("commands.bin"), content));
        prompter.answerMessage(answer);
        child<QPushButton>("execFilePushButton")->click();
        // Command files often have no suffix: the first choice shows every file.
        const QList<ScriptedPrompter::Prompt> chooser = prompter.prompts(ScriptedPrompter::Kind::OpenFile);
        QCOMPARE(chooser.size(), 1);
        QCOMPARE(chooser.first().filter.split(QStringLiteral(";;")).first(), QStringLiteral("Tous (*)"));
        // Either the question or the warning is shown, never both: a file within the cap is asked
        // about, one over it is refused with a warning.
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).size(), asked ? 1 : 0);
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Warning).size(), asked ? 0 : 1);

        if (sent) {
            // FILEEND is the last thing in the file, so once it has come the whole content is
            // there to compare.
            QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedBytes().contains("FILEEND"), 10000);
            const QByteArray received = m_simulator->receivedBytes();
            // The driver may have sent frames of its own before the file, so the content is looked
            // for instead of being expected at the start.
            const int start = received.indexOf("FILESTART");
            QCOMPARE(received.mid(start, content.size()), content);
            // mid() gives an empty array when nothing has followed yet, and this counts as no line
            // end.
            const QByteArray next = received.mid(start + content.size(), 1);
            QVERIFY(next != "\r" && next != "\n");
        } else {
            // Declined or refused, the file must leave no trace: the marker sent afterwards has
            // arrived, so anything of the file would have come before it.
            QVERIFY(!receivedUpToMarker().contains("FILESTART"));
        }
    }
};

HALVOREN_GUI_TEST_MAIN(TestConnectionWidget)

#include "tst_connectionwidget.moc"
