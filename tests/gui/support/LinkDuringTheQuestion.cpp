/*
 * Lays out two files in a temporary folder, has the prompter swap the chosen one for a link during
 * the first question, then judges the result from the questions asked and the files on disk.
 * script() comes before the program asks and failure() after it, since failure() compares the
 * outcome with the second answer script() stored.
 */
#include "LinkDuringTheQuestion.h"

#include "FailingDisk.h"
#include "ScriptedPrompter.h"

#include <QFile>
#include <QFileInfo>

namespace
{
const QByteArray formerContent("le fichier d'avant\n");
const QByteArray otherContent("le fichier d'un autre\n");
}

// Both paths are built from m_folder, which must therefore stay declared before them.
LinkDuringTheQuestion::LinkDuringTheQuestion(const QString& name)
    : m_target(m_folder.filePath(name))
    , m_other(m_folder.filePath(QStringLiteral("secret")))
{
    FailingDisk::write(m_target, formerContent);
    FailingDisk::write(m_other, otherContent);
    QFile::setPermissions(m_other, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString LinkDuringTheQuestion::target() const
{
    return m_target;
}

QString LinkDuringTheQuestion::other() const
{
    return m_other;
}

void LinkDuringTheQuestion::script(ScriptedPrompter& prompter, QMessageBox::StandardButton second)
{
    m_second = second;
    prompter.answerFile(m_target);
    const QString target = m_target;
    const QString other = m_other;
    prompter.answerMessageAfter(
        [target, other] {
            // QFile::link() does not overwrite an existing file, so the name is freed first.
            QFile::remove(target);
            QFile::link(other, target);
        },
        QMessageBox::Yes);
    prompter.answerMessage(second);
}

QString LinkDuringTheQuestion::failure(const ScriptedPrompter& prompter) const
{
    const QList<ScriptedPrompter::Prompt> questions = prompter.prompts(ScriptedPrompter::Kind::Question);
    if (questions.size() != 2)
        return QStringLiteral("%1 questions asked, not 2").arg(questions.size());
    if (!questions.first().text.contains(QStringLiteral("existe déjà")) || !questions.first().text.contains(m_target))
        return QStringLiteral("first asked: %1").arg(questions.first().text);
    const QString again = questions.last().text;
    if (!again.contains(m_target) || !again.contains(QStringLiteral("lien symbolique")) || !again.contains(m_other))
        return QStringLiteral("asked again: %1").arg(again);
    const bool otherWritten = FailingDisk::read(m_other) != otherContent;
    // Content and answer must agree: a changed file after No fails, and so does an unchanged one
    // after Yes.
    if (otherWritten != (m_second == QMessageBox::Yes))
        return otherWritten ? QStringLiteral("the other file was written through the link")
                            : QStringLiteral("the other file was not written after the second Yes");
    // Writing a new file in the link's place would leave the other file's content intact, so the
    // check above would not notice it after a No.
    if (!QFileInfo(m_target).isSymLink())
        return QStringLiteral("the link was replaced");
    return QString();
}
