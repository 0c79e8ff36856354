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

void LinkDuringTheQuestion::script(ScriptedPrompter& prompter) const
{
    prompter.answerFile(m_target);
    const QString target = m_target;
    const QString other = m_other;
    prompter.answerMessageAfter(
        [target, other] {
            QFile::remove(target);
            QFile::link(other, target);
        },
        QMessageBox::Yes);
    prompter.answerMessage(QMessageBox::No);
}

QString LinkDuringTheQuestion::failure(const ScriptedPrompter& prompter) const
{
    const QList<ScriptedPrompter::Prompt> questions = prompter.prompts(ScriptedPrompter::Kind::Question);
    if (questions.size() != 2)
        return QStringLiteral("%1 questions asked, not 2").arg(questions.size());
    for (const ScriptedPrompter::Prompt& question : questions) {
        if (!question.text.contains(QStringLiteral("existe déjà")) || !question.text.contains(m_target))
            return QStringLiteral("asked: %1").arg(question.text);
    }
    if (FailingDisk::read(m_other) != otherContent)
        return QStringLiteral("the other file was written through the link");
    if (!QFileInfo(m_target).isSymLink())
        return QStringLiteral("the link was replaced");
    return QString();
}
