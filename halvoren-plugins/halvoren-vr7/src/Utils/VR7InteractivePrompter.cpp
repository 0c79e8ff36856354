/*
 * Passes each question, notice and file choice to the shared boxes, and adapts their result to the
 * simpler callback the caller gave. The callbacks are captured by copy, so they stay valid after
 * the method that opened the box has returned.
 */
#include "Utils/VR7InteractivePrompter.h"

#include "utils/qt/FileChooserState.h"
#include "utils/qt/QuestionBoxes.h"

VR7InteractivePrompter::VR7InteractivePrompter()
{
    FileChooserState::keepNone();
}

// The callback must hold a function, as it is called unchecked. It gets true for Yes alone;
// whatever other button is reported counts as a refusal.
void VR7InteractivePrompter::confirm(QWidget* parent, const QString& title, const QString& text,
                                     std::function<void(bool)> answered)
{
    // Every question of the plug-in asks before a harm (erase, reboot, replace a file): a key
    // pressed to get past the box answers No.
    QuestionBoxes::message(parent, QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No,
                           [answered](QMessageBox::StandardButton button) { answered(button == QMessageBox::Yes); });
}

void VR7InteractivePrompter::inform(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, std::function<void()> closed)
{
    // The callback may be empty here, for a notice nobody waits on; calling an empty std::function
    // would throw.
    QuestionBoxes::message(parent, icon, title, text, QMessageBox::Ok, QMessageBox::NoButton,
                           [closed](QMessageBox::StandardButton) {
                               if (closed)
                                   closed();
                           });
}

void VR7InteractivePrompter::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                          const QString& filter, Chosen chosen)
{
    QuestionBoxes::file(parent, caption, folder, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile,
                        [chosen](const QString& path, const QString&) { chosen(path); });
}

// Unlike the choice of a file to open, AnyFile accepts a name that does not exist yet.
void VR7InteractivePrompter::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                          const QString& filter, Chosen chosen)
{
    QuestionBoxes::file(parent, caption, folder, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile,
                        [chosen](const QString& path, const QString&) { chosen(path); });
}
