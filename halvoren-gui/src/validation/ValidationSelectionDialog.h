#ifndef VALIDATIONSELECTIONDIALOG_H
#define VALIDATIONSELECTIONDIALOG_H

#include <QDialog>
#include <QList>
#include <QScopedPointer>

class SelectionTreeWidgetItem;
class ValidationSelectionDialogPrivate;
class ValidationTreeWidgetItem;

namespace Ui {
class ValidationSelectionDialog;
}

// Lets the operator check saved validations (years, months, days, stations, channels) in a
// copy of the saved-validation branches of the node tree, for instance to export a report.
class ValidationSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ValidationSelectionDialog(QWidget* parent = nullptr);
    ~ValidationSelectionDialog() override;

    // The roots to offer; only read, never changed nor freed.
    void setTopLevelItems(QList<SelectionTreeWidgetItem*> items);
    // Builds the tree from the roots; called once, before exec().
    void initialize();
    // The checked leaves, depth first; they live as long as the dialog.
    QList<ValidationTreeWidgetItem*> getCheckedValidation() const;

public slots:
    virtual void updateSaveButton();

private:
    QScopedPointer<Ui::ValidationSelectionDialog> ui;
    QScopedPointer<ValidationSelectionDialogPrivate> d;
};

#endif // VALIDATIONSELECTIONDIALOG_H
