#ifndef HALVOREN_LINEAPPENDER_H
#define HALVOREN_LINEAPPENDER_H

#include "OtherProcessLock.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Another process that keeps a file open and appends to it line by line, taking its lock for
// each line, as a logging script does. The test says when each line goes, so that a writer
// of this program comes between two lines.
class LineAppender
{
public:
    // Returns once the other process holds the file open; isReady() tells whether it does.
    LineAppender(const QString& fileName, OtherProcessLock::Kind kind);
    ~LineAppender();

    bool isReady() const { return m_ready; }
    // Appends `line` (with its line end) under the lock; returns once it is written.
    bool append(const QByteArray& line);

private:
    pid_t m_process = -1;
    int m_lines = -1;
    int m_written = -1;
    bool m_ready = false;
};

#endif // HALVOREN_LINEAPPENDER_H
