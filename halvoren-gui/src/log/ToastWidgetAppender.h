#ifndef TOASTWIDGETAPPENDER_H
#define TOASTWIDGETAPPENDER_H

#include <QObject>
#include <QString>

#include <log4cplus/appender.h>

// Picks the operator's messages (the three toast levels) out of everything that reaches
// the root logger and turns each into a signal. log4cplus calls append() on whatever
// thread logs; the signals reach the banner through automatic connections, so a worker's
// toast is queued to the GUI thread and never touches a widget on its way.
class ToastWidgetAppender : public QObject, public log4cplus::Appender
{
    Q_OBJECT
public:
    static const char* const Name;

    // Names itself "ToastAppender" and attaches to the root logger, which from then on
    // holds it by its shared pointer.
    ToastWidgetAppender();
    ~ToastWidgetAppender() override;

    void close() override;

Q_SIGNALS:
    void toastInfoReceived(QString toastMessage);
    void toastWarnReceived(QString toastMessage);
    void toastErrorReceived(QString toastMessage);

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override;
};

#endif // TOASTWIDGETAPPENDER_H
