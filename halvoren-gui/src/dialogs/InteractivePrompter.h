#ifndef INTERACTIVEPROMPTER_H
#define INTERACTIVEPROMPTER_H

#include "IPrompter.h"

// The operator's prompter: real modal dialogs, message boxes, file choosers and the desktop.
class InteractivePrompter : public IPrompter
{
public:
    // Qt's file choosers then keep no state file of their own (FileChooserState).
    InteractivePrompter();

    int execDialog(QDialog* dialog) override;

    QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons) override;
    QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) override;
    QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons) override;
    QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;

    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         QString* selectedFilter) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter, QString* selectedFilter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         QString* selectedFilter) override;
    QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) override;

    QString text(QWidget* parent, const QString& title, const QString& label, const QString& initialText,
                 bool* ok) override;

    bool openUrl(const QUrl& url) override;
    QAction* execMenu(QMenu* menu, const QPoint& globalPosition) override;
};

#endif // INTERACTIVEPROMPTER_H
