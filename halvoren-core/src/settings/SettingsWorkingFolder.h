#ifndef HALVOREN_SETTINGSWORKINGFOLDER_H
#define HALVOREN_SETTINGSWORKINGFOLDER_H

#include <QCoreApplication>
#include <QScopedPointer>
#include <QString>

#include <memory>

class QTemporaryDir;

// Where QSettings makes the text of a settings file: a private folder in memory (the user's
// runtime folder, /dev/shm), else in the temporary folder, and beside the file only when none
// of them takes a folder: the file's disk may be a network home where every open and flush
// waits, but a setting is still stored where memory and the temporary folder refuse.
class SettingsWorkingFolder
{
    Q_DECLARE_TR_FUNCTIONS(SettingsFileWriter)

public:
    ~SettingsWorkingFolder();

    // The places, in order; the folder of `fileName` last, when `besideAllowed`.
    static QStringList places(const QString& fileName, bool besideAllowed);
    // A new folder of this process's own in `place`; null with the cause naming the place.
    static std::unique_ptr<SettingsWorkingFolder> make(const QString& place, QString* failure);

    QString path() const;

private:
    SettingsWorkingFolder();

    QScopedPointer<QTemporaryDir> m_folder;
};

#endif // HALVOREN_SETTINGSWORKINGFOLDER_H
