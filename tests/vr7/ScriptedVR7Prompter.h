#ifndef HALVOREN_SCRIPTEDVR7PROMPTER_H
#define HALVOREN_SCRIPTEDVR7PROMPTER_H

#include "Utils/IVR7Prompter.h"
#include "Utils/VR7Prompter.h"

#include <QList>
#include <QStringList>

#include <functional>

// Answers the plug-in pages' questions for the operator while installed, at once, within the
// question's call: confirmations from a list (No once it runs out), file choosers from a list
// (cancel once it runs out). Every question is recorded; a hook may act while a box is
// "open", as the operator would. Confirmations may instead stay open, their answer given later
// by the test (holdConfirmations), as a box shown by open() stays while the window goes on.
class ScriptedVR7Prompter : public IVR7Prompter
{
public:
    struct Question
    {
        QString kind; // "confirm", "information", "warning", "open", "save"
        QString title;
        QString text;
    };

    ScriptedVR7Prompter() { VR7Prompter::setInstance(this); }
    ~ScriptedVR7Prompter() override { VR7Prompter::setInstance(nullptr); }

    void confirm(QWidget*, const QString& title, const QString& text, std::function<void(bool)> answered) override
    {
        record(QStringLiteral("confirm"), title, text);
        if (holdConfirmations) {
            heldAnswer = std::move(answered);
            return;
        }
        answered(!confirmations.isEmpty() && confirmations.takeFirst());
    }

    void inform(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
                std::function<void()> closed) override
    {
        record(icon == QMessageBox::Warning ? QStringLiteral("warning") : QStringLiteral("information"), title, text);
        if (closed)
            closed();
    }

    void openFileName(QWidget*, const QString& caption, const QString&, const QString&, Chosen chosen) override
    {
        record(QStringLiteral("open"), caption, QString());
        chosen(fileNames.isEmpty() ? QString() : fileNames.takeFirst());
    }

    void saveFileName(QWidget*, const QString& caption, const QString&, const QString&, Chosen chosen) override
    {
        record(QStringLiteral("save"), caption, QString());
        chosen(fileNames.isEmpty() ? QString() : fileNames.takeFirst());
    }

    QStringList texts(const QString& kind) const
    {
        QStringList result;
        for (const Question& question : asked) {
            if (question.kind == kind)
                result << question.text;
        }
        return result;
    }

    QList<bool> confirmations;
    QStringList fileNames;
    QList<Question> asked;
    // Runs while the box is shown, before it returns.
    std::function<void(const Question&)> whileShown;
    // Confirmations are left open: the last one's answer waits in heldAnswer.
    bool holdConfirmations = false;
    std::function<void(bool)> heldAnswer;

private:
    void record(const QString& kind, const QString& title, const QString& text)
    {
        asked.append({kind, title, text});
        if (whileShown)
            whileShown(asked.last());
    }
};

#endif // HALVOREN_SCRIPTEDVR7PROMPTER_H
