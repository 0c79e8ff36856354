#ifndef HALVOREN_HIDDENFILENAMES_H
#define HALVOREN_HIDDENFILENAMES_H

#include <QByteArray>

// The hidden files a writer makes beside its target, named so that no listing takes one for
// the file and no user's file is taken for one: ".<name>.halvoren-<8 base-36 digits>.part".
class HiddenFileNames
{
public:
    // `folder` and `name` of the target.
    HiddenFileNames(const QByteArray& folder, const QByteArray& name);

    // Makes a new hidden file in the folder open on `folder` (the same folder, wherever it is
    // moved meanwhile), locked while its descriptor stays open; the descriptor, or -1 with
    // errno set. `madeName` is the name in the folder.
    int create(int folder, QByteArray* madeName) const;
    // Removes the hidden files of writers killed half-way beside the same target: a living
    // writer holds a lock on its file, and one that has just made it and not yet locked it
    // made it a moment ago.
    void removeLeftovers() const;

private:
    bool isOwnName(const QByteArray& entry) const;

    QByteArray m_folder;
    // The start of every hidden name, within the folder's limit on a name's length.
    QByteArray m_stem;
};

#endif // HALVOREN_HIDDENFILENAMES_H
