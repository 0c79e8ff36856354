#ifndef HALVOREN_REPORTINGROLLINGFILEAPPENDER_H
#define HALVOREN_REPORTINGROLLINGFILEAPPENDER_H

#include <QCoreApplication>
#include <QString>

#include <log4cplus/appender.h>

#include <chrono>
#include <memory>
#include <string>

namespace Halvoren {
namespace Core {
namespace Log {

class LogFileLock;

// The program's log file, written through a plain descriptor opened for appending. Each line
// is written whole or not at all: a full disk never leaves a line cut and glued to the next.
// The operator is told once (an error toast) that the file can no longer be written and why,
// and when writing works again the gap is marked in the file with the number of lines lost and
// since when. Every instance of the program appends to the same file, taking turns through the
// lock file log4cplus's own writers take (so they exclude each other), and none empties a file
// another one made; the file is rotated past its size, by whichever instance finds it so. A
// FIFO is never waited for. The lock file is waited for a moment only: held longer by another
// program, the lines go on without it (told once) and the rotation waits for it.
// The configuration names it "Halvoren::ReportingRollingFileAppender" and gives it log4cplus's
// rolling file properties: File, CreateDirs, MaxFileSize, MaxBackupIndex, UseLockFile,
// LockFile, ReopenDelay, and an Appender's own (layout, Threshold, filters).
class ReportingRollingFileAppender : public log4cplus::Appender
{
    Q_DECLARE_TR_FUNCTIONS(ReportingRollingFileAppender)

public:
    explicit ReportingRollingFileAppender(const log4cplus::helpers::Properties& properties);
    ~ReportingRollingFileAppender() override;

    // Makes the appender known to log4cplus's configuration; once is enough.
    static void registerFactory();

    // Tells the operator again that the file is losing lines, if it still is: a loss found
    // before the program's window existed reached no banner and no log dock.
    void tellOngoingLoss();

    void close() override;

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override;

private:
    // Lines that did not reach the file since writing failed.
    struct Loss
    {
        qint64 lines = 0;
        qint64 sinceMSecs = 0; // of the first line lost
        QString cause;
    };

    // Opens the file for appending, never waiting for a FIFO's reader; false with the error kept.
    bool openFile();
    void closeFile();
    // Takes the lock file within a bound; told once when another program holds it longer (the
    // system names it), and again once the lines wait their turn again.
    bool takeLock(const log4cplus::spi::InternalLoggingEvent& event);
    void tellLockFree(const log4cplus::spi::InternalLoggingEvent& event);
    void appendLine(const log4cplus::spi::InternalLoggingEvent& event);
    // Rotates the file past its size, when holding the lock file.
    void rolloverPastSize();
    // A record of this appender's own, at the time of `event`.
    static log4cplus::spi::InternalLoggingEvent record(int level, const QString& text,
                                                       const log4cplus::spi::InternalLoggingEvent& event);
    // Writes the text whole or, taking back what the disk took of it, not at all; false
    // (with the cause in `cause`) when the file refused it.
    bool write(const std::string& text, QString* cause);
    std::string format(const log4cplus::spi::InternalLoggingEvent& event) const;
    // Reopens the file and writes the gap's mark before the line; false while it still fails.
    bool resume(const log4cplus::spi::InternalLoggingEvent& event);
    // From the line (of `sinceMSecs`) the file first refused; told once.
    void startLoss(qint64 sinceMSecs, const QString& cause, qint64 lines);
    bool fileEndsInsideALine() const;
    QString lossText() const;
    QString fileName() const;
    // Logs to every other appender; this one counts the record among the lost lines.
    void tell(int level, const QString& text);

    std::string m_fileName;
    bool m_createFolders = false;
    long long m_maxFileSize = 0;
    int m_maxBackupIndex = 1;
    std::chrono::seconds m_reopenDelay{1};
    std::chrono::steady_clock::time_point m_nextReopen;
    int m_descriptor = -1;
    int m_openError = 0;

    bool m_losing = false;
    Loss m_loss;
    bool m_telling = false;
    std::string m_lockFileName;
    std::unique_ptr<LogFileLock> m_lock;
    bool m_holdingLock = false;
    bool m_lockHeldElsewhere = false;
};

} // namespace Log
} // namespace Core
} // namespace Halvoren

#endif // HALVOREN_REPORTINGROLLINGFILEAPPENDER_H
