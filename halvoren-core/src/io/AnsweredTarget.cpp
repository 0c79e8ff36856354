/*
 * Remembers what kind of thing a path named at one moment and tells later whether that has
 * changed. of() takes the record; changeAt() takes a fresh one and returns an empty text when both
 * agree, or else a message naming the new kind and the old.
 */
#include "io/AnsweredTarget.h"

#include <QFile>

#include <sys/stat.h>

AnsweredTarget AnsweredTarget::of(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    AnsweredTarget answered;
    struct stat node{};
    // A free name and a regular file share one kind, so a file created meanwhile is no change.
    answered.m_name = ::lstat(path.constData(), &node) == 0 ? kindOf(node.st_mode) : Kind::FileOrNothing;
    // A link needs the kind of its far end too; a dangling one counts as FileOrNothing.
    if (answered.m_name == Kind::Link)
        answered.m_end = ::stat(path.constData(), &node) == 0 ? kindOf(node.st_mode) : Kind::FileOrNothing;
    return answered;
}

QString AnsweredTarget::changeAt(const QString& fileName) const
{
    if (!isAnswered())
        return QString();
    const AnsweredTarget now = of(fileName);
    if (now.m_name == m_name && now.m_end == m_end)
        return QString();
    // When the name is still a link but its end went from file to folder, the message names the
    // ends.
    const bool sameName = now.m_name == m_name;
    return tr("écriture annulée : le chemin désigne désormais %1 et non plus %2")
        .arg(nameOf(sameName ? now.m_end : now.m_name), nameOf(sameName ? m_end : m_name));
}

AnsweredTarget::Kind AnsweredTarget::kindOf(unsigned mode)
{
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISLNK(mode))
        return Kind::Link;
    if (S_ISFIFO(mode))
        return Kind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    return Kind::FileOrNothing;
}

QString AnsweredTarget::nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Folder:
        return tr("un dossier");
    case Kind::Link:
        return tr("un lien symbolique");
    case Kind::Fifo:
        return tr("un tube (FIFO)");
    case Kind::Device:
        return tr("un périphérique");
    case Kind::Socket:
        return tr("une socket");
    case Kind::FileOrNothing:
    case Kind::Unasked:
        break;
    }
    return tr("un fichier");
}
