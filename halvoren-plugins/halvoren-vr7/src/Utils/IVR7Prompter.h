#ifndef IVR7PROMPTER_H
#define IVR7PROMPTER_H

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The questions of the plug-in's pages: confirmations, information and warning boxes, file
// choosers. The pages ask the current prompter (VR7Prompter), so tests answer for the
// operator. Nothing waits for an answer: each comes to the asker's slot, so the window's
// thread goes on and the window's close comes to it while a question shows. The plug-in cannot
// use the program's own prompt layer: it does not link the program (only the core, whose
// ReplaceQuestion it asks through confirm()).
class IVR7Prompter
{
public:
    // An empty path when the operator cancelled.
    using Chosen = std::function<void(const QString& path)>;

    virtual ~IVR7Prompter() = default;

    // A warning box with Yes and No, No by default; `answered` gets true on Yes.
    virtual void confirm(QWidget* parent, const QString& title, const QString& text,
                         std::function<void(bool yes)> answered) = 0;
    // A box with the single button OK; `closed` (may be empty) runs once the operator closed it.
    virtual void inform(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                        std::function<void()> closed) = 0;
    virtual void openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                              Chosen chosen) = 0;
    // Asks nothing about a file already there: the caller does (ReplaceQuestion).
    virtual void saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                              Chosen chosen) = 0;
};

#endif // IVR7PROMPTER_H
