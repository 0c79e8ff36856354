/*
 * Copies branches of the node tree into the dialog's own tree and collects the leaves checked
 * there. setTopLevelItems() keeps the roots, initialize() copies them, and from then on the copies
 * alone are read. Each change of an item walks the copies again to decide whether the export
 * button is enabled, with the same walk that gives the caller its result.
 */
#include "ValidationSelectionDialog.h"
#include "ui_ValidationSelectionDialog.h"

#include "ValidationTreeWidgetItem.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QPushButton>

class ValidationSelectionDialogPrivate
{
public:
    ValidationTreeWidgetItem* createValidationTreeWidgetItemRecurse(SelectionTreeWidgetItem* item) const;
    QList<ValidationTreeWidgetItem*> getCheckedValidationRecurse(ValidationTreeWidgetItem* item) const;

    QList<SelectionTreeWidgetItem*> m_items;
    QList<ValidationTreeWidgetItem*> m_validationItems;
};

ValidationTreeWidgetItem*
ValidationSelectionDialogPrivate::createValidationTreeWidgetItemRecurse(SelectionTreeWidgetItem* item) const
{
    auto* copy = new ValidationTreeWidgetItem(QStringList(item->text(0)), QTreeWidgetItem::Type);
    copy->setToolTip(0, item->toolTip(0));
    copy->setSaveNode(item->getDataSourceNode());
    for (int row = 0; row < item->childCount(); ++row) {
        // A child of another item type is left out with all that lies below it.
        if (auto* child = dynamic_cast<SelectionTreeWidgetItem*>(item->child(row)))
            copy->addChild(createValidationTreeWidgetItemRecurse(child));
    }
    return copy;
}

// Tests the leaves below the item, never the item itself: a root without children gives nothing,
// even checked. A branch's own check state is not read either: with two leaves under it and one
// checked, the list gets that one leaf.
QList<ValidationTreeWidgetItem*>
ValidationSelectionDialogPrivate::getCheckedValidationRecurse(ValidationTreeWidgetItem* item) const
{
    QList<ValidationTreeWidgetItem*> checked;
    if (!item)
        return checked;
    for (int row = 0; row < item->childCount(); ++row) {
        auto* child = dynamic_cast<ValidationTreeWidgetItem*>(item->child(row));
        if (!child)
            continue;
        if (child->childCount() == 0) {
            // A partially checked leaf counts as checked.
            if (child->checkState(0) != Qt::Unchecked)
                checked << child;
        } else {
            checked << getCheckedValidationRecurse(child);
        }
    }
    return checked;
}

ValidationSelectionDialog::ValidationSelectionDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::ValidationSelectionDialog), d(new ValidationSelectionDialogPrivate)
{
    ui->setupUi(this);
    QPushButton* exportButton = ui->buttonBox->button(QDialogButtonBox::Ok);
    exportButton->setEnabled(false);
    exportButton->setText(tr("Exporter"));
    connect(ui->validationTreeWidget, &QTreeWidget::itemChanged, this, &ValidationSelectionDialog::updateSaveButton);
}

// Defined here, where both private types are complete: the scoped pointers need that to delete
// them.
ValidationSelectionDialog::~ValidationSelectionDialog() = default;

void ValidationSelectionDialog::setTopLevelItems(QList<SelectionTreeWidgetItem*> items)
{
    d->m_items = items;
}

void ValidationSelectionDialog::initialize()
{
    for (SelectionTreeWidgetItem* root : qAsConst(d->m_items)) {
        if (!root)
            continue;
        ValidationTreeWidgetItem* copy = d->createValidationTreeWidgetItemRecurse(root);
        ui->validationTreeWidget->addTopLevelItem(copy);
        // The tree widget owns the copy; this list only points to it. A second call would add
        // every root again.
        d->m_validationItems << copy;
    }
    ui->validationTreeWidget->expandAll();
}

QList<ValidationTreeWidgetItem*> ValidationSelectionDialog::getCheckedValidation() const
{
    QList<ValidationTreeWidgetItem*> checked;
    for (ValidationTreeWidgetItem* item : qAsConst(d->m_validationItems))
        checked << d->getCheckedValidationRecurse(item);
    return checked;
}

void ValidationSelectionDialog::updateSaveButton()
{
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!getCheckedValidation().isEmpty());
}
