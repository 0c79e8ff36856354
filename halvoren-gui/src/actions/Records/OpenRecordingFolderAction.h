/*
 * Declares an action that borrows a recording controller and asks it for the folder when
 * triggered.
 */
#ifndef OPENRECORDINGFOLDERACTION_H
#define OPENRECORDINGFOLDERACTION_H

#include <QAction>
#include <QScopedPointer>

class OpenRecordingFolderActionPrivate;
class RecordingController;

// Shows the recording folder in the desktop's file browser.
class OpenRecordingFolderAction : public QAction
{
    Q_OBJECT
public:
    explicit OpenRecordingFolderAction(QObject* parent);
    // Defined in the .cpp, where the private class is complete, as QScopedPointer needs to delete
    // it.
    ~OpenRecordingFolderAction() override;

    void setRecordingController(RecordingController* controller);

private Q_SLOTS:
    void onActionTriggered();

private:
    QScopedPointer<OpenRecordingFolderActionPrivate> d;
};

#endif // OPENRECORDINGFOLDERACTION_H
