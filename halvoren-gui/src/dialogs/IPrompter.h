#ifndef IPROMPTER_H
#define IPROMPTER_H

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QUrl;
class QWidget;

// Every modal question, file chooser, message box and desktop "open" of the program goes
// through the current prompter (see Prompter), so tests script the answers and nothing blocks.
class IPrompter
{
public:
    virtual ~IPrompter() = default;

    // Runs a modal dialog and returns its result code (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog* dialog) = 0;

    virtual QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok) = 0;
    virtual QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok) = 0;
    virtual QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok) = 0;
    virtual QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons =
                                                     QMessageBox::Yes | QMessageBox::No,
                                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;

    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, QString* selectedFilter = nullptr) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter, QString* selectedFilter = nullptr) = 0;
    // Asks nothing about a file already there: the caller does (ReplaceQuestion).
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, QString* selectedFilter = nullptr) = 0;
    virtual QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) = 0;

    // Asks for one line of text; ok tells whether the operator confirmed.
    virtual QString text(QWidget* parent, const QString& title, const QString& label, const QString& initialText,
                         bool* ok) = 0;

    // Hands a file or address to the desktop (PDF reader, word processor, browser).
    virtual bool openUrl(const QUrl& url) = 0;

    // Runs a pop-up menu at a screen position; returns the chosen action (already
    // triggered), or nullptr.
    virtual QAction* execMenu(QMenu* menu, const QPoint& globalPosition) = 0;
};

#endif // IPROMPTER_H
