#ifndef TOASTWIDGET_H
#define TOASTWIDGET_H

#include <QScopedPointer>
#include <QWidget>

namespace Ui {
class ToastWidget;
}
class ToastWidgetPrivate;

// The banner that shows the operator's messages (the toast levels of the log) for a few
// seconds, coloured by their type. It sits in a tool bar of its own, whose row it keeps while
// empty: a message showing or going moves nothing under the pointer. A new toast replaces the
// shown one at once and gets the full duration again, unless it is of a lesser type: a
// warning or an error is not hidden by a later lesser message, which shows once the graver
// one ended (its time passed or the operator closed it). The messages that came besides the
// shown one are counted on it; the latest ones, errors included, stay readable from the
// banner's list once they went. A standing warning (a device's state the operator must keep
// in sight) shows whenever no other toast does, for as long as it stands: it never times out,
// and lesser messages wait behind it until the operator closes it for their turn. A message
// wider than the window loses its middle and never widens the window; the log keeps it whole.
// The close button is there, and in the Tab chain, only with a message.
class ToastWidget : public QWidget
{
    Q_OBJECT
public:
    enum ToastType { InformationToast = 0, WarningToast = 1, ErrorToast = 2 };
    Q_ENUM(ToastType)

    static const int DefaultDuration = 5000; // ms

    // The parent is the tool bar that carries the banner.
    explicit ToastWidget(QWidget* parent = nullptr);
    ~ToastWidget() override;

    void showNotification(const QString& message, ToastWidget::ToastType type, int duration);
    // Shown as an error until withdrawn with an empty message.
    void setStandingWarning(const QString& message);
    // Whether a message shows (the row stays either way).
    bool isShowingMessage() const;

public Q_SLOTS:
    void showToastInfo(QString message);
    void showToastWarn(QString message);
    void showToastError(QString message);

Q_SIGNALS:
    void showRequested();
    void hideRequested();

private:
    // The standing warning shows without a duration.
    void display(const QString& message, ToastWidget::ToastType type, int duration, bool standing = false);
    // The next waiting toast, or the banner hidden when none waits.
    void showNextOrHide();
    // The others of the banner's messages, on its button and in its list.
    void updateOthers();
    void listOthers();

    Ui::ToastWidget* ui;
    QScopedPointer<ToastWidgetPrivate> d;
};

#endif // TOASTWIDGET_H
