#ifndef PROMPTER_H
#define PROMPTER_H

#include "io/ReplaceQuestion.h"

class IPrompter;
class QString;
class QWidget;

// Access to the program's current prompter: the interactive one unless a test installed
// its own. Used from the GUI thread only.
class Prompter
{
public:
    static IPrompter& instance();

    // Installs a prompter the caller keeps alive; nullptr restores the interactive one.
    static void setInstance(IPrompter* prompter);

    // The "existe déjà" question's box, Yes and No (the default), through the current prompter.
    static ReplaceQuestion::Ask replaceQuestion(QWidget* parent, const QString& title);

private:
    Prompter() = delete;
};

#endif // PROMPTER_H
