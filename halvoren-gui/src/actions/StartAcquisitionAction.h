#ifndef STARTACQUISITIONACTION_H
#define STARTACQUISITIONACTION_H

#include "HalvorenPluginTypes.h"

#include <QAction>
#include <QDateTime>
#include <QScopedPointer>
#include <QTime>

class StartAcquisitionActionPrivate;

// Starts an acquisition of the connected source (F5), in real time or over the window the
// selection dock set: a start date-time and a duration.
class StartAcquisitionAction : public QAction
{
    Q_OBJECT
public:
    explicit StartAcquisitionAction(QObject* parent);
    ~StartAcquisitionAction() override;

    void setAcquisitionMode(AcquisitionMode mode);
    void setStartTime(const QDateTime& startTime);
    // A duration entered as a time of day below 24 hours.
    void setDurationTime(const QTime& durationTime);
    // The fields the deferred window is typed in: a text they refuse starts nothing.
    void setWindowFields(QWidget* fields);

private Q_SLOTS:
    void onActionTriggered();
    void updateState();

private:
    QScopedPointer<StartAcquisitionActionPrivate> d;
};

#endif // STARTACQUISITIONACTION_H
