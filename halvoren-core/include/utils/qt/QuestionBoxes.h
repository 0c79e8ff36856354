#ifndef HALVOREN_QUESTIONBOXES_H
#define HALVOREN_QUESTIONBOXES_H

#include "HalvorenCoreExport.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The operator's own boxes and choosers, for the program's prompter and the plug-ins' alike:
// shown through ShownQuestions, the answer given to a slot, the box deleted after it. A box
// goes with the window it was shown over, unanswered. Answered, it gives the keyboard's focus
// back to the control that had it (FocusReturn).
class HALVOREN_CORE_EXPORT QuestionBoxes
{
public:
    // `answered` (may be empty) gets the button chosen; Escape and the box's close answer its
    // escape button.
    static void message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                        std::function<void(QMessageBox::StandardButton)> answered);
    // `chosen` gets the path chosen (empty when cancelled) and the filter it was chosen with.
    // A save chooser asks nothing about a file already there: the caller does (ReplaceQuestion);
    // a name that does not end with one of the chosen filter's suffixes gets its first
    // (FilterSuffix).
    static void file(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                     QFileDialog::AcceptMode mode, QFileDialog::FileMode kind,
                     std::function<void(const QString& path, const QString& selectedFilter)> chosen);
    // Shows `dialog` and takes it: `answered` gets its result, the dialog deleted after it.
    static void dialog(QDialog* dialog, std::function<void(int result)> answered);

private:
    QuestionBoxes() = delete;
};

#endif // HALVOREN_QUESTIONBOXES_H
