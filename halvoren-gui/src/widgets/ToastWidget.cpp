#include "ToastWidget.h"
#include "ui_ToastWidget.h"

#include "log/ToastWidgetAppender.h"
#include "widgets/MenuInsideWindow.h"

#include <algorithm>

#include <QIcon>
#include <QMap>
#include <QMenu>
#include <QPixmap>
#include <QQueue>
#include <QScopedPointer>
#include <QDateTime>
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
        QDateTime arrived;
    };

    QMap<ToastWidget::ToastType, sToastFormat> m_formats;
    QTimer m_timer;
    // The toast on the screen, while it shows.
    bool m_showing = false;
    ToastWidget::ToastType m_shownType = ToastWidget::InformationToast;
    // Lesser toasts that came while a graver one showed, in their order: each gets its turn.
    QQueue<Toast> m_waiting;
    // The latest toasts shown, each once where it last came, the newest last: what a toast
    // said stays readable from the banner's row once it went.
    static const int RecentCount = 20;
    QList<Toast> m_recent;
    // The messages shown since the banner was last empty, the one shown last.
    QStringList m_run;
    // The standing warning, empty when none stands, since when, and whether it is the toast shown.
    QString m_standing;
    QDateTime m_standingSince;
    bool m_showingStanding = false;
    // Of no parent: under the banner, the messages' style sheets (the tool bar's, which
    // reach every widget under it) would colour the list too, its current row unreadable.
    QScopedPointer<QMenu> m_othersMenu;

    bool isStandingListed(const QList<Toast>& list) const
    {
        return std::any_of(list.cbegin(), list.cend(), [this](const Toast& toast) { return toast.message == m_standing; });
    }

    // What the banner holds besides the toast it shows, in their order of arrival.
    QList<Toast> others() const
    {
        QList<Toast> list = m_recent;
        if (m_showing && !m_run.isEmpty())
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [this](const Toast& toast) { return toast.message == m_run.last(); }),
                       list.end());
        list += m_waiting;
        if (!m_standing.isEmpty() && !m_showingStanding && !isStandingListed(list))
            list.append({m_standing, ToastWidget::ErrorToast, 0, m_standingSince});
        std::stable_sort(list.begin(), list.end(), [](const Toast& a, const Toast& b) { return a.arrived < b.arrived; });
        return list;
    }

    // How many messages came besides the shown one since the banner was last empty.
    int othersOfTheRun() const
    {
        if (!m_showing)
            return 0;
        const bool standingWaits = !m_standing.isEmpty() && !m_showingStanding && !m_run.contains(m_standing);
        return m_run.size() - 1 + m_waiting.size() + (standingWaits ? 1 : 0);
    }

    static void keepOnce(QList<Toast>& list, const Toast& toast)
    {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&toast](const Toast& listed) { return listed.message == toast.message; }),
                   list.end());
        list.append(toast);
    }

    // Held so the banner can detach it from the root logger when it goes.
    log4cplus::SharedAppenderPtr m_appender;
};

ToastWidget::ToastWidget(QWidget* parent)
    : QWidget(parent)
    , ui(nullptr)
    , d(new ToastWidgetPrivate)
{
    setObjectName(QStringLiteral("toast"));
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
    d->m_othersMenu.reset(new QMenu);
    d->m_othersMenu->setToolTipsVisible(true);
    ui->toolButtonOthers->setMenu(d->m_othersMenu.data());
    // Under the messages' style sheets the count would sit under the menu's arrow.
    ui->toolButtonOthers->setStyleSheet(QStringLiteral("padding-right: 12px;"));
    connect(d->m_othersMenu.data(), &QMenu::aboutToShow, this, &ToastWidget::listOthers);
    // Long messages, a window near the screen's right edge: the list stays inside the window.
    MenuInsideWindow::install(d->m_othersMenu.data(), ui->toolButtonOthers);

    // The row keeps the height of a message while empty: nothing below it moves when one
    // shows or goes.
    ui->toolButtonOthers->setText(QStringLiteral("+99"));
    setMinimumHeight(sizeHint().height());
    showNextOrHide();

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
        d->m_waiting.enqueue({message, type, duration, QDateTime::currentDateTime()});
        updateOthers();
        return;
    }
    display(message, type, duration);
}

void ToastWidget::setStandingWarning(const QString& message)
{
    if (message == d->m_standing)
        return;
    d->m_standing = message;
    d->m_standingSince = QDateTime::currentDateTime();
    // Shown at once when nothing else shows; otherwise once the toasts shown and waiting ended,
    // counted on the banner meanwhile.
    if (!d->m_showing || d->m_showingStanding)
        showNextOrHide();
    else
        updateOthers();
}

bool ToastWidget::isShowingMessage() const
{
    return d->m_showing;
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
    d->m_run.clear();
    ui->labelMessage->clear();
    ui->labelMessage->setToolTip(QString());
    ui->labelIcon->clear();
    // Hidden, the close button is out of the Tab chain; the empty text keeps the list of the
    // latest messages where it shows with a message.
    ui->labelIcon->hide();
    ui->pushButtonClose->hide();
    updateOthers();
    setAutoFillBackground(false);
    // The empty row keeps the shape the messages' style sheets give it, in the window's colour.
    if (auto* toolBar = qobject_cast<QToolBar*>(parentWidget()))
        toolBar->setStyleSheet(
            QStringLiteral(" background: palette(window); border-radius:5px; border-color: palette(window);"));
    emit hideRequested();
}

void ToastWidget::updateOthers()
{
    // While a message shows, the count of those that came with it says it was not alone.
    const int ofTheRun = d->othersOfTheRun();
    ui->toolButtonOthers->setText(ofTheRun > 0 ? QStringLiteral("+%1").arg(ofTheRun) : tr("Derniers messages"));
    ui->toolButtonOthers->setVisible(!d->others().isEmpty());
}

void ToastWidget::listOthers()
{
    QMenu* list = d->m_othersMenu.data();
    list->clear();
    const QList<ToastWidgetPrivate::Toast> others = d->others();
    QStringList lines;
    for (const ToastWidgetPrivate::Toast& toast : others)
        lines << toast.arrived.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + toast.message;
    const QFontMetrics metrics(list->font());
    const int bound = MenuInsideWindow::widthBound(ui->toolButtonOthers);
    // The lines are cut to the window's width, less what the menu draws around them (its
    // frame, the icon's column), measured on the lines themselves.
    int textWidth = bound;
    for (int attempt = 0; attempt < 2; ++attempt) {
        list->clear();
        for (int i = 0; i < others.size(); ++i) {
            QAction* entry = list->addAction(QIcon(d->m_formats.value(others.at(i).type).pixmap),
                                             metrics.elidedText(lines.at(i), Qt::ElideMiddle, textWidth));
            entry->setToolTip(MenuInsideWindow::wrappedToolTip(others.at(i).message, metrics, bound));
        }
        const int excess = list->sizeHint().width() - bound;
        if (excess <= 0)
            break;
        textWidth = qMax(metrics.averageCharWidth() * 8, textWidth - excess);
    }
}

void ToastWidget::display(const QString& message, ToastWidget::ToastType type, int duration, bool standing)
{
    d->m_showing = true;
    d->m_showingStanding = standing;
    d->m_shownType = type;
    const QDateTime arrived = standing ? d->m_standingSince : QDateTime::currentDateTime();
    ToastWidgetPrivate::keepOnce(d->m_recent, {message, type, duration, arrived});
    if (d->m_recent.size() > ToastWidgetPrivate::RecentCount)
        d->m_recent.removeFirst();
    d->m_run.removeAll(message);
    d->m_run.append(message);
    setAutoFillBackground(true);
    ui->labelIcon->show();
    ui->pushButtonClose->show();
    // Shortened when the window is narrower than the message: whole in the tool tip.
    ui->labelMessage->setText(message);
    ui->labelMessage->setToolTip(
        MenuInsideWindow::wrappedToolTip(message, ui->labelMessage->fontMetrics(), MenuInsideWindow::widthBound(this)));
    const ToastWidgetPrivate::sToastFormat format = d->m_formats.value(type);
    if (auto* toolBar = qobject_cast<QToolBar*>(parentWidget())) {
        if (d->m_formats.contains(type))
            toolBar->setStyleSheet(format.toolBarStyleSheet);
    }
    QPalette colours = palette();
    colours.setColor(QPalette::Window, format.backgroundColor);
    setPalette(colours);
    ui->labelIcon->setPixmap(format.pixmap);
    updateOthers();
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
