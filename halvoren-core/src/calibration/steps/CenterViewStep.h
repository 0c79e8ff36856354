#ifndef HALVOREN_CENTERVIEWSTEP_H
#define HALVOREN_CENTERVIEWSTEP_H

#include "HalvorenCoreExport.h"
#include "calibration/steps/CalibrationStep.h"

#include <QDateTime>
#include <QScopedPointer>

class CenterViewStepPrivate;

// Centres the time-series view on the calibration's interval, through the handler the
// program registered.
class HALVOREN_CORE_EXPORT CenterViewStep : public CalibrationStep
{
    Q_OBJECT
public:
    explicit CenterViewStep(QObject* parent = nullptr);
    ~CenterViewStep() override;

    void execute() override;

public Q_SLOTS:
    void setStartTime(QDateTime start);
    void setEndTime(QDateTime end);

Q_SIGNALS:
    void doCenterView(QDateTime tstart, QDateTime tend);

private:
    QScopedPointer<CenterViewStepPrivate> d;
};

#endif // HALVOREN_CENTERVIEWSTEP_H
