#ifndef EXCEPTIONHANDLER_H
#define EXCEPTIONHANDLER_H

class QLibrary;

// The library's entry point: takes the crash-report file name as UTF-8.
typedef void (*SetReportFilePathFunction)(const char*);

// Arms the crash-report library "exchndl" when it can be loaded: the library receives the
// report file name "halvoren-crash-<start time>.log" and writes the report of a fatal signal
// there. Without the library nothing is reported and nothing fails. The program holds one
// instance built by static initialisation, so the hook is armed before main runs.
struct ExceptionHandler
{
    ExceptionHandler();
    ~ExceptionHandler();

    ExceptionHandler(const ExceptionHandler&) = delete;
    ExceptionHandler& operator=(const ExceptionHandler&) = delete;

    QLibrary* lib = nullptr;
    SetReportFilePathFunction setReportFilePath = nullptr;
};

#endif // EXCEPTIONHANDLER_H
