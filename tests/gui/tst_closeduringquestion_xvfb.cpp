#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"

#include "mainwindow/MainWindow.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <utility>

// The main window's close asked by the window manager, on a real X server, while a modal
// question of the window is open: Qt drops it, the window being blocked; the operator expects
// the window to close once he answered the question, after what his answer started.

namespace {

// The window manager's side: sends a client message to a window of the program, as a window
// manager does, from a connection of its own.
class WindowManagerMessages : public QAbstractNativeEventFilter
{
public:
    WindowManagerMessages()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_protocols = atom("WM_PROTOCOLS");
        m_deleteWindow = atom("WM_DELETE_WINDOW");
        m_marker = atom("HALVOREN_TEST_MARKER");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~WindowManagerMessages() override
    {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        xcb_disconnect(m_connection);
    }

    // The close of the window's title bar; `then` runs in the program once it got it.
    void close(QWidget* window, std::function<void()> then)
    {
        m_then = std::move(then);
        send(window, m_protocols, m_deleteWindow);
        // Messages reach a window in the order they were sent: the marker follows the close.
        send(window, m_marker, 0);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override
    {
        Q_UNUSED(result)
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE
            || reinterpret_cast<const xcb_client_message_event_t*>(event)->type != m_marker)
            return false;
        if (m_then)
            QTimer::singleShot(0, QCoreApplication::instance(), std::exchange(m_then, nullptr));
        return true;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return value;
    }

    void send(QWidget* window, xcb_atom_t type, xcb_atom_t data)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xcb_window_t(window->winId());
        event.type = type;
        event.data.data32[0] = data;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
    xcb_atom_t m_marker = XCB_ATOM_NONE;
    std::function<void()> m_then;
};

} // namespace

class TestCloseDuringQuestionXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_program.reset(new ProgramFixture);
    }
    void cleanupTestCase() { m_program.reset(); }
    void cleanup() { m_program->closeWindow(); }

    void closeDuringAQuestionComesOnceItIsAnswered_data()
    {
        QTest::addColumn<bool>("ownLoop");
        // As the program asks most questions: the asker waits for the answer in a loop.
        QTest::newRow("asked in a loop of its own") << true;
        // Shown, the answer coming by signal.
        QTest::newRow("shown, answered by signal") << false;
    }

    void closeDuringAQuestionComesOnceItIsAnswered()
    {
        QFETCH(bool, ownLoop);
        MainWindow* window = m_program->startWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        WindowManagerMessages windowManager;

        auto* question = new QMessageBox(QMessageBox::Question, QStringLiteral("Question"),
                                         QStringLiteral("Continuer ?"), QMessageBox::Yes | QMessageBox::No, window);
        question->setAttribute(Qt::WA_DeleteOnClose);
        bool answered = false;
        bool visibleAsTheAnswerActed = false;
        bool blockedDuringTheQuestion = false;
        const auto actOnTheAnswer = [&] {
            answered = true;
            visibleAsTheAnswerActed = window->isVisible();
        };
        // The operator closes the window, then answers the question.
        const auto closeThenAnswer = [&, question] {
            windowManager.close(window, [&, question] {
                blockedDuringTheQuestion = window->isVisible() && question->isVisible();
                question->button(QMessageBox::Yes)->click();
            });
        };
        if (ownLoop) {
            QTimer::singleShot(0, window, [&, question] {
                QTimer::singleShot(0, question, closeThenAnswer);
                question->exec();
                actOnTheAnswer();
            });
        } else {
            connect(question, &QMessageBox::finished, window, actOnTheAnswer);
            question->open();
            QTRY_VERIFY(QApplication::activeModalWidget() == question);
            closeThenAnswer();
        }

        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QVERIFY2(blockedDuringTheQuestion, "the close did not wait for the answer");
        QVERIFY2(visibleAsTheAnswerActed, "the window went before the answer was acted on");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
    }
};

HALVOREN_GUI_TEST_MAIN(TestCloseDuringQuestionXvfb)
#include "tst_closeduringquestion_xvfb.moc"
