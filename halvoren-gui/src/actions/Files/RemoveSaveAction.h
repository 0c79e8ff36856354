#ifndef REMOVESAVEACTION_H
#define REMOVESAVEACTION_H

#include <QAction>
#include <QScopedPointer>
#include <QSet>

class QTreeWidget;
class QTreeWidgetItem;
class RemoveSaveActionPrivate;
class SaveDataController;

// Deletes from disk the saved validations selected in the saved-validation tree, once the
// operator has confirmed how many will go.
class RemoveSaveAction : public QAction
{
    Q_OBJECT
public:
    explicit RemoveSaveAction(QObject* parent);
    ~RemoveSaveAction() override;

    void setSaveDataController(SaveDataController* controller);
    void setTreeWidget(QTreeWidget* widget);

private Q_SLOTS:
    void onActionTriggered();

private:
    // The operator said Yes about `asked`.
    void removeAsked(const QSet<QTreeWidgetItem*>& asked);

    QScopedPointer<RemoveSaveActionPrivate> d;
};

#endif // REMOVESAVEACTION_H
