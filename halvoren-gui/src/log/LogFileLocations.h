#ifndef LOGFILELOCATIONS_H
#define LOGFILELOCATIONS_H

#include <QString>
#include <QStringList>

// The files the logging configuration writes to, as log4cplus expands them (environment
// variables included). log4cplus only says on the console that it cannot open one; the
// program checks them so an unwritable log folder is reported in its own log. The program's
// own file appender is left out: it tells its failures itself.
class LogFileLocations
{
public:
    // Every "log4cplus.appender.<name>.File" of the configuration file, but those of the
    // program's own file appender.
    static QStringList logFiles(const QString& configurationFile);
    // Whether the file can be written, or created where it is missing (its folders too).
    static bool isWritable(const QString& logFile);

private:
    LogFileLocations() = delete;
};

#endif // LOGFILELOCATIONS_H
