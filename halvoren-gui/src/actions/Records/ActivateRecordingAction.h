#ifndef ACTIVATERECORDINGACTION_H
#define ACTIVATERECORDINGACTION_H

#include <QAction>
#include <QScopedPointer>

class ActivateRecordingActionPrivate;
class RecordingController;

// The recording switch. Checked while a recording runs; while that recording cannot write
// its files it shows itself "in error". It cannot be switched on while the source streams a
// transfer of its own (a memory download), as nothing of it would be recorded.
class ActivateRecordingAction : public QAction
{
    Q_OBJECT
public:
    explicit ActivateRecordingAction(QObject* parent);
    ~ActivateRecordingAction() override;

    void setRecordingController(RecordingController* controller);

private Q_SLOTS:
    void onActionTriggered();
    void onRecordStateChanged();
    void onRecordingErrorStateChanged();
    void onRecordingAvailabilityChanged();

private:
    QScopedPointer<ActivateRecordingActionPrivate> d;
};

#endif // ACTIVATERECORDINGACTION_H
