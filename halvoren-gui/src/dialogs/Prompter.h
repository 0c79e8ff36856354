#ifndef PROMPTER_H
#define PROMPTER_H

class IPrompter;

// Access to the program's current prompter: the interactive one unless a test installed
// its own. Used from the GUI thread only.
class Prompter
{
public:
    static IPrompter& instance();

    // Installs a prompter the caller keeps alive; nullptr restores the interactive one.
    static void setInstance(IPrompter* prompter);

private:
    Prompter() = delete;
};

#endif // PROMPTER_H
