/*
 * Checks, writes and reads a configuration as an INI file without touching a widget, so both
 * functions can run off the window's thread; a false return comes with a translated reason for the
 * operator.
 */
#include "InternalWidgets/VR7InternalConfigurationFile.h"

#include "InternalWidgets/VR7InternalConfigurationRules.h"
#include "settings/SettingsFileWriter.h"

#include <QFileInfo>
#include <QSettings>

bool VR7InternalConfigurationFile::save(const QString& path, const Configuration& values, QString* error,
                                        const AnsweredTarget& answered)
{
    // The file's other entries stay as they are: only the configuration's own are written.
    if (QFileInfo(path).isFile()) {
        // Opened just to parse what is there: a file that is not INI is refused before the writer
        // touches it.
        const QSettings former(path, QSettings::IniFormat);
        if (former.status() == QSettings::FormatError) {
            *error = tr("Le fichier %1 n'est pas un fichier ini valide.").arg(path);
            return false;
        }
    }
    QString cause;
    if (SettingsFileWriter::update(path, values, &cause, nullptr, nullptr, nullptr, answered))
        return true;
    *error = tr("Impossible d'écrire le fichier %1 : %2.").arg(path, cause);
    return false;
}

bool VR7InternalConfigurationFile::load(const QString& path, LoadResult* result, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        *error = tr("Impossible de lire le fichier %1.").arg(path);
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    file.setIniCodec(SettingsFileWriter::codecOf(path));
    if (file.status() != QSettings::NoError) {
        *error = tr("Le fichier %1 n'est pas un fichier ini valide.").arg(path);
        return false;
    }
    // Cleared after the checks, so a load that fails leaves the caller's result as it was.
    result->values.clear();
    result->refused.clear();
    const QStringList keys = file.allKeys();
    for (const QString& key : keys) {
        const QVariant value = file.value(key);
        const QString text = value.toString();
        // QSettings reads an unquoted comma as a list: SerialNumber=12,34 is refused and listed as
        // "SerialNumber = 12,34", and the load still succeeds.
        if (value.type() == QVariant::StringList || !VR7InternalConfigurationRules::isAcceptable(key, text))
            result->refused << QStringLiteral("%1 = %2").arg(key, value.toStringList().join(QLatin1Char(',')));
        else
            result->values.insert(key, text);
    }
    return true;
}
