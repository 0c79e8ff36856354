#ifndef HALVOREN_SETTINGSWORKINGFOLDER_H
#define HALVOREN_SETTINGSWORKINGFOLDER_H

#include <QCoreApplication>
#include <QScopedPointer>
#include <QString>

#include <memory>

class QTemporaryDir;

// Where QSettings makes the text of a settings file: a hidden folder beside the file, on the
// disk that is to hold it; where the file's folder takes or lets go no entry, or the text
// does not fit, the next place: the temporary folder, then a folder in memory (/dev/shm, the
// user's runtime folder). Beside the file it is named ".<file>.halvoren-settings-XXXXXX"
// and held locked while it lives, so that the next writer removes those of writers killed
// half-way, and only those.
class SettingsWorkingFolder
{
    Q_DECLARE_TR_FUNCTIONS(SettingsFileWriter)

public:
    ~SettingsWorkingFolder();

    // The places, in order, for the settings file `fileName`; beside it only when
    // `besideAllowed`.
    static QStringList places(const QString& fileName, bool besideAllowed);
    // A new folder in `place`, the first of places() making the leftovers beside the file go;
    // null with the cause naming the place.
    static std::unique_ptr<SettingsWorkingFolder> make(const QString& fileName, const QString& place,
                                                       QString* failure);

    QString path() const;

private:
    SettingsWorkingFolder();

    QScopedPointer<QTemporaryDir> m_folder;
    int m_held = -1;
};

#endif // HALVOREN_SETTINGSWORKINGFOLDER_H
