/*
 * Keeps a catalogue of data source plug-ins, keyed by the name in each plug-in's embedded
 * metadata, and turns a name into a live driver on request. Scanning only reads metadata; a
 * plug-in's code first runs when a driver is asked for by name. The scan must therefore come
 * first, since the lookups and the driver request see nothing but the catalogue it fills. Problems
 * are logged rather than thrown, and callers see them as empty strings, a missing name or a null
 * pointer.
 */
#include "DataSourceDriverManager.h"

#include "CoreSetup.h"
#include "IDataSourceDriver.h"
#include "log/LoggerFactory.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

using namespace Halvoren::Core::Log;

class DataSourceDriverManagerPrivate
{
public:
    // The file path is kept so that the library can be opened later; the other fields come from
    // the metadata.
    struct PluginInfo
    {
        QString fileName;
        QString driverName;
        QString version;
        QString description;
    };

    DataSourceDriverManagerPrivate()
        : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("DataSourceDriverManager")))
    {
    }

    void scanFolder(const QString& folderPath);
    void scanFile(const QString& filePath);

    HalvorenLogger m_logger;
    // Keyed by driverName, which is never empty here. The first file registered under a name keeps
    // it.
    QHash<QString, PluginInfo> m_nameToPluginInfo;
};

// Looks only at files directly in the folder, not in subfolders. Entries are added to those
// already held, so a second scan never drops or replaces a driver.
void DataSourceDriverManagerPrivate::scanFolder(const QString& folderPath)
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Initialisaton du DataSourceDriverManager"));
    const QDir folder(folderPath);
    if (!folder.exists() || !folder.isReadable()) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     DataSourceDriverManager::tr("Le répertoire de plugins '%1' est inaccessible : aucun pilote "
                                                 "de source de données n'est disponible")
                         .arg(folder.absolutePath()));
    } else {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Début du scan du répertoire '%1'").arg(folder.absolutePath()));
        // Sorted by file name, so that of two plug-ins with one name the same one wins on every start.
        const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& file : files)
            scanFile(file.absoluteFilePath());
    }
    // Counts catalogue entries, not files: three plug-ins of which two share a name give 2 on a
    // first scan.
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Fin du scan du répertoire de plugins, %1 plugins chargés")
                     .arg(m_nameToPluginInfo.size()));
}

void DataSourceDriverManagerPrivate::scanFile(const QString& filePath)
{
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Tentative de chargement du fichier '%1' an tant que plugin").arg(filePath));
    // Judges by the file name suffix alone, so a file that passes may still hold no plug-in; the
    // name check below catches that.
    if (!QLibrary::isLibrary(filePath)) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral(" Le fichier '%1' n'est pas une librairie").arg(filePath));
        return;
    }

    // Reads the metadata section without loading the library.
    const QJsonObject metaData = QPluginLoader(filePath).metaData().value(QStringLiteral("MetaData")).toObject();
    PluginInfo info;
    info.fileName = filePath;
    info.driverName = metaData.value(QStringLiteral("name")).toString();
    // A library without Qt plug-in metadata yields an empty object, and so an empty name, as does
    // a name that is not a JSON string.
    if (info.driverName.isEmpty()) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Le fichier '%1' ne semble pas être un plugin valide : aucun nom ne lui est "
                                    "associé.")
                         .arg(filePath));
        return;
    }
    info.version = metaData.value(QStringLiteral("version")).toString();
    info.description = metaData.value(QStringLiteral("description")).toString();
    // Both values go into one arg() call, so a "%2" inside the name is not replaced by the path.
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Informations du plugin '%1' chargé avec succès depuis '%2'")
                     .arg(info.driverName, filePath));

    if (m_nameToPluginInfo.contains(info.driverName)) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     DataSourceDriverManager::tr("Un pilote de source de données existe déjà avec le même nom '%1'")
                         .arg(info.driverName));
        return;
    }
    m_nameToPluginInfo.insert(info.driverName, info);
}

DataSourceDriverManager::DataSourceDriverManager(QObject* parent)
    : QObject(parent), d(new DataSourceDriverManagerPrivate)
{
}

DataSourceDriverManager::~DataSourceDriverManager() = default;

void DataSourceDriverManager::initialize()
{
    initialize(CoreSetup::installationFolder(QStringLiteral("plugins")));
}

void DataSourceDriverManager::initialize(const QString& pluginFolder)
{
    d->scanFolder(pluginFolder);
}

QStringList DataSourceDriverManager::getPlugins() const
{
    return d->m_nameToPluginInfo.keys();
}

// An unknown name gives a default PluginInfo and so an empty string, the same result as a plug-in
// that states no version.
QString DataSourceDriverManager::getVersion(const QString& name) const
{
    return d->m_nameToPluginInfo.value(name).version;
}

QString DataSourceDriverManager::getDescription(const QString& name) const
{
    return d->m_nameToPluginInfo.value(name).description;
}

// Returns null for an unknown name, a library that fails to load or a root object of another type.
// Qt keeps one root object per plug-in, so repeated calls for a name return the same driver while
// it lives, not a new one.
IDataSourceDriver* DataSourceDriverManager::load(const QString& name)
{
    const auto found = d->m_nameToPluginInfo.constFind(name);
    if (found == d->m_nameToPluginInfo.constEnd()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Pilote de source de données inconnu pour le nom '%1'").arg(name));
        return nullptr;
    }

    // The loader only hands out the root object; the library stays loaded once it goes.
    QPluginLoader loader(found->fileName);
    QObject* instance = loader.instance();
    if (!instance) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de créer une instance de source de données pour le pilote %1 (raison : %2)")
                         .arg(name, loader.errorString()));
        return nullptr;
    }

    // The cast checks the interface at run time, so a valid Qt plug-in of another kind ends here
    // with null.
    IDataSourceDriver* driver = qobject_cast<IDataSourceDriver*>(instance);
    if (!driver) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de créér le pilote de source données '%1'").arg(name));
        return nullptr;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Pilote de source de données créé avec succès pour le driver %1").arg(name));
    return driver;
}
