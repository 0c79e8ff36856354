#ifndef VR7BOOTMONITORNOTICE_H
#define VR7BOOTMONITORNOTICE_H

#include <QLabel>
#include <QPointer>

class VR7DataSource;

// Above the maintenance pages, says why they stay empty while the link leads to a board in
// its boot monitor: no firmware answers there, only the firmware page can act.
class VR7BootMonitorNotice : public QLabel
{
    Q_OBJECT
public:
    explicit VR7BootMonitorNotice(QWidget* parent = nullptr);

    void setDataSource(VR7DataSource* dataSource);

private Q_SLOTS:
    void updateNotice();

private:
    QPointer<VR7DataSource> m_dataSource;
};

#endif // VR7BOOTMONITORNOTICE_H
