#include "InteractivePrompter.h"

#include "utils/qt/FileChooserState.h"

#include <QDesktopServices>
#include <QMenu>
#include <QDialog>
#include <QInputDialog>
#include <QUrl>

InteractivePrompter::InteractivePrompter()
{
    FileChooserState::keepNone();
}

int InteractivePrompter::execDialog(QDialog* dialog)
{
    return dialog->exec();
}

QMessageBox::StandardButton InteractivePrompter::information(QWidget* parent, const QString& title,
                                                             const QString& text,
                                                             QMessageBox::StandardButtons buttons)
{
    return QMessageBox::information(parent, title, text, buttons);
}

QMessageBox::StandardButton InteractivePrompter::warning(QWidget* parent, const QString& title, const QString& text,
                                                         QMessageBox::StandardButtons buttons)
{
    return QMessageBox::warning(parent, title, text, buttons);
}

QMessageBox::StandardButton InteractivePrompter::critical(QWidget* parent, const QString& title, const QString& text,
                                                          QMessageBox::StandardButtons buttons)
{
    return QMessageBox::critical(parent, title, text, buttons);
}

QMessageBox::StandardButton InteractivePrompter::question(QWidget* parent, const QString& title, const QString& text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::question(parent, title, text, buttons, defaultButton);
}

QString InteractivePrompter::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                          const QString& filter, QString* selectedFilter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter, selectedFilter);
}

QStringList InteractivePrompter::openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                               const QString& filter, QString* selectedFilter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter, selectedFilter);
}

QString InteractivePrompter::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                          const QString& filter, QString* selectedFilter)
{
    // The caller asks about a file already there itself, when it is about to write (ReplaceQuestion).
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, selectedFilter,
                                        QFileDialog::DontConfirmOverwrite);
}

QString InteractivePrompter::existingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QString InteractivePrompter::text(QWidget* parent, const QString& title, const QString& label,
                                  const QString& initialText, bool* ok)
{
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, initialText, ok);
}

bool InteractivePrompter::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QAction* InteractivePrompter::execMenu(QMenu* menu, const QPoint& globalPosition)
{
    return menu->exec(globalPosition);
}
