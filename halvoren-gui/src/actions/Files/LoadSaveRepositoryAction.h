/*
 * Declares a command that, on each click, asks its save controller to load the save nodes again;
 * without a controller set beforehand, the click just logs an error.
 */
#ifndef LOADSAVEREPOSITORYACTION_H
#define LOADSAVEREPOSITORYACTION_H

#include <QAction>
#include <QScopedPointer>

class LoadSaveRepositoryActionPrivate;
class SaveDataController;

// Rescans the folder of saved validations.
class LoadSaveRepositoryAction : public QAction
{
    Q_OBJECT
public:
    explicit LoadSaveRepositoryAction(QObject* parent);
    ~LoadSaveRepositoryAction() override;

    void setSaveDataController(SaveDataController* controller);

private Q_SLOTS:
    void onActionTriggered();

private:
    QScopedPointer<LoadSaveRepositoryActionPrivate> d;
};

#endif // LOADSAVEREPOSITORYACTION_H
