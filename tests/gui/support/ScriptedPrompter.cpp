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

void ScriptedPrompter::answerText(const QString& text, bool ok)
{
    m_textAnswers.enqueue(qMakePair(text, ok));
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

int ScriptedPrompter::execDialog(QDialog* dialog)
{
    m_prompts.append({Kind::Dialog, dialog->windowTitle(), dialog->objectName()});
    if (m_dialogAnswers.isEmpty())
        return QDialog::Rejected;
    return m_dialogAnswers.dequeue()(dialog);
}

QMessageBox::StandardButton ScriptedPrompter::message(Kind kind, const QString& title, const QString& text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton)
{
    m_prompts.append({kind, title, text, QString(), defaultButton});
    if (!m_messageAnswers.isEmpty()) {
        const MessageAnswer answer = m_messageAnswers.dequeue();
        if (answer.meanwhile)
            answer.meanwhile();
        return answer.button;
    }
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    for (QMessageBox::StandardButton preferred : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
        if (buttons.testFlag(preferred))
            return preferred;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButton ScriptedPrompter::information(QWidget*, const QString& title, const QString& text,
                                                          QMessageBox::StandardButtons buttons)
{
    return message(Kind::Information, title, text, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton ScriptedPrompter::warning(QWidget*, const QString& title, const QString& text,
                                                      QMessageBox::StandardButtons buttons)
{
    return message(Kind::Warning, title, text, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton ScriptedPrompter::critical(QWidget*, const QString& title, const QString& text,
                                                       QMessageBox::StandardButtons buttons)
{
    return message(Kind::Critical, title, text, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton ScriptedPrompter::question(QWidget*, const QString& title, const QString& text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
    return message(Kind::Question, title, text, buttons, defaultButton);
}

QStringList ScriptedPrompter::files(Kind kind, const QString& caption, const QString& folder, const QString& filter)
{
    m_prompts.append({kind, caption, folder, filter});
    return m_fileAnswers.isEmpty() ? QStringList() : m_fileAnswers.dequeue();
}

QString ScriptedPrompter::openFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter,
                                      QString*)
{
    return files(Kind::OpenFile, caption, folder, filter).value(0);
}

QStringList ScriptedPrompter::openFileNames(QWidget*, const QString& caption, const QString&, const QString&,
                                            QString*)
{
    return files(Kind::OpenFiles, caption);
}

QString ScriptedPrompter::saveFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter,
                                      QString* selectedFilter)
{
    if (selectedFilter && !m_saveFilter.isEmpty())
        *selectedFilter = m_saveFilter;
    return files(Kind::SaveFile, caption, folder, filter).value(0);
}

QString ScriptedPrompter::existingFolder(QWidget*, const QString& caption, const QString&)
{
    return files(Kind::Folder, caption).value(0);
}

QString ScriptedPrompter::text(QWidget*, const QString& title, const QString& label, const QString&, bool* ok)
{
    m_prompts.append({Kind::Text, title, label});
    const QPair<QString, bool> answer = m_textAnswers.isEmpty() ? qMakePair(QString(), false)
                                                                : m_textAnswers.dequeue();
    if (ok)
        *ok = answer.second;
    return answer.first;
}

bool ScriptedPrompter::openUrl(const QUrl& url)
{
    m_openedUrls.append(url);
    return m_openUrlResult;
}

QAction* ScriptedPrompter::execMenu(QMenu* menu, const QPoint& globalPosition)
{
    Q_UNUSED(globalPosition)
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    m_prompts.append({Kind::Menu, menu->title(), texts.join(QLatin1Char('|'))});
    if (m_menuAnswers.isEmpty())
        return nullptr;
    const QString wanted = m_menuAnswers.dequeue();
    for (QAction* action : menu->actions()) {
        if (action->text() == wanted) {
            action->trigger();
            return action;
        }
    }
    return nullptr;
}
