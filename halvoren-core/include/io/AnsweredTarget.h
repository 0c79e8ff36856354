#ifndef HALVOREN_ANSWEREDTARGET_H
#define HALVOREN_ANSWEREDTARGET_H

#include "HalvorenCoreExport.h"

#include <QCoreApplication>
#include <QString>

// What a name stood for when the operator answered a question about it (replace the file?),
// or when a writer looked at it: a file or nothing, a folder, a symbolic link (and what it led
// to), a FIFO, a device or a socket. A write goes on only while the name stands for the same
// kind of thing: an answer given about a file does not let the write go into a FIFO, a device
// or a link's target that took its place meanwhile. Another file in place of the file, or
// none, is the same kind: writers of the same file replace each other's.
class HALVOREN_CORE_EXPORT AnsweredTarget
{
    Q_DECLARE_TR_FUNCTIONS(AnsweredTarget)

public:
    // Nothing asked: every kind is written as the writer decides.
    AnsweredTarget() = default;

    // What `fileName` stands for now.
    static AnsweredTarget of(const QString& fileName);

    bool isAnswered() const { return m_name != Kind::Unasked; }
    // Empty while `fileName` stands for the same kind of thing, else why the answer no longer
    // holds, in the program's language.
    QString changeAt(const QString& fileName) const;
    // What the name stood for, in the program's language ("un dossier", "un lien symbolique"…).
    QString kindName() const { return nameOf(m_name); }

private:
    enum class Kind
    {
        Unasked,
        FileOrNothing,
        Folder,
        Link,
        Fifo,
        Device,
        Socket
    };

    static Kind kindOf(unsigned mode);
    static QString nameOf(Kind kind);

    Kind m_name = Kind::Unasked;
    // For a link, what it leads to (unfollowed here: where a writer would go is its rule's).
    Kind m_end = Kind::Unasked;
};

#endif // HALVOREN_ANSWEREDTARGET_H
