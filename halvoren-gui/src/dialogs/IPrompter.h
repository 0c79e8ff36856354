#ifndef IPROMPTER_H
#define IPROMPTER_H

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QMenu;
class QPoint;
class QUrl;
class QWidget;

// Every question, file chooser, message box, pop-up menu and desktop "open" of the program
// goes through the current prompter (see Prompter), so tests script the answers. Nothing
// waits for an answer: each comes to the asker's slot, so the window's thread goes on and the
// window's close comes to it while a question shows.
class IPrompter
{
public:
    using Answer = std::function<void(QMessageBox::StandardButton button)>;
    // An empty path when the operator cancelled.
    using Chosen = std::function<void(const QString& path)>;
    using ChosenWithFilter = std::function<void(const QString& path, const QString& selectedFilter)>;

    virtual ~IPrompter() = default;

    // Shows `dialog` and takes it: `answered` gets its result (QDialog::Accepted or Rejected)
    // and may read the dialog, deleted after it.
    virtual void open(QDialog* dialog, std::function<void(int result)> answered) = 0;

    // A box of `icon` with `buttons`; `answered` (may be empty) gets the button chosen.
    virtual void message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                         Answer answered) = 0;

    virtual void openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                              Chosen chosen) = 0;
    // Asks nothing about a file already there: the caller does (ReplaceQuestion).
    virtual void saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                              ChosenWithFilter chosen) = 0;
    virtual void existingFolder(QWidget* parent, const QString& caption, const QString& folder, Chosen chosen) = 0;

    // Hands a file or address to the desktop (PDF reader, word processor, browser).
    virtual bool openUrl(const QUrl& url) = 0;

    // Pops `menu` up at a screen position and takes it: its actions trigger as they do, the
    // menu deleted once closed.
    virtual void popUp(QMenu* menu, const QPoint& globalPosition) = 0;

    // A box with OK alone, whose answer nobody waits for.
    void tell(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
    {
        message(parent, icon, title, text, QMessageBox::Ok, QMessageBox::NoButton, nullptr);
    }
    // A question with Yes and No; `answered` gets true on Yes.
    void ask(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButton defaultButton,
             std::function<void(bool yes)> answered)
    {
        message(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, defaultButton,
                [answered](QMessageBox::StandardButton button) { answered(button == QMessageBox::Yes); });
    }
};

#endif // IPROMPTER_H
