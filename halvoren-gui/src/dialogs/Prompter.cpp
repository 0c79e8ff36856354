#include "Prompter.h"

#include "IPrompter.h"
#include "InteractivePrompter.h"

#include <QPointer>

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

ReplaceQuestion::Ask Prompter::replaceQuestion(QWidget* parent, const QString& title)
{
    // The parent may go while an earlier box of the same question is open.
    const QPointer<QWidget> shownOver(parent);
    return [shownOver, title](const QString& text, const std::function<void(bool)>& answered) {
        instance().ask(shownOver.data(), title, text, QMessageBox::No, answered);
    };
}
