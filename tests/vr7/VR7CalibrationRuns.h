#ifndef HALVOREN_VR7CALIBRATIONRUNS_H
#define HALVOREN_VR7CALIBRATIONRUNS_H

#include "VR7SourceFixture.h"

#include <QScopedPointer>
#include <QTest>
#include <QVariantMap>

// What the calibration test programs share: a VR7 data source on the simulated VR7, made
// afresh for each test, the runs' real-time acquisition and the wait for their events.
class VR7CalibrationRuns
{
protected:
    static ParamAcquisitionData realTime()
    {
        ParamAcquisitionData parameters;
        parameters.mode = REAL_TIME_ACQ_MODE;
        return parameters;
    }

    QVariantMap waitForCalibrationEvent(int index, int timeoutMs = 5000)
    {
        if (!QTest::qWaitFor([&] { return m_fixture->calibrationEvents().size() > index; }, timeoutMs))
            return QVariantMap();
        return m_fixture->calibrationEvents().at(index);
    }

    QScopedPointer<VR7SourceFixture> m_fixture;
};

#endif // HALVOREN_VR7CALIBRATIONRUNS_H
