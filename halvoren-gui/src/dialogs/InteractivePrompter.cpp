/*
 * Carries out each prompter call with the program's shared question boxes, or with the desktop and
 * Qt's own menu. The three chooser calls go through one file box and differ in accept mode, file
 * mode and the callback they pass on. Answers come back through those callbacks, so a caller
 * continues there and not after the call.
 */
#include "InteractivePrompter.h"

#include "utils/qt/FileChooserState.h"
#include "utils/qt/QuestionBoxes.h"

#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

InteractivePrompter::InteractivePrompter()
{
    FileChooserState::keepNone();
}

void InteractivePrompter::open(QDialog* dialog, std::function<void(int)> answered)
{
    QuestionBoxes::dialog(dialog, std::move(answered));
}

void InteractivePrompter::message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                  Answer answered)
{
    QuestionBoxes::message(parent, icon, title, text, buttons, defaultButton, std::move(answered));
}

void InteractivePrompter::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter, Chosen chosen)
{
    // The box reports a path and a filter; the lambda drops the filter, which this caller does not
    // take. It holds `chosen` by copy because the parameter ends with this call.
    QuestionBoxes::file(parent, caption, folder, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile,
                        [chosen](const QString& path, const QString&) { chosen(path); });
}

void InteractivePrompter::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter, ChosenWithFilter chosen)
{
    QuestionBoxes::file(parent, caption, folder, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile,
                        std::move(chosen));
}

void InteractivePrompter::existingFolder(QWidget* parent, const QString& caption, const QString& folder,
                                         Chosen chosen)
{
    QuestionBoxes::file(parent, caption, folder, QString(), QFileDialog::AcceptOpen, QFileDialog::Directory,
                        [chosen](const QString& path, const QString&) { chosen(path); });
}

bool InteractivePrompter::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

// The menu is deleted with deleteLater because aboutToHide comes while it is still closing, when a
// chosen action may yet have to trigger.
void InteractivePrompter::popUp(QMenu* menu, const QPoint& globalPosition)
{
    // A pop-up menu grabs the pointer and the keys while open: nothing else to hold.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(globalPosition);
}
