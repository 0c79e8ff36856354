/*
 * Represents one language as a checkable menu entry. The code travels with the action as a dynamic
 * property, and a click passes it to the application's language manager, or does nothing when
 * either is absent.
 */
#include "I18NAction.h"

#include "application/HalvorenApplication.h"
#include "i18n/I18NManager.h"

namespace {
const char* const CodeProperty = "I18NCode";
}

I18NAction::I18NAction(QObject* parent)
    : QAction(parent)
{
    setCheckable(true);
    connect(this, &QAction::triggered, this, &I18NAction::onActionTriggered);
}

void I18NAction::setLanguage(const QString& name, const QString& code)
{
    // With an empty name and the code "fr", both the label and getName() give "fr".
    setText(name.isEmpty() ? code : name);
    setProperty(CodeProperty, code);
}

QString I18NAction::getName() const
{
    return text();
}

QString I18NAction::getCode() const
{
    return property(CodeProperty).toString();
}

void I18NAction::onActionTriggered()
{
    HalvorenApplication* application = HalvorenApplication::instance();
    if (I18NManager* languages = application ? application->getI18Manager() : nullptr)
        languages->changeCurrentLanguage(getCode());
}
