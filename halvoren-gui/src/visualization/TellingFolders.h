#ifndef HALVOREN_TELLINGFOLDERS_H
#define HALVOREN_TELLINGFOLDERS_H

#include <QMap>
#include <QString>
#include <QStringList>

// Files of one name opened from two folders (a station's day file copied from two disks)
// give their channels one complete name: the folders are what tells them apart. The plots'
// titles, the spectral legend and the selection dock's file rows name the same folder for a
// file, so that the operator ties a spectrum to its plot and its file.
class TellingFolders
{
public:
    // For each key whose name another key shares, the end of its file's folder that no other
    // of that name ends with ("disk-a", or "2026/disk-a" where the last folders are alike);
    // none for the other keys, and for keys without a file.
    // names: the names shown (a node's complete name, a file's name); files: the paths of
    // those read from files.
    template <typename Key>
    static QMap<Key, QString> of(const QMap<Key, QString>& names, const QMap<Key, QString>& files)
    {
        QMap<Key, QString> told;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QStringList others;
            for (auto other = files.cbegin(); other != files.cend(); ++other) {
                if (other.key() != it.key() && names.value(other.key()) == names.value(it.key()))
                    others << other.value();
            }
            const QString folder = telling(it.value(), others);
            if (!folder.isEmpty())
                told.insert(it.key(), folder);
        }
        return told;
    }

private:
    // The end of file's folder that none of the others' folders ends with; empty without
    // others.
    static QString telling(const QString& file, const QStringList& others);
};

#endif // HALVOREN_TELLINGFOLDERS_H
