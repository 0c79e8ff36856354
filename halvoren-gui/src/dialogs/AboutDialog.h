#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include <QDialog>
#include <QScopedPointer>

class Ui_AboutDialog;

// The About box: who made the program, and what this build is (program version, the driver
// plug-ins found with their versions, the Qt version in use).
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

private:
    // Writes the build information into the form's browser, once, at construction.
    void prepareBuildInfo();

    QScopedPointer<Ui_AboutDialog> m_ui;
};

#endif // ABOUTDIALOG_H
