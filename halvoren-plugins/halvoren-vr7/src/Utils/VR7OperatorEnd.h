#ifndef VR7OPERATOREND_H
#define VR7OPERATOREND_H

#include "ILogger.h"

#include <QCoreApplication>
#include <QString>

class VR7DeviceManager;

// An operation that waited for the device when the operator closed the link (a
// disconnection, a change of source, the program's end) did not fail: it is told as his
// end, at info level, with what it did not do, and raises no error.
class VR7OperatorEnd
{
    Q_DECLARE_TR_FUNCTIONS(VR7OperatorEnd)
public:
    // Logs `failure` at `level`, unless the link was closed on request: then the operation's
    // end is told once with `notDone` (what the operation did not do), or, for a step of an
    // operation that tells its own end (`notDone` empty), at debug level only.
    static void tellFailure(const HalvorenLogger& logger, const VR7DeviceManager* link,
                            Halvoren::Core::Log::LogLevel level,
                            const QString& failure, const QString& notDone = QString());
};

#endif // VR7OPERATOREND_H
