#ifndef VR7REBOOTWIDGET_H
#define VR7REBOOTWIDGET_H

#include <QScopedPointer>
#include <QWidget>

class VR7DataSource;
class VR7RebootWidgetPrivate;

namespace Ui {
class VR7RebootWidget;
}

// The reboot page: when the device last started and how long ago, counting every second,
// and the confirmed restarts of the device and of its PPS and K4R boards.
class VR7RebootWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VR7RebootWidget(QWidget* parent = nullptr);
    ~VR7RebootWidget() override;

    void setDataSource(VR7DataSource* dataSource);
    VR7DataSource* getDataSource() const;

private Q_SLOTS:
    void updatePanelState();
    void onUptimeChanged();
    void updateUptime();
    void on_rebootVR7PushButton_clicked();
    void on_rebootPPSCardPushButton_clicked();
    void on_rebootK4RCardPushButton_clicked();

private:
    // Asks the operator, then invokes the data source's slot in its thread.
    void confirmAndInvoke(const QString& text, const char* slot);

    QScopedPointer<Ui::VR7RebootWidget> ui;
    QScopedPointer<VR7RebootWidgetPrivate> d;
};

#endif // VR7REBOOTWIDGET_H
