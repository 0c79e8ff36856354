#include "ToastWidget.h"
#include "ui_ToastWidget.h"

#include "log/ToastWidgetAppender.h"

#include <QMap>
#include <QPixmap>
#include <QQueue>
#include <QTimer>
#include <QToolBar>

#include <log4cplus/logger.h>

class ToastWidgetPrivate
{
public:
    struct sToastFormat
    {
        QColor backgroundColor;
        QColor borderColor;
        QPixmap pixmap;
        QString toolBarStyleSheet;
    };

    static sToastFormat format(const QColor& background, const QColor& border, const QString& icon,
                               const QString& styleSheet)
    {
        return {background, border,
                QPixmap(icon).scaled(24, 24, Qt::IgnoreAspectRatio, Qt::FastTransformation), styleSheet};
    }

    struct Toast
    {
        QString message;
        ToastWidget::ToastType type;
        int duration;
    };

    QMap<ToastWidget::ToastType, sToastFormat> m_formats;
    QTimer m_timer;
    // The toast on the screen, while it shows.
    bool m_showing = false;
    ToastWidget::ToastType m_shownType = ToastWidget::InformationToast;
    // Lesser toasts that came while a graver one showed, in their order: each gets its turn.
    QQueue<Toast> m_waiting;
    // The standing warning, empty when none stands, and whether it is the toast shown.
    QString m_standing;
    bool m_showingStanding = false;
    // Held so the banner can detach it from the root logger when it goes.
    log4cplus::SharedAppenderPtr m_appender;
};

ToastWidget::ToastWidget(QWidget* parent)
    : QWidget(parent)
    , ui(nullptr)
    , d(new ToastWidgetPrivate)
{
    setObjectName(QStringLiteral("toast"));
    setAutoFillBackground(true);
    ui = new Ui::ToastWidget;
    ui->setupUi(this);

    // The style sheets are the tool bar's, as written: the border colours reach the
    // screen only through them.
    d->m_formats.insert(InformationToast,
                        ToastWidgetPrivate::format(QColor(126, 175, 218), QColor(4, 160, 235),
                                                   QStringLiteral(":/icones/information.png"),
                                                   QStringLiteral(" background: #7EAFDA; border-radius:5px; border-color: #04A0EB;")));
    d->m_formats.insert(WarningToast,
                        ToastWidgetPrivate::format(QColor(248, 235, 200), QColor(239, 178, 1),
                                                   QStringLiteral(":/icones/warning.png"),
                                                   QStringLiteral(" background: #F8EBC8; border-radius:5px; border-color: #EFB201")));
    d->m_formats.insert(ErrorToast,
                        ToastWidgetPrivate::format(QColor(254, 219, 217), QColor(241, 3, 1),
                                                   QStringLiteral(":/icones/error.png"),
                                                   QStringLiteral(" background: #FEDBD9; border-radius:5px; border-color: #F10301")));

    d->m_timer.setSingleShot(true);
    connect(&d->m_timer, &QTimer::timeout, this, &ToastWidget::showNextOrHide);
    connect(ui->pushButtonClose, &QPushButton::clicked, this, &ToastWidget::showNextOrHide);

    auto* appender = new ToastWidgetAppender;
    d->m_appender = log4cplus::SharedAppenderPtr(appender);
    connect(appender, &ToastWidgetAppender::toastInfoReceived, this, &ToastWidget::showToastInfo);
    connect(appender, &ToastWidgetAppender::toastWarnReceived, this, &ToastWidget::showToastWarn);
    connect(appender, &ToastWidgetAppender::toastErrorReceived, this, &ToastWidget::showToastError);
}

ToastWidget::~ToastWidget()
{
    // Detached here, so no logging thread reaches an appender whose banner is gone; once
    // removed, no thread is inside its append() any more and it is deleted with our
    // reference.
    log4cplus::Logger::getRoot().removeAppender(d->m_appender);
    d->m_appender = log4cplus::SharedAppenderPtr();
    delete ui;
}

void ToastWidget::showNotification(const QString& message, ToastWidget::ToastType type, int duration)
{
    // A warning is not hidden by a lesser message: that one waits for its turn.
    if (d->m_showing && type < d->m_shownType) {
        d->m_waiting.enqueue({message, type, duration});
        return;
    }
    display(message, type, duration);
}

void ToastWidget::setStandingWarning(const QString& message)
{
    d->m_standing = message;
    // Shown at once when nothing else shows; otherwise once the toasts shown and waiting ended.
    if (!d->m_showing || d->m_showingStanding)
        showNextOrHide();
}

void ToastWidget::showNextOrHide()
{
    if (!d->m_waiting.isEmpty()) {
        const ToastWidgetPrivate::Toast next = d->m_waiting.dequeue();
        display(next.message, next.type, next.duration);
        return;
    }
    if (!d->m_standing.isEmpty()) {
        display(d->m_standing, ErrorToast, 0, true);
        return;
    }
    d->m_showing = false;
    d->m_showingStanding = false;
    emit hideRequested();
}

void ToastWidget::display(const QString& message, ToastWidget::ToastType type, int duration, bool standing)
{
    d->m_showing = true;
    d->m_showingStanding = standing;
    d->m_shownType = type;
    // Shortened when the window is narrower than the message: whole in the tool tip.
    ui->labelMessage->setText(message);
    ui->labelMessage->setToolTip(message);
    const ToastWidgetPrivate::sToastFormat format = d->m_formats.value(type);
    if (auto* toolBar = qobject_cast<QToolBar*>(parentWidget())) {
        if (d->m_formats.contains(type))
            toolBar->setStyleSheet(format.toolBarStyleSheet);
    }
    QPalette colours = palette();
    colours.setColor(QPalette::Window, format.backgroundColor);
    setPalette(colours);
    ui->labelIcon->setPixmap(format.pixmap);
    emit showRequested();
    if (d->m_showingStanding)
        d->m_timer.stop();
    else
        d->m_timer.start(duration);
}

void ToastWidget::showToastInfo(QString message)
{
    showNotification(message, InformationToast, DefaultDuration);
}

void ToastWidget::showToastWarn(QString message)
{
    showNotification(message, WarningToast, DefaultDuration);
}

void ToastWidget::showToastError(QString message)
{
    showNotification(message, ErrorToast, DefaultDuration);
}
