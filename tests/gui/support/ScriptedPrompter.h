#ifndef SCRIPTEDPROMPTER_H
#define SCRIPTEDPROMPTER_H

#include "dialogs/IPrompter.h"

#include <QList>
#include <QQueue>
#include <QUrl>

#include <functional>

// A prompter whose answers a test scripts in advance, given at once, within the question's
// call. It installs itself for its lifetime. Each prompt takes the next answer of its kind;
// without one, dialogs are rejected, message boxes answer their default (or Cancel/No/Ok, in
// that order of preference), file choosers answer nothing. Every prompt is recorded.
class ScriptedPrompter : public IPrompter
{
public:
    enum class Kind { Dialog, Information, Warning, Critical, Question, OpenFile, SaveFile, Folder, Menu };

    struct Prompt
    {
        Kind kind;
        QString title;
        // A message's text, a file chooser's start folder.
        QString text;
        // A file chooser's filters.
        QString filter;
        // The button a question's Return takes; NoButton lets the box choose (Qt takes Yes).
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    // The handler acts on the shown dialog (fill fields, press buttons) and returns its result.
    void answerDialog(std::function<int(QDialog*)> handler);
    void answerMessage(QMessageBox::StandardButton button);
    // The next message box stays open while `meanwhile` runs (the events keep coming, as
    // under a box shown), then answers `button`.
    void answerMessageAfter(std::function<void()> meanwhile, QMessageBox::StandardButton button);
    void answerFiles(const QStringList& paths);
    void answerFile(const QString& path) { answerFiles(QStringList{path}); }
    // The filter the operator picks in the save dialogs that follow; the offered one when empty.
    void chooseSaveFilter(const QString& filter) { m_saveFilter = filter; }
    // The next menu triggers its action of that text (a menu prompt records its title and
    // its actions' texts joined by "|").
    void answerMenu(const QString& actionText);

    QList<Prompt> prompts() const { return m_prompts; }
    QList<Prompt> prompts(Kind kind) const;
    QList<QUrl> openedUrls() const { return m_openedUrls; }
    // Whether openUrl reports success.
    void setOpenUrlResult(bool result) { m_openUrlResult = result; }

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

private:
    QString file(Kind kind, const QString& caption, const QString& folder = QString(),
                 const QString& filter = QString());

    QList<Prompt> m_prompts;
    QQueue<std::function<int(QDialog*)>> m_dialogAnswers;
    struct MessageAnswer
    {
        QMessageBox::StandardButton button;
        std::function<void()> meanwhile;
    };
    QQueue<MessageAnswer> m_messageAnswers;
    QQueue<QStringList> m_fileAnswers;
    QQueue<QString> m_menuAnswers;
    QList<QUrl> m_openedUrls;
    bool m_openUrlResult = true;
    QString m_saveFilter;
};

#endif // SCRIPTEDPROMPTER_H
