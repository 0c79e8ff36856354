#ifndef UNWRITABLEFOLDER_H
#define UNWRITABLEFOLDER_H

#include <QString>

// A folder its account cannot write while this lives: made immutable for root, whom
// permissions do not stop, else left without write permission.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString& folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // False where the file system takes no immutable flag: the folder stayed writable.
    bool isUnwritable() const { return m_unwritable; }

private:
    static bool set(const QString& folder, bool unwritable);

    QString m_folder;
    bool m_unwritable;
};

#endif // UNWRITABLEFOLDER_H
