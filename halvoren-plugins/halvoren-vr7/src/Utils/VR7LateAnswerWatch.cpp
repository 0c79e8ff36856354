#include "Utils/VR7LateAnswerWatch.h"

#include "records/VR7InternalConfiguration.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/SilentLogger.h"

using namespace Halvoren::Core::Log;

VR7LateAnswerWatch::VR7LateAnswerWatch(const QSharedPointer<VR7InternalConfiguration>& deviceConfiguration,
                                       VR7PeriodicCalibrationParameters* deviceSchedule, QObject* parent)
    : QObject(parent),
      m_logger(SilentLogger::instance())
{
    connect(deviceConfiguration.data(), &VR7InternalConfiguration::configChanged, this,
            &VR7LateAnswerWatch::onRecordChanged);
    connect(deviceSchedule, &VR7PeriodicCalibrationParameters::changed, this, &VR7LateAnswerWatch::onRecordChanged);
}

void VR7LateAnswerWatch::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

void VR7LateAnswerWatch::watch(const Test& taken, const QString& told)
{
    forget();
    if (taken())
        return;
    m_taken = taken;
    m_told = told;
}

void VR7LateAnswerWatch::forget()
{
    m_taken = nullptr;
    m_told.clear();
}

void VR7LateAnswerWatch::onRecordChanged()
{
    if (!m_taken || !m_taken())
        return;
    const QString told = m_told;
    forget();
    HALVOREN_LOG(m_logger, LogLevels::WarnToast, told);
}
