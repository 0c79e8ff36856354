#include "Utils/VR7InteractivePrompter.h"

#include "utils/qt/FileChooserState.h"

#include <QFileDialog>

VR7InteractivePrompter::VR7InteractivePrompter()
{
    FileChooserState::keepNone();
}

bool VR7InteractivePrompter::confirm(QWidget* parent, const QString& title, const QString& text)
{
    // Every question of the plug-in asks before a harm (erase, reboot, replace a file): a key
    // pressed to get past the box answers No.
    return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void VR7InteractivePrompter::inform(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

QString VR7InteractivePrompter::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                             const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString VR7InteractivePrompter::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                             const QString& filter)
{
    // The caller asks about a file already there itself, when it is about to write (ReplaceQuestion).
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}
