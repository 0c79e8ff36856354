#ifndef HALVOREN_INPLACEWRITER_H
#define HALVOREN_INPLACEWRITER_H

#include <QBuffer>
#include <QByteArray>
#include <QString>

class WriteTarget;

// The second way of writing: the content is kept in memory and written into the target
// itself, so that its node, its other names and all its attributes stay. A regular file is
// overwritten only under its lock and once the disk is known to hold the whole content; a
// device or a FIFO takes the content as it comes.
class InPlaceWriter
{
public:
    explicit InPlaceWriter(const WriteTarget& target);

    QIODevice* device() { return &m_content; }
    // Writes what device() holds; empty, or the cause.
    QString commit();
    // Writes `content`; empty, or the cause.
    QString commit(const QByteArray& content);

private:
    QString writeFile(const QByteArray& content);
    QString writeNode(const QByteArray& content);

    const WriteTarget& m_target;
    QBuffer m_content;
};

#endif // HALVOREN_INPLACEWRITER_H
