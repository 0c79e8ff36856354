#include "LogFileLocations.h"

#include <QDir>
#include <QFileInfo>

#include <log4cplus/configurator.h>
#include <log4cplus/helpers/property.h>

QStringList LogFileLocations::logFiles(const QString& configurationFile)
{
    QStringList files;
    if (!QFileInfo(configurationFile).isReadable())
        return files;
    // Reading the file configures nothing; it expands the variables as the configuration
    // does and keeps the "log4cplus." keys without that prefix.
    const log4cplus::PropertyConfigurator configuration(configurationFile.toStdString());
    const log4cplus::helpers::Properties appenders =
        configuration.getProperties().getPropertySubset(LOG4CPLUS_TEXT("appender."));
    for (const log4cplus::tstring& key : appenders.propertyNames()) {
        const QString name = QString::fromStdString(key);
        if (name.count(QLatin1Char('.')) != 1 || !name.endsWith(QStringLiteral(".File")))
            continue;
        // The program's own file appender tells its failures itself, with their cause.
        const log4cplus::tstring type = appenders.getProperty(key.substr(0, key.size() - 5));
        if (type != LOG4CPLUS_TEXT("Halvoren::ReportingRollingFileAppender"))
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
