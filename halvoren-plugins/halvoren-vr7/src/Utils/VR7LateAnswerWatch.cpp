/*
 * Keeps one pending test with its message, and runs the test at each configuration or schedule
 * answer. The first answer that satisfies it logs the message and ends the watch; a new watch,
 * request or connection change drops it untold.
 */
#include "Utils/VR7LateAnswerWatch.h"

#include "frames/VR7FrameManager.h"
#include "Utils/SilentLogger.h"
#include "VR7LinkStates.h"

using namespace Halvoren::Core::Log;

VR7LateAnswerWatch::VR7LateAnswerWatch(const VR7FrameManager* frameManager, const VR7LinkStates* states,
                                       QObject* parent)
    : QObject(parent),
      m_logger(SilentLogger::instance())
{
    connect(frameManager, &VR7FrameManager::frameReceived, this, &VR7LateAnswerWatch::onFrameReceived);
    connect(states, &VR7LinkStates::connectionStateChanged, this, &VR7LateAnswerWatch::onConnectionChanged);
}

void VR7LateAnswerWatch::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

void VR7LateAnswerWatch::watch(const Test& taken, const QString& told)
{
    // Dropped before the test, so an earlier watch ends even when the new change is already taken.
    forget();
    if (taken())
        return;
    m_taken = taken;
    m_told = told;
}

void VR7LateAnswerWatch::onNewRequest()
{
    forget();
}

void VR7LateAnswerWatch::onConnectionChanged()
{
    forget();
}

void VR7LateAnswerWatch::forget()
{
    m_taken = nullptr;
    m_told.clear();
}

void VR7LateAnswerWatch::onFrameReceived(const VR7Frame& frame)
{
    // The records were filled from the answer before it was announced.
    if (frame.type != CONF_FRAME && frame.type != PERCAL_FRAME)
        return;
    // A test that does not hold yet stays in place for the next answer.
    if (!m_taken || !m_taken())
        return;
    // Copied because forget() clears the member before it is logged.
    const QString told = m_told;
    forget();
    HALVOREN_LOG(m_logger, LogLevels::WarnToast, told);
}
