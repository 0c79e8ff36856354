#ifndef HALVOREN_INPLACEWRITER_H
#define HALVOREN_INPLACEWRITER_H

#include <QScopedPointer>
#include <QString>

class GatheredContent;
class QIODevice;
class WriteTarget;

// The second way of writing, the one WriteTarget chose for a file that must keep its node
// (WriteTarget::Way::InPlace) or for a device or FIFO (WriteTarget::Way::IntoNode): the
// content is gathered (GatheredContent) and written into the target itself at commit, so that its node,
// its other names and all its attributes stay. A regular file is overwritten only under its
// lock and once the disk is known to hold the whole content; a node takes the content as it
// comes.
class InPlaceWriter
{
public:
    explicit InPlaceWriter(WriteTarget& target);
    ~InPlaceWriter();

    // Finds where the content is gathered; 0, or the system's error.
    int open();
    QIODevice* device() const;
    // The system's error of the first write refused; 0 while none was.
    int writeError() const;
    // The file holding what device() took, open for reading; -1 before open().
    int contentDescriptor() const;
    // Writes what device() took; empty, or the cause.
    QString commit();
    // Writes the content of the file open on `source` instead; empty, or the cause.
    QString commitFrom(int source);

private:
    QString writeFile(int source, qint64 size);
    QString writeNode(int source, qint64 size);

    WriteTarget& m_target;
    QScopedPointer<GatheredContent> m_gathered;
};

#endif // HALVOREN_INPLACEWRITER_H
