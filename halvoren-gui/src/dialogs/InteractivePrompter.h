#ifndef INTERACTIVEPROMPTER_H
#define INTERACTIVEPROMPTER_H

#include "IPrompter.h"

// The operator's prompter: the program's own boxes and choosers (QuestionBoxes), the desktop.
class InteractivePrompter : public IPrompter
{
public:
    // Qt's file choosers then keep no state file of their own (FileChooserState).
    InteractivePrompter();

    void open(QDialog* dialog, std::function<void(int result)> answered) override;
    void message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                 Answer answered) override;
    void openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                      Chosen chosen) override;
    void saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                      ChosenWithFilter chosen) override;
    void existingFolder(QWidget* parent, const QString& caption, const QString& folder, Chosen chosen) override;
    bool openUrl(const QUrl& url) override;
    void popUp(QMenu* menu, const QPoint& globalPosition) override;
};

#endif // INTERACTIVEPROMPTER_H
