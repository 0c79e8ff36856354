#include "Prompter.h"

#include "InteractivePrompter.h"

namespace {
IPrompter* installedPrompter = nullptr;
}

IPrompter& Prompter::instance()
{
    static InteractivePrompter interactive;
    return installedPrompter ? *installedPrompter : interactive;
}

void Prompter::setInstance(IPrompter* prompter)
{
    installedPrompter = prompter;
}
