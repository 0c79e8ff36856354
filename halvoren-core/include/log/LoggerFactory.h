#ifndef HALVOREN_LOGGERFACTORY_H
#define HALVOREN_LOGGERFACTORY_H

#include "HalvorenCoreExport.h"
#include "ILogger.h"

#include <QString>

namespace Halvoren {
namespace Core {
namespace Log {

// The one logger factory of the process, over log4cplus. Stateless apart from the
// back end, so getLogger may be called from any thread once initialize has run.
class HALVOREN_CORE_EXPORT LoggerFactory : public ILoggerFactory
{
public:
    static LoggerFactory& instance();

    // Configures log4cplus from a properties file and registers the custom level names.
    // Returns false (with a Qt warning and a FATAL record) when the file cannot be used;
    // logging then goes on with whatever configuration log4cplus has.
    bool initialize(const QString& configFile);

    HalvorenLogger getLogger(const QString& name) override;

    // Tells again each log file that is losing lines: a loss found before the program's
    // window existed reached neither its banner nor its log dock.
    void tellOngoingLogFileLosses();

private:
    LoggerFactory() = default;
    static LoggerFactory m_instance;
};

} // namespace Log
} // namespace Core
} // namespace Halvoren

#endif // HALVOREN_LOGGERFACTORY_H
