#ifndef VR7INTERACTIVEPROMPTER_H
#define VR7INTERACTIVEPROMPTER_H

#include "Utils/IVR7Prompter.h"

// Asks the operator with the toolkit's own modal boxes and file dialogs.
class VR7InteractivePrompter : public IVR7Prompter
{
public:
    // Qt's file dialogs then keep no state file of their own (FileChooserState).
    VR7InteractivePrompter();

    bool confirm(QWidget* parent, const QString& title, const QString& text) override;
    void inform(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
};

#endif // VR7INTERACTIVEPROMPTER_H
