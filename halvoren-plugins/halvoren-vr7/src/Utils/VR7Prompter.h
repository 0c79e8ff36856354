#ifndef VR7PROMPTER_H
#define VR7PROMPTER_H

class IVR7Prompter;

// Access to the plug-in's current prompter: the interactive one unless a test installed
// its own. GUI thread only.
class VR7Prompter
{
public:
    static IVR7Prompter& instance();
    // Installs a prompter the caller keeps alive; nullptr restores the interactive one.
    static void setInstance(IVR7Prompter* prompter);

private:
    VR7Prompter() = delete;
};

#endif // VR7PROMPTER_H
