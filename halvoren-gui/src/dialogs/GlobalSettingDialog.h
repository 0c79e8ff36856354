#ifndef GLOBALSETTINGDIALOG_H
#define GLOBALSETTINGDIALOG_H

#include <QDialog>
#include <QScopedPointer>

class GlobalSettingDialogPrivate;
struct StoredGlobalFolders;

// Lets the operator choose the three per-user folders (user settings, saved validations,
// models) and prepares them: creates them, copies the default configuration files and the
// default pattern tree. The paths are stored only once every folder is ready; otherwise the
// errors are shown and the dialog stays open. The stored folders are read, and the chosen ones
// prepared and stored, off the window's thread, the dialog saying so meanwhile.
class GlobalSettingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GlobalSettingDialog(QWidget* parent = nullptr);
    ~GlobalSettingDialog() override;

    // The folder of the program, whose neighbours "config" and "models" hold the defaults to
    // copy and from which relative paths are taken; the running program's folder unless set.
    void setProgramFolder(const QString& folder);

public slots:
    void accept() override;
    void reject() override;

private slots:
    void onImportUserPathClicked();
    void onImportSavePathClicked();
    void onImportModelsPathClicked();

private:
    void setFieldsEnabled(bool enabled);
    void showStored(const StoredGlobalFolders& stored);

    QScopedPointer<GlobalSettingDialogPrivate> d;
};

#endif // GLOBALSETTINGDIALOG_H
