/*
 * Answers the program's dialogs, message boxes, file choosers and menus from queues that a test
 * fills beforehand. Each of these prompts is recorded first, then takes the head of its queue, and
 * a caller's callback has run by the time the call returns. Answers must therefore be queued
 * before the action that asks for them. The message box kinds share one queue, and so do the open,
 * save and folder choosers, so a test queues those answers in the order the prompts will come.
 */
#include "ScriptedPrompter.h"

#include "dialogs/Prompter.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QStringList>

ScriptedPrompter::ScriptedPrompter()
{
    Prompter::setInstance(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    Prompter::setInstance(nullptr);
}

void ScriptedPrompter::answerDialog(std::function<int(QDialog*)> handler)
{
    m_dialogAnswers.enqueue(std::move(handler));
}

void ScriptedPrompter::answerMessage(QMessageBox::StandardButton button)
{
    m_messageAnswers.enqueue({button, nullptr});
}

void ScriptedPrompter::answerMessageAfter(std::function<void()> meanwhile, QMessageBox::StandardButton button)
{
    m_messageAnswers.enqueue({button, std::move(meanwhile)});
}

void ScriptedPrompter::answerFiles(const QStringList& paths)
{
    m_fileAnswers.enqueue(paths);
}

void ScriptedPrompter::answerMenu(const QString& actionText)
{
    m_menuAnswers.enqueue(actionText);
}

QList<ScriptedPrompter::Prompt> ScriptedPrompter::prompts(Kind kind) const
{
    QList<Prompt> result;
    for (const Prompt& prompt : m_prompts) {
        if (prompt.kind == kind)
            result.append(prompt);
    }
    return result;
}

void ScriptedPrompter::open(QDialog* dialog, std::function<void(int)> answered)
{
    m_prompts.append({Kind::Dialog, dialog->windowTitle(), dialog->objectName()});
    // The answer leaves the queue before its handler runs, so a handler that makes a second dialog
    // open gives that one the next answer.
    const int result = m_dialogAnswers.isEmpty() ? int(QDialog::Rejected) : m_dialogAnswers.dequeue()(dialog);
    if (answered)
        answered(result);
    // Deleted last, so the handler and the callback can still read the dialog's fields; a pointer
    // to it kept beyond this call dangles.
    delete dialog;
}

void ScriptedPrompter::message(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
                               QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                               Answer answered)
{
    // An icon that is none of these three, NoIcon included, is recorded as Information.
    const Kind kind = icon == QMessageBox::Question   ? Kind::Question
                      : icon == QMessageBox::Warning  ? Kind::Warning
                      : icon == QMessageBox::Critical ? Kind::Critical
                                                      : Kind::Information;
    m_prompts.append({kind, title, text, QString(), defaultButton});
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    if (!m_messageAnswers.isEmpty()) {
        // Taken out before `meanwhile` runs: a message box raised by it gets the following answer,
        // not this one again.
        const MessageAnswer answer = m_messageAnswers.dequeue();
        if (answer.meanwhile)
            answer.meanwhile();
        button = answer.button;
    } else if (defaultButton != QMessageBox::NoButton) {
        button = defaultButton;
    } else {
        // With Yes and No offered and no default, this answers No. If none of the three is
        // offered, the answer stays NoButton.
        for (QMessageBox::StandardButton preferred : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
            if (buttons.testFlag(preferred)) {
                button = preferred;
                break;
            }
        }
    }
    if (answered)
        answered(button);
}

QString ScriptedPrompter::file(Kind kind, const QString& caption, const QString& folder, const QString& filter)
{
    m_prompts.append({kind, caption, folder, filter});
    // One queued list serves one prompt, and only its first path is used; an empty list gives an
    // empty path, as when nothing is queued.
    return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.dequeue().value(0);
}

void ScriptedPrompter::openFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter,
                                    Chosen chosen)
{
    chosen(file(Kind::OpenFile, caption, folder, filter));
}

void ScriptedPrompter::saveFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter,
                                    ChosenWithFilter chosen)
{
    const QString path = file(Kind::SaveFile, caption, folder, filter);
    // Without a chosen filter, "Text (*.txt);;All (*)" gives "Text (*.txt)".
    chosen(path, m_saveFilter.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : m_saveFilter);
}

void ScriptedPrompter::existingFolder(QWidget*, const QString& caption, const QString&, Chosen chosen)
{
    chosen(file(Kind::Folder, caption));
}

bool ScriptedPrompter::openUrl(const QUrl& url)
{
    m_openedUrls.append(url);
    return m_openUrlResult;
}

void ScriptedPrompter::popUp(QMenu* menu, const QPoint& globalPosition)
{
    Q_UNUSED(globalPosition)
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    m_prompts.append({Kind::Menu, menu->title(), texts.join(QLatin1Char('|'))});
    const QString wanted = m_menuAnswers.isEmpty() ? QString() : m_menuAnswers.dequeue();
    for (QAction* action : menu->actions()) {
        // The text must match exactly, mnemonic "&" included, and submenus are not searched. The
        // empty check keeps an unanswered menu from triggering an action without text, such as a
        // separator.
        if (!wanted.isEmpty() && action->text() == wanted) {
            action->trigger();
            break;
        }
    }
    delete menu;
}
