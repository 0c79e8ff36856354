#ifndef IVR7PROMPTER_H
#define IVR7PROMPTER_H

#include <QMessageBox>
#include <QString>

class QWidget;

// The modal questions of the plug-in's pages: confirmations, information and warning
// boxes, file choosers. The pages ask the current prompter (VR7Prompter), so tests answer
// for the operator and nothing blocks. The plug-in cannot use the program's own prompt
// layer: it does not link the program (only the core, whose ReplaceQuestion it asks through
// confirm()).
class IVR7Prompter
{
public:
    virtual ~IVR7Prompter() = default;

    // A warning box with Yes and No, No by default; true on Yes.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& text) = 0;
    // A box with the single button OK.
    virtual void inform(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) = 0;
    // Empty when the operator cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // Asks nothing about a file already there: the caller does (ReplaceQuestion).
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
};

#endif // IVR7PROMPTER_H
