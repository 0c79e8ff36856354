#ifndef HALVOREN_CALIBRATIONSTEP_H
#define HALVOREN_CALIBRATIONSTEP_H

#include "HalvorenCoreExport.h"
#include <QObject>

// One step of a calibration run: execute() does its work, possibly waits for events, and
// then emits finished(), possibly from inside execute() itself.
class HALVOREN_CORE_EXPORT CalibrationStep : public QObject
{
    Q_OBJECT
public:
    explicit CalibrationStep(QObject* parent = nullptr) : QObject(parent) {}
    ~CalibrationStep() override = default;

    virtual void execute() = 0;

Q_SIGNALS:
    void finished();
    // Fails the whole run.
    void errorDetected();
    // The operator ended the run before the step's end: the run is cancelled, not failed.
    void canceled();
    // The source refused the run before anything was sent, and told the operator why.
    void refused();
};

#endif // HALVOREN_CALIBRATIONSTEP_H
