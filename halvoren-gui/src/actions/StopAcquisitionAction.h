#ifndef STOPACQUISITIONACTION_H
#define STOPACQUISITIONACTION_H

#include <QAction>
#include <QScopedPointer>

class StopAcquisitionActionPrivate;

// Stops the running acquisition (F5, shared with the start, which is disabled meanwhile).
class StopAcquisitionAction : public QAction
{
    Q_OBJECT
public:
    explicit StopAcquisitionAction(QObject* parent);
    ~StopAcquisitionAction() override;

private Q_SLOTS:
    void onActionTriggered();
    void updateState();

private:
    QScopedPointer<StopAcquisitionActionPrivate> d;
};

#endif // STOPACQUISITIONACTION_H
