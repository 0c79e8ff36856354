#include "LogFileLocations.h"

#include <QDir>
#include <QFileInfo>

#include <log4cplus/configurator.h>
#include <log4cplus/helpers/property.h>

namespace {

// Reads the file and expands its variables exactly as the configuration does, without
// configuring anything.
class ExpandedLogConfiguration : public log4cplus::PropertyConfigurator
{
public:
    explicit ExpandedLogConfiguration(const QString& file)
        : log4cplus::PropertyConfigurator(file.toStdString())
    {
        replaceEnvironVariables();
    }
};

} // namespace

QStringList LogFileLocations::logFiles(const QString& configurationFile)
{
    QStringList files;
    if (!QFileInfo(configurationFile).isReadable())
        return files;
    const ExpandedLogConfiguration configuration(configurationFile);
    const log4cplus::helpers::Properties appenders =
        configuration.getProperties().getPropertySubset(LOG4CPLUS_TEXT("log4cplus.appender."));
    for (const log4cplus::tstring& key : appenders.propertyNames()) {
        const QString name = QString::fromStdString(key);
        if (name.count(QLatin1Char('.')) == 1 && name.endsWith(QStringLiteral(".File")))
            files.append(QString::fromStdString(appenders.getProperty(key)));
    }
    return files;
}

bool LogFileLocations::isWritable(const QString& logFile)
{
    QFileInfo file(logFile);
    if (file.exists())
        return file.isFile() && file.isWritable();
    // The appender creates the missing folders: the nearest existing one decides.
    QFileInfo folder(file.absolutePath());
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    return folder.isDir() && folder.isWritable();
}
