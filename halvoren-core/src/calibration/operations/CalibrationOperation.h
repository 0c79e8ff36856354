#ifndef HALVOREN_CALIBRATIONOPERATION_H
#define HALVOREN_CALIBRATIONOPERATION_H

#include "HalvorenCoreExport.h"
#include "ICalibrationConfiguration.h"

#include <QObject>
#include <QScopedPointer>

class CalibrationOperationPrivate;
class CalibrationStep;
class CalibrationStepFactory;
class IDataSourceController;

// A calibration run: a queue of steps executed one after the other in the run's thread.
// It reaches the data-source controller only by queued calls and by the states that the
// controller's events carry across; it is made and given its controller and steps in the
// controller's thread, before it moves to the run's.
// The run fails when the data source loses its connection, and ends with exactly one of
// finished(), error() or canceled(); what happens to the source after that end is no concern
// of it. An end the operator asked for (a stop, a disconnection, another source) cancels it.
// A failure is told once, at ERROR, by whoever knows its cause: a step's by the step, a lost
// link under a running run by the manager's banner; error() itself tells nothing more.
class HALVOREN_CORE_EXPORT CalibrationOperation : public QObject
{
    Q_OBJECT
public:
    explicit CalibrationOperation(QObject* parent = nullptr);
    ~CalibrationOperation() override;

    virtual void createSteps(CalibrationStepFactory* factory) = 0;
    virtual CalibrationOperationIdentifier getType() const = 0;
    virtual CalibrationConfiguration getConfiguration() const;
    virtual void setConfiguration(CalibrationConfiguration configuration);
    virtual bool checkSelectedChannels() const;
    virtual void executeNextStep();
    // Why the parameters cannot run, told to the operator before anything reaches the
    // device; empty when they can.
    virtual QString configurationRefusal() const;

    // Queues the step and takes it as a child; null and repeated steps are refused.
    void addStep(CalibrationStep* step);
    void setDataSourceController(IDataSourceController* controller);
    IDataSourceController* getDataSourceController() const;
    // Safe from any thread.
    bool isRunning() const;

public Q_SLOTS:
    // Both run in the operation's thread: the manager queues them there, so that a cancel
    // is seen before the next step starts.
    virtual void startExecution();
    virtual void cancelExcecution();

protected Q_SLOTS:
    virtual void onStepFinished();
    virtual void onErrorDetected();
    virtual void onDataSourceChanged();
    virtual void onDataSourceConnectionStateChanged();

Q_SIGNALS:
    void started();
    // The source started the calibration itself.
    void calibrationStarted();
    void error();
    void canceled();
    // Refused before anything was sent, the operator told why: neither run nor failed.
    void refused();
    void finished();

protected:
    // The real-time kinds: prepare, calibrate, centre the view.
    void createRealTimeSteps(CalibrationStepFactory* factory);

private:
    // Tells the cause at ERROR, then ends as failed.
    void fail(const QString& message);
    // Ends as failed; the cause was told, or is told by the one who acts on error().
    void endAsFailed();
    void endAsCanceled();
    void endAsRefused();

    QScopedPointer<CalibrationOperationPrivate> d;
};

#endif // HALVOREN_CALIBRATIONOPERATION_H
