#ifndef HEALTHSTATEWIDGET_H
#define HEALTHSTATEWIDGET_H

#include "HalvorenPluginTypes.h"

#include <QScopedPointer>
#include <QWidget>

class HealthStateValidatorManager;
class HealthStateWidgetPrivate;
class QAction;
class QTreeWidgetItem;

namespace Ui {
class HealthStateWidget;
}

// The latest health states of every node listened to, one column per node and one row per
// value under its category. Values are coloured white or red by the validation rules; a
// refresh request greys them until each node's fresh packet arrives.
class HealthStateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HealthStateWidget(QWidget* parent = nullptr);
    ~HealthStateWidget() override;

    void setHealthStateValidatorManager(HealthStateValidatorManager* manager);
    // The command that asks the nodes for fresh states; the refresh button shows and triggers it.
    void setUpdateHealthStatesAction(QAction* action);
    // The column of a node, 0 when it has none.
    int getColumnId(NodeIdentifier id) const;

public slots:
    void onHealthStateRequested();
    void updateHealthStateTreeWidget(NodeIdentifier id);
    void onHealthStateNodesChanged();

private slots:
    void onTreeWidgetItemExpanded(QTreeWidgetItem* item);
    void onTreeWidgetItemCollapsed(QTreeWidgetItem* item);

private:
    // Widens the first column to the name of a row just added, when it needs more room.
    void customResizeTreeWidget(const QTreeWidgetItem* added);

    QScopedPointer<Ui::HealthStateWidget> ui;
    QScopedPointer<HealthStateWidgetPrivate> d;
    friend class HealthStateWidgetPrivate;
};

#endif // HEALTHSTATEWIDGET_H
