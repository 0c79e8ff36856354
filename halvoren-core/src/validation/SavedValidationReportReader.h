#ifndef HALVOREN_SAVEDVALIDATIONREPORTREADER_H
#define HALVOREN_SAVEDVALIDATIONREPORTREADER_H

#include "ILogger.h"
#include "validation/ReportValidation.h"
#include "validation/ValidationConfiguration.h"

#include <QCoreApplication>
#include <QSharedPointer>

class ImportFileNode;
class SavedValidationWords;

// Reads a saved validation as the report shows it: its description, date, station and
// channel, its pictures, in the running program's words. It reads the disk, so it runs off the
// window's thread, and touches nothing but itself and the words it is given.
class SavedValidationReportReader
{
    Q_DECLARE_TR_FUNCTIONS(ValidationManager)

public:
    // The words outlive the reader.
    explicit SavedValidationReportReader(const SavedValidationWords& words);

    ReportValidation entryOf(const QSharedPointer<ImportFileNode>& node) const;

private:
    ValidationConfiguration configurationOf(const QString& fileName) const;
    static QDate dateOf(const QString& fileName);
    QString stationOf(const QSharedPointer<ImportFileNode>& node) const;
    // Station and location codes of the first record of a saved miniSEED file; empty when
    // it holds none.
    QString recordedStation(const QString& fileName) const;
    QString abstractOf(const ValidationConfiguration& configuration) const;
    QString resultsOf(const ValidationConfiguration& configuration) const;

    HalvorenLogger m_logger;
    const SavedValidationWords& m_words;
};

#endif // HALVOREN_SAVEDVALIDATIONREPORTREADER_H
