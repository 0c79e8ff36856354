#ifndef SELECTIONPLUGINDIALOG_H
#define SELECTIONPLUGINDIALOG_H

#include <QDialog>
#include <QModelIndex>
#include <QScopedPointer>

namespace Ui {
class SelectionPluginDialog;
}
class SelectionPluginDialogPrivate;

// Lists the driver plug-ins found at start-up (name and version), shows the description
// of the one clicked and returns the chosen plug-in's name.
class SelectionPluginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SelectionPluginDialog(QWidget* parent = nullptr);
    ~SelectionPluginDialog() override;

    bool fillListView();
    // Empty when no plug-in is current.
    QString getSelectedDataSourceName() const;

private Q_SLOTS:
    void onDataSourceListViewItemChanged(QModelIndex index);

private:
    Ui::SelectionPluginDialog* ui;
    QScopedPointer<SelectionPluginDialogPrivate> d;
};

#endif // SELECTIONPLUGINDIALOG_H
