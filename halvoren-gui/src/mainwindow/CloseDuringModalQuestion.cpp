#include "CloseDuringModalQuestion.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace
{
// The atom of that name on the program's display, 0 when there is none.
quint32 atomNamed(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const quint32 atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}
} // namespace

CloseDuringModalQuestion::CloseDuringModalQuestion(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The window manager's close names its request by two atoms of the display; a connection
    // of its own reads them, as every client shares the display's atoms.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        m_protocolsAtom = atomNamed(connection, "WM_PROTOCOLS");
        m_deleteWindowAtom = atomNamed(connection, "WM_DELETE_WINDOW");
    }
    xcb_disconnect(connection);
    if (m_protocolsAtom && m_deleteWindowAtom)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseDuringModalQuestion::~CloseDuringModalQuestion()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool CloseDuringModalQuestion::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result)
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (request->format != 32 || request->type != m_protocolsAtom || request->data.data32[0] != m_deleteWindowAtom
        || request->window != m_window->internalWinId())
        return false;
    // Not blocked: Qt delivers the close itself.
    if (!QApplication::activeModalWidget() || m_held)
        return false;
    m_held = true;
    closeWhenAnswered();
    return false;
}

bool CloseDuringModalQuestion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_question && event->type() == QEvent::Hide)
        onQuestionGone();
    return false;
}

void CloseDuringModalQuestion::onQuestionGone()
{
    if (m_question) {
        m_question->removeEventFilter(this);
        disconnect(m_question, nullptr, this, nullptr);
    }
    m_question = nullptr;
    // Two queued steps: a question asked in a loop of its own hides within it, and the events
    // posted meanwhile may still be handled there; an event posted while they are handled
    // waits for the next pass, after the loop returned to the asker and he acted on the answer
    // (a save it started is under way when the window's close comes).
    QMetaObject::invokeMethod(
        this,
        [this] { QMetaObject::invokeMethod(this, &CloseDuringModalQuestion::closeWhenAnswered, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

void CloseDuringModalQuestion::closeWhenAnswered()
{
    if (!m_held)
        return;
    if (QWidget* question = QApplication::activeModalWidget()) {
        if (question == m_question)
            return;
        if (m_question) {
            m_question->removeEventFilter(this);
            disconnect(m_question, nullptr, this, nullptr);
        }
        m_question = question;
        question->installEventFilter(this);
        // A question deleted while shown may go without a hide of its own.
        connect(question, &QObject::destroyed, this, &CloseDuringModalQuestion::onQuestionGone);
        return;
    }
    m_held = false;
    m_window->close();
}
