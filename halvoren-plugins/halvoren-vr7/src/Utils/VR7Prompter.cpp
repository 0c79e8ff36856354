/*
 * Hands out the prompter set by setInstance(), or else an interactive one built on the first
 * instance() call.
 */
#include "Utils/VR7Prompter.h"

#include "Utils/VR7InteractivePrompter.h"

namespace {

IVR7Prompter* installedPrompter = nullptr;

} // namespace

IVR7Prompter& VR7Prompter::instance()
{
    static VR7InteractivePrompter interactive;
    return installedPrompter ? *installedPrompter : interactive;
}

void VR7Prompter::setInstance(IVR7Prompter* prompter)
{
    installedPrompter = prompter;
}
