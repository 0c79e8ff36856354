#ifndef CONNECTIONWIDGET_H
#define CONNECTIONWIDGET_H

#include <QPoint>
#include <QScopedPointer>
#include <QWidget>

namespace Ui {
class ConnectionWidget;
}
class ConnectionWidgetPrivate;

// The connection dock's content: the live log of the whole system (device frames
// included) with its kind filters, counters and exports, and a command line that sends
// raw commands, typed or read from a file, to the active data source.
class ConnectionWidget : public QWidget
{
    Q_OBJECT
public:
    // Setting (under this widget's name) capping the size of a command file, in bytes.
    static const char* const CommandFileMaxSizeKey;
    static const qint64 DefaultCommandFileMaxSize = 1024 * 1024;

    explicit ConnectionWidget(QWidget* parent = nullptr);
    ~ConnectionWidget() override;

    bool eventFilter(QObject* obj, QEvent* evt) override;

public Q_SLOTS:
    void onNewManualCommandReceived();
    void updateLogCounts();
    void on_toolButtonFrameLogs_clicked(bool toggled);
    void on_toolButtonInformationLogs_clicked(bool toggled);
    void on_toolButtonErrorLogs_clicked(bool toggled);
    void on_toolButtonClearLogs_clicked();
    void on_saveLogButton_clicked();
    void exportSelectedRow();
    void onCustomContextMenuRequested(QPoint p);
    void onExecFileButtonPushed();
    void updateCmdLayoutState();

private:
    // Why a typed command goes nowhere while the source is not ready for it.
    static QString notSentReason();
    // Reads the chosen command file and asks before it goes to the device.
    void sendCommandFile(const QString& title, const QString& fileName);
    Ui::ConnectionWidget* ui;
    QScopedPointer<ConnectionWidgetPrivate> d;
};

#endif // CONNECTIONWIDGET_H
