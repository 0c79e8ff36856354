#ifndef HALVOREN_COREFUZZLOGGING_H
#define HALVOREN_COREFUZZLOGGING_H

#include "FuzzSupport.h"

#include "log/LoggerFactory.h"

#include <QFile>

namespace FuzzSupport
{

// The operator's levels of the core's loggers enabled, so that their log lines are
// built, and sent nowhere.
inline void discardCoreLogs()
{
    const QString path = privateFilePath(QStringLiteral("log4cplus.properties"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write("log4cplus.rootLogger=INFO, discarded\n"
               "log4cplus.appender.discarded=log4cplus::NullAppender\n");
    file.close();
    Halvoren::Core::Log::LoggerFactory::instance().initialize(path);
    QFile::remove(path);
}

} // namespace FuzzSupport

#endif // HALVOREN_COREFUZZLOGGING_H
