#ifndef VR7INTERACTIVEPROMPTER_H
#define VR7INTERACTIVEPROMPTER_H

#include "Utils/IVR7Prompter.h"

// Asks the operator with the program's own boxes and choosers (QuestionBoxes).
class VR7InteractivePrompter : public IVR7Prompter
{
public:
    // Qt's file dialogs then keep no state file of their own (FileChooserState).
    VR7InteractivePrompter();

    void confirm(QWidget* parent, const QString& title, const QString& text,
                 std::function<void(bool yes)> answered) override;
    void inform(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                std::function<void()> closed) override;
    void openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                      Chosen chosen) override;
    void saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                      Chosen chosen) override;
};

#endif // VR7INTERACTIVEPROMPTER_H
