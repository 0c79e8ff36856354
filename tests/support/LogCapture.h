#ifndef HALVOREN_LOGCAPTURE_H
#define HALVOREN_LOGCAPTURE_H

#include "ILogger.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <log4cplus/appender.h>

// Records every log record reaching the root logger while it lives (from any thread),
// so tests can assert on levels, logger names, texts and frames.
class LogCapture
{
public:
    struct Entry
    {
        int level = 0;
        QString loggerName;
        QString message;
        QByteArray frame; // set for frame records only
        bool isFrame = false;
    };

    LogCapture();
    ~LogCapture();

    QList<Entry> entries() const;
    // Records at exactly `level` whose text contains `text` (any level when level < 0).
    int count(int level, const QString& text = QString()) const;
    bool contains(int level, const QString& text = QString()) const;
    // "logger: text" of each record at `level` or above, a line each; empty when none.
    QString linesFrom(int level) const;
    void clear();

    void record(const Entry& entry);

private:
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    log4cplus::SharedAppenderPtr m_appender;
};

#endif // HALVOREN_LOGCAPTURE_H
