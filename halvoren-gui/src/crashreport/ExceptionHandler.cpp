#include "ExceptionHandler.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace {

const char* const reportLibraryName = "exchndl";
const char* const reportFunctionName = "setReportFilePath";

// The program's folder, read from the kernel: this runs before the application object
// exists, so QCoreApplication::applicationDirPath() is not available yet.
QString programFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace

ExceptionHandler::ExceptionHandler()
{
    // The library ships in the lib folder beside the program's folder. dlopen() called from
    // Qt does not search the program's run path, so that folder is tried explicitly before
    // the system's library search.
    lib = new QLibrary(programFolder() + QStringLiteral("/../lib/") + QLatin1String(reportLibraryName));
    auto function = reinterpret_cast<SetReportFilePathFunction>(lib->resolve(reportFunctionName));
    if (!function) {
        lib->setFileName(QLatin1String(reportLibraryName));
        function = reinterpret_cast<SetReportFilePathFunction>(lib->resolve(reportFunctionName));
    }
    if (!function)
        return;
    setReportFilePath = function;

    const QString fileName = QStringLiteral("halvoren-crash-%1.log")
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz")));
    setReportFilePath(fileName.toUtf8().constData());
}

ExceptionHandler::~ExceptionHandler()
{
    // The library stays loaded: its handlers must outlive this object until the process ends.
    delete lib;
}
