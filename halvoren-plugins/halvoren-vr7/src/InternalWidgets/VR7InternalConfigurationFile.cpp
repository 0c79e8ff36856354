#include "InternalWidgets/VR7InternalConfigurationFile.h"

#include "InternalWidgets/VR7InternalConfigurationRules.h"
#include "settings/SettingsFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>

namespace {

// Files written by hand or by other tools hold their text in UTF-8 mostly, else in Latin-1,
// the settings store's own reading; the bytes tell which.
bool holdsUtf8Text(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0;
}

} // namespace

bool VR7InternalConfigurationFile::save(const QString& path, const Configuration& values, QString* error)
{
    // The file's other entries stay; the whole is written by the program's one settings writer.
    QVariantMap content;
    if (QFileInfo(path).isFile()) {
        const QSettings former(path, QSettings::IniFormat);
        if (former.status() == QSettings::FormatError) {
            *error = tr("Le fichier %1 n'est pas un fichier ini valide.").arg(path);
            return false;
        }
        const QStringList keys = former.allKeys();
        for (const QString& key : keys)
            content.insert(key, former.value(key));
    }
    for (auto entry = values.constBegin(); entry != values.constEnd(); ++entry)
        content.insert(entry.key(), entry.value());
    QString cause;
    if (SettingsFileWriter::write(path, content, &cause))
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
    if (holdsUtf8Text(path))
        file.setIniCodec("UTF-8");
    if (file.status() != QSettings::NoError) {
        *error = tr("Le fichier %1 n'est pas un fichier ini valide.").arg(path);
        return false;
    }
    result->values.clear();
    result->refused.clear();
    const QStringList keys = file.allKeys();
    for (const QString& key : keys) {
        const QVariant value = file.value(key);
        const QString text = value.toString();
        if (value.type() == QVariant::StringList || !VR7InternalConfigurationRules::isAcceptable(key, text))
            result->refused << QStringLiteral("%1 = %2").arg(key, value.toStringList().join(QLatin1Char(',')));
        else
            result->values.insert(key, text);
    }
    return true;
}
