/*
 * Turns a drag of tree items into mime data that names the dragged node through the data manager.
 */
#include "selection/HalvorenTreeWidget.h"

#include "selection/SelectionNodeMimeData.h"

#include "DataSourceController.h"
#include "tree/SelectionTreeWidgetItem.h"

HalvorenTreeWidget::HalvorenTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
{
}

QStringList HalvorenTreeWidget::mimeTypes() const
{
    return {QLatin1String(SelectionNodeMimeData::MimeType)};
}

QMimeData* HalvorenTreeWidget::mimeData(const QList<QTreeWidgetItem*> items) const
{
    QList<const SelectionTreeWidgetItem*> nodes;
    for (const QTreeWidgetItem* item : items) {
        if (const auto* node = dynamic_cast<const SelectionTreeWidgetItem*>(item))
            nodes << node;
    }
    // Items of other kinds were left out above, so one node selected together with them still
    // drags.
    if (nodes.size() != 1)
        return nullptr;
    return SelectionNodeMimeData::create(nodes.first(), DataSourceController::instance()->getDataManager());
}
