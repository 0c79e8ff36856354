/*
 * Prepares log4cplus for the program and hands out its loggers. initialize() registers the
 * program's own levels and its file appender before it reads the configuration, since the
 * configuration can name both. Afterwards getLogger() wraps log4cplus loggers by name, and
 * tellOngoingLogFileLosses() goes through those same loggers to reach the file appenders.
 */
#include "log/LoggerFactory.h"

#include "log/Logger.h"
#include "log/ReportingRollingFileAppender.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtGlobal>

#include <log4cplus/configurator.h>
#include <log4cplus/helpers/loglog.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/loglevel.h>

#include <array>
#include <utility>

namespace Halvoren {
namespace Core {
namespace Log {

namespace {

struct CustomLevel
{
    LogLevel level;
    log4cplus::tstring name;
};

const std::array<CustomLevel, 6>& customLevels()
{
    // One table serves both directions of the conversion. A new level also needs the array size
    // raised, here and in the return type.
    static const std::array<CustomLevel, 6> levels = {{
        {LogLevels::Profiling, "PROFILING"},
        {LogLevels::InfoToast, "INFO_TOAST"},
        {LogLevels::Incoming, "INCOMING"},
        {LogLevels::Outgoing, "OUTGOING"},
        {LogLevels::WarnToast, "WARN_TOAST"},
        {LogLevels::ErrorToast, "ERROR_TOAST"},
    }};
    return levels;
}

// An empty name sends log4cplus on to its own table.
const log4cplus::tstring& customLevelToName(log4cplus::LogLevel level)
{
    // Static because the function returns a reference, which must outlive the call.
    static const log4cplus::tstring empty;
    for (const CustomLevel& custom : customLevels()) {
        if (custom.level == level)
            return custom.name;
    }
    return empty;
}

// -1 tells log4cplus that the name is not one of ours.
log4cplus::LogLevel customNameToLevel(const log4cplus::tstring& name)
{
    for (const CustomLevel& custom : customLevels()) {
        if (custom.name == name)
            return custom.level;
    }
    return -1;
}

void registerCustomLevels()
{
    // log4cplus adds each pushed function to a list, so a second initialize() must not push them
    // again.
    static bool registered = false;
    if (registered)
        return;
    log4cplus::LogLevelManager& manager = log4cplus::getLogLevelManager();
    manager.pushToStringMethod(&customLevelToName);
    manager.pushFromStringMethod(&customNameToLevel);
    registered = true;
}

} // namespace

LoggerFactory LoggerFactory::m_instance;

LoggerFactory& LoggerFactory::instance()
{
    return m_instance;
}

bool LoggerFactory::initialize(const QString& configFile)
{
    log4cplus::initialize();
    registerCustomLevels();
    ReportingRollingFileAppender::registerFactory();
    // Switched on before the configuration is read, so that log4cplus's own messages about that
    // reading are shown.
    log4cplus::helpers::LogLog::getLogLog()->setInternalDebugging(true);
    log4cplus::Logger root = log4cplus::Logger::getRoot();

    // log4cplus silently ignores a missing file; say it, so a broken installation shows.
    const QFileInfo info(configFile);
    if (!info.isFile() || !info.isReadable()) {
        // qWarning does not depend on log4cplus, whose root logger may have no appender yet to
        // carry the next message.
        qWarning("%s", qPrintable(QCoreApplication::translate("LoggerFactory", "Échec de l'initialisation du logger")));
        root.log(LogLevels::Fatal, "Exception occured... cannot read logging configuration " + configFile.toStdString(),
                 __FILE__, __LINE__);
        return false;
    }
    try {
        log4cplus::PropertyConfigurator::doConfigure(configFile.toStdString());
    } catch (...) {
        qWarning("%s", qPrintable(QCoreApplication::translate("LoggerFactory", "Échec de l'initialisation du logger")));
        root.log(LogLevels::Fatal, "Exception occured...", __FILE__, __LINE__);
        return false;
    }
    // Reached when nothing was thrown. log4cplus reports an unknown appender class in its internal
    // messages and goes on, so true does not prove that every appender exists.
    return true;
}

HalvorenLogger LoggerFactory::getLogger(const QString& name)
{
    // Each call makes a new wrapper, but log4cplus gives the same underlying logger for the same
    // name.
    return HalvorenLogger(new Logger(log4cplus::Logger::getInstance(name.toStdString())));
}

void LoggerFactory::tellOngoingLogFileLosses()
{
    log4cplus::LoggerList loggers = log4cplus::Logger::getCurrentLoggers();
    // getCurrentLoggers() leaves the root logger out, though appenders are often attached there.
    loggers.push_back(log4cplus::Logger::getRoot());
    for (log4cplus::Logger& logger : loggers) {
        for (const log4cplus::SharedAppenderPtr& appender : logger.getAllAppenders()) {
            // Appenders of other types give null and are passed over; a file appender that is not
            // losing lines stays silent.
            if (auto* file = dynamic_cast<ReportingRollingFileAppender*>(appender.get()))
                file->tellOngoingLoss();
        }
    }
}

} // namespace Log
} // namespace Core
} // namespace Halvoren
