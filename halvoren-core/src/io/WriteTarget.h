#ifndef HALVOREN_WRITETARGET_H
#define HALVOREN_WRITETARGET_H

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <sys/stat.h>

// The file a writer must change, and the way its node, links and folder allow without
// changing anything of it but its content:
//  - beside then rename: a regular file alone under its name, or a new one;
//  - in place: a file with other names (hard links), or in a folder that lets nothing be
//    renamed over (append-only);
//  - into the node: a device or a FIFO, written as it is, as the shell's ">" does;
//  - refused: a folder, a socket, a file this user may not write.
// A target reached through symbolic links is the file at the end of the chain.
class WriteTarget
{
    Q_DECLARE_TR_FUNCTIONS(WriteTarget)

public:
    enum class Way
    {
        Beside,
        InPlace,
        IntoNode,
        Refused
    };

    explicit WriteTarget(const QString& fileName);

    // Looks at the target as it is now.
    Way inspect();
    // Why the target is refused, in the program's language.
    QString refusal() const { return m_refusal; }

    const QByteArray& path() const { return m_path; }
    QByteArray folder() const;
    QByteArray name() const;
    bool exists() const { return m_exists; }
    const struct stat& status() const { return m_status; }
    bool folderRefusesRenames() const;

private:
    Way refuse(const QString& cause);

    QByteArray m_path;
    bool m_exists = false;
    struct stat m_status{};
    QString m_refusal;
};

#endif // HALVOREN_WRITETARGET_H
