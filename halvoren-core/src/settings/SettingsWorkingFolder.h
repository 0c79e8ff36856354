#ifndef HALVOREN_SETTINGSWORKINGFOLDER_H
#define HALVOREN_SETTINGSWORKINGFOLDER_H

#include <QCoreApplication>
#include <QScopedPointer>
#include <QString>

#include <memory>

class QTemporaryDir;

// Where QSettings makes the text of a settings file: a private folder in memory (the user's
// runtime folder, /dev/shm), else in the temporary folder. Never beside the file: the file's
// disk may be a network home where every open and flush waits, and it takes only the one
// write that replaces the file.
class SettingsWorkingFolder
{
    Q_DECLARE_TR_FUNCTIONS(SettingsFileWriter)

public:
    ~SettingsWorkingFolder();

    // The places, in order.
    static QStringList places();
    // A new folder of this process's own in `place`; null with the cause naming the place.
    static std::unique_ptr<SettingsWorkingFolder> make(const QString& place, QString* failure);

    QString path() const;

private:
    SettingsWorkingFolder();

    QScopedPointer<QTemporaryDir> m_folder;
};

#endif // HALVOREN_SETTINGSWORKINGFOLDER_H
