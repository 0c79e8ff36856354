#ifndef REMOVESAVEACTION_H
#define REMOVESAVEACTION_H

#include <QAction>
#include <QScopedPointer>

class QTreeWidget;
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
    QScopedPointer<RemoveSaveActionPrivate> d;
};

#endif // REMOVESAVEACTION_H
