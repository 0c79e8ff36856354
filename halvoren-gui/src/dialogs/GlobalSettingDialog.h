#ifndef GLOBALSETTINGDIALOG_H
#define GLOBALSETTINGDIALOG_H

#include <QDialog>
#include <QScopedPointer>

class GlobalSettingDialogPrivate;

// Lets the operator choose the three per-user folders (user settings, saved validations,
// models) and prepares them: creates them, copies the default configuration files and the
// default pattern tree. The paths are stored only once every folder is ready; otherwise the
// errors are shown and the dialog stays open.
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

private slots:
    void onImportUserPathClicked();
    void onImportSavePathClicked();
    void onImportModelsPathClicked();

private:
    QScopedPointer<GlobalSettingDialogPrivate> d;
};

#endif // GLOBALSETTINGDIALOG_H
