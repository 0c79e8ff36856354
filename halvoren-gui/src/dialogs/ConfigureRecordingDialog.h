#ifndef CONFIGURERECORDINGDIALOG_H
#define CONFIGURERECORDINGDIALOG_H

#include "io/FormatType.h"

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class ConfigureRecordingDialog;
}
class ConfigureRecordingDialogPrivate;

// Edits the recording preferences: output format, receiving folder and whether health
// states are recorded. OK is refused while the folder does not exist, so a recording
// never starts towards a folder it cannot write.
class ConfigureRecordingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConfigureRecordingDialog(QWidget* parent = nullptr);
    ~ConfigureRecordingDialog() override;

    void setFormat(const FormatType& format);
    FormatType getFormat() const;
    void setFolder(const QString& folder);
    QString getFolder() const;
    void enableHealthStateRecording(const bool& enable);
    bool isEnableHealthStateRecording() const;

public Q_SLOTS:
    void onBrowseRecordingFolder();

private:
    void onRecordingFolderChosen(const QString& chosen);

    void checkFolder();

    Ui::ConfigureRecordingDialog* ui;
    QScopedPointer<ConfigureRecordingDialogPrivate> d;
};

#endif // CONFIGURERECORDINGDIALOG_H
