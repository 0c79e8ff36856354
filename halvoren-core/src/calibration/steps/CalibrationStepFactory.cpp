/*
 * Creates view steps and connects each to the handler registered at that moment. A handler set
 * later does not reach steps already made, so registration must come before the run's steps are
 * created.
 */
#include "calibration/steps/CalibrationStepFactory.h"

#include "calibration/steps/CenterViewStep.h"
#include "calibration/steps/ShowDSPStep.h"

#include <QPointer>

namespace
{
struct Handler
{
    // Becomes null when the receiver is destroyed, so isSet() turns false and later steps are left
    // unconnected.
    QPointer<QObject> receiver;
    const char* slot = nullptr;

    bool isSet() const { return receiver && slot; }
};
}

class CalibrationStepFactoryPrivate
{
public:
    Handler showDSPHandler;
    Handler centerViewHandler;
};

CalibrationStepFactory::CalibrationStepFactory()
    : d(new CalibrationStepFactoryPrivate)
{
}

CalibrationStepFactory::~CalibrationStepFactory() = default;

CalibrationStep* CalibrationStepFactory::createShowDSPStep()
{
    auto* step = new ShowDSPStep;
    // The slot is known only as text, hence the string-based connect, which Qt checks at run time.
    if (d->showDSPHandler.isSet())
        QObject::connect(step, SIGNAL(triggered()), d->showDSPHandler.receiver, d->showDSPHandler.slot);
    return step;
}

CalibrationStep* CalibrationStepFactory::createCenterViewStep()
{
    auto* step = new CenterViewStep;
    // The registered slot may take both dates or fewer leading arguments; an incompatible
    // signature makes the connect fail with a warning.
    if (d->centerViewHandler.isSet())
        QObject::connect(step, SIGNAL(doCenterView(QDateTime, QDateTime)), d->centerViewHandler.receiver,
                         d->centerViewHandler.slot);
    return step;
}

void CalibrationStepFactory::setShowDSPHandler(QObject* receiver, const char* slot)
{
    d->showDSPHandler.receiver = receiver;
    d->showDSPHandler.slot = slot;
}

void CalibrationStepFactory::setCenterViewHandler(QObject* receiver, const char* slot)
{
    d->centerViewHandler.receiver = receiver;
    d->centerViewHandler.slot = slot;
}
