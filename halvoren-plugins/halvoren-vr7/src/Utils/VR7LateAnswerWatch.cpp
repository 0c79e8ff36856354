#include "Utils/VR7LateAnswerWatch.h"

#include "records/VR7InternalConfiguration.h"
#include "Utils/SilentLogger.h"

using namespace Halvoren::Core::Log;

VR7LateAnswerWatch::VR7LateAnswerWatch(QSharedPointer<VR7InternalConfiguration> deviceConfiguration, QObject* parent)
    : QObject(parent),
      m_logger(SilentLogger::instance()),
      m_deviceConfiguration(deviceConfiguration)
{
    connect(m_deviceConfiguration.data(), &VR7InternalConfiguration::configChanged, this,
            &VR7LateAnswerWatch::onConfigurationChanged);
}

void VR7LateAnswerWatch::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

void VR7LateAnswerWatch::watch(const Test& taken, const QString& told, const std::function<void()>& then)
{
    forget();
    if (taken(*m_deviceConfiguration))
        return;
    m_taken = taken;
    m_told = told;
    m_then = then;
}

void VR7LateAnswerWatch::forget()
{
    m_taken = nullptr;
    m_told.clear();
    m_then = nullptr;
}

void VR7LateAnswerWatch::onConfigurationChanged()
{
    if (!m_taken || !m_taken(*m_deviceConfiguration))
        return;
    const QString told = m_told;
    const std::function<void()> then = m_then;
    forget();
    HALVOREN_LOG(m_logger, LogLevels::WarnToast, told);
    if (then)
        then();
}
