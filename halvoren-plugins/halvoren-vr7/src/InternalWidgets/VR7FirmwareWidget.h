#ifndef VR7FIRMWAREWIDGET_H
#define VR7FIRMWAREWIDGET_H

#include <QScopedPointer>
#include <QWidget>

class VR7DataSource;
class VR7FirmwareWidgetPrivate;

namespace Ui {
class VR7FirmwareWidget;
}

// The firmware page: the version the device reports, the choice of an image file and its
// installation, whose steps and progress the page follows through the update's callback object.
class VR7FirmwareWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VR7FirmwareWidget(QWidget* parent = nullptr);
    ~VR7FirmwareWidget() override;

    void setDataSource(VR7DataSource* dataSource);
    VR7DataSource* getDataSource() const;

Q_SIGNALS:
    void doUpload(QString firmwareFilePath, QObject* callbackObject);

protected:
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void updatePanelState();
    void onFirmwareChanged();
    void on_firmwarePathLineEdit_textChanged(QString text);
    void on_firmwarePathToolButton_clicked();
    void on_uploadFirmwarePushButton_clicked();
    // The update's news, passed on by the page's callback object.
    void onUploadStarted();
    void onUploadProgressionChanged(QString message, float progress);
    void onUploadFinished();
    void onUploadError();

private:
    // The operator agreed to send the file.
    void startUpload(const QString& path);
    bool isValidFirmware() const;
    // In red; with the bar full and red when the update had sent something (`sent`).
    void showFailure(const QString& text, bool sent);
    void fitStepText();
    // No step text and no bar: the page as before any update.
    void clearResult();
    void releaseUploadRelay();

    QScopedPointer<Ui::VR7FirmwareWidget> ui;
    QScopedPointer<VR7FirmwareWidgetPrivate> d;
};

#endif // VR7FIRMWAREWIDGET_H
