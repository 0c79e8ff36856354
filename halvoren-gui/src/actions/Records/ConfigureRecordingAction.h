#ifndef CONFIGURERECORDINGACTION_H
#define CONFIGURERECORDINGACTION_H

#include <QAction>
#include <QScopedPointer>

class ConfigureRecordingActionPrivate;
class RecordingController;

// Configures the next recording (format, folder, health states); unavailable while one runs,
// so nothing changes under a running recording.
class ConfigureRecordingAction : public QAction
{
    Q_OBJECT
public:
    explicit ConfigureRecordingAction(QObject* parent);
    ~ConfigureRecordingAction() override;

    void setRecordingController(RecordingController* controller);

private Q_SLOTS:
    void onActionTriggered();
    void onRecordingStateChanged();

private:
    QScopedPointer<ConfigureRecordingActionPrivate> d;
};

#endif // CONFIGURERECORDINGACTION_H
