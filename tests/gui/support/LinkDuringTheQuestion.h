#ifndef LINKDURINGTHEQUESTION_H
#define LINKDURINGTHEQUESTION_H

#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>

class ScriptedPrompter;

// A file chosen to be written over, replaced by a link to another file of the account while
// the "existe déjà" question is open: the Yes given then is about a file no longer there, so
// the operator is asked again, told that the name is now a link and where it leads. His No
// leaves both files as they were; his Yes, given knowing it, writes the file the link leads to.
class LinkDuringTheQuestion
{
public:
    explicit LinkDuringTheQuestion(const QString& name);

    QString target() const;
    // The file the link leads to.
    QString other() const;
    // The chooser's answer, Yes while the link takes the file's place, then `second`.
    void script(ScriptedPrompter& prompter, QMessageBox::StandardButton second = QMessageBox::No);
    // Empty when the operator was asked twice about the name, the second time told of the link,
    // and only a second Yes went through it; else what went wrong.
    QString failure(const ScriptedPrompter& prompter) const;

private:
    QTemporaryDir m_folder;
    QString m_target;
    QString m_other;
    QMessageBox::StandardButton m_second = QMessageBox::No;
};

#endif // LINKDURINGTHEQUESTION_H
