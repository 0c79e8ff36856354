#ifndef VR7MEMORYWIDGET_H
#define VR7MEMORYWIDGET_H

#include "IDataSource.h"

#include <QScopedPointer>
#include <QWidget>

class VR7DataSource;
class VR7MemoryWidgetPrivate;

namespace Ui {
class VR7MemoryWidget;
}

// The memory page: downloads the device memory's records of the ticked channels over a
// window of whole hours into a miniSEED file, and erases the recorded data or the whole
// memory (firmware included) once confirmed.
class VR7MemoryWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VR7MemoryWidget(QWidget* parent = nullptr);
    ~VR7MemoryWidget() override;

    void setDataSource(VR7DataSource* dataSource);
    VR7DataSource* getDataSource() const;

private Q_SLOTS:
    void onDataSourceEvent(DataSourceEventType dataSourceEventType, QVariantMap dataSourceEventArgs);
    void updatePanelState();
    void updateAvailableNodes();
    void on_toolButtonOutput_clicked();
    void on_lineEditOutput_textChanged(QString text);
    void on_downloadPushButton_clicked();
    void on_eraseDataPushButton_clicked();
    void on_eraseAllPushButton_clicked();
    // The source judged the window of a download asked for, and holds it for the question
    // about its file.
    void onDownloadHeld(quint64 requestId);

protected:
    // The device's clock, told or forgotten while the page was hidden, is read again.
    void showEvent(QShowEvent* event) override;

private:
    // A download under way is named by the program's quit (WorkNamedAtQuit) until it ends.
    void followDownload();
    // Why the output path cannot take the download, as the operator reads it; empty when it can.
    QString outputRefusal() const;

    QScopedPointer<Ui::VR7MemoryWidget> ui;
    QScopedPointer<VR7MemoryWidgetPrivate> d;
};

#endif // VR7MEMORYWIDGET_H
