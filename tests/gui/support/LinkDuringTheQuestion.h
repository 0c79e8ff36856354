#ifndef LINKDURINGTHEQUESTION_H
#define LINKDURINGTHEQUESTION_H

#include <QString>
#include <QTemporaryDir>

class ScriptedPrompter;

// A file chosen to be written over, replaced by a link to another account's file while the
// "existe déjà" question is open: the Yes given then is about a file no longer there, so the
// operator is asked again, and his No leaves both files as they were.
class LinkDuringTheQuestion
{
public:
    explicit LinkDuringTheQuestion(const QString& name);

    QString target() const;
    // The chooser's answer, Yes while the link takes the file's place, then No.
    void script(ScriptedPrompter& prompter) const;
    // Empty when the operator was asked twice about the name and nothing went through the
    // link; else what went wrong.
    QString failure(const ScriptedPrompter& prompter) const;

private:
    QTemporaryDir m_folder;
    QString m_target;
    QString m_other;
};

#endif // LINKDURINGTHEQUESTION_H
