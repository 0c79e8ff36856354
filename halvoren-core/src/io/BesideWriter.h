#ifndef HALVOREN_BESIDEWRITER_H
#define HALVOREN_BESIDEWRITER_H

#include <QByteArray>
#include <QCoreApplication>
#include <QScopedPointer>
#include <QString>

class DescriptorDevice;
class QIODevice;
class WriteTarget;

// The first way of writing: a hidden file beside the target, given the target's attributes,
// renamed over it once whole. The former file stands until the rename, byte for byte.
class BesideWriter
{
    Q_DECLARE_TR_FUNCTIONS(ReplacingFileWriter)

public:
    explicit BesideWriter(WriteTarget& target);
    // Removes the hidden file unless it was put in place.
    ~BesideWriter();

    // Makes the hidden file; 0, or the system's error (EPERM where the former file's owner,
    // mode or attributes cannot be given to it).
    int open();
    QIODevice* device() const;
    // The system's error of the first write refused; 0 while none was.
    int writeError() const;
    // Puts the hidden file on disk; 0 or the system's error.
    int sync();
    // Puts the hidden file in the target's place, once no other program holds the target
    // locked; empty, or the cause. `renameError` tells that only the rename failed, with the
    // system's error: the content is whole beside the target.
    QString commit(int* renameError);
    // The hidden file, open for reading what was written, for writing it in place.
    int descriptor() const { return m_descriptor; }

private:
    void discard();

    WriteTarget& m_target;
    // The target's folder, held open: a folder moved while the content is written still
    // takes its rename, or the removal of what was written.
    int m_folder = -1;
    QByteArray m_name;
    int m_descriptor = -1;
    QScopedPointer<DescriptorDevice> m_device;
};

#endif // HALVOREN_BESIDEWRITER_H
