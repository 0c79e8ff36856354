#ifndef HALVOREN_VALIDATIONRECORDWRITER_H
#define HALVOREN_VALIDATIONRECORDWRITER_H

#include "HalvorenPluginTypes.h"
#include "ILogger.h"
#include "validation/Validation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSharedPointer>
#include <QString>

#include <atomic>

// What a record's folder holds, known to its writer and to the readers of saved records.
namespace ValidationRecordFiles
{
const QString iniFileName = QStringLiteral("validation.ini");
// The folder part of a path, before its last "/".
inline QString folderOf(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}
}

// Writes a validation record to disk: its settings, the miniSEED of its span and its two
// pictures, in a folder written aside that then takes the place of an earlier save whole.
// What the record holds and when it may be saved are the ValidationManager's, whose texts
// these are.
class ValidationRecordWriter
{
    Q_DECLARE_TR_FUNCTIONS(ValidationManager)

public:
    // The codes the miniSEED records carry.
    struct SeedCodes
    {
        QString network;
        QString station;
        QString location;
        QString channel;
    };

    // Runs on any thread: it reads nothing but the record and the data it holds.
    ValidationRecordWriter();

    // Writes the record's folder whole, replacing an earlier save of it, or leaves the save
    // folder as it was; false with the reason in errorString() on failure, or when given up.
    bool write(const QSharedPointer<Validation>& validation, const SeedCodes& codes);
    // From any thread: the write stops before its next file (or its next block of samples),
    // its folder written aside removed, an earlier save left in place. One already putting
    // its folder in place ends.
    void giveUp();
    bool wasGivenUp() const;
    // The miniSEED file of the last record written.
    QString mseedFileName() const;
    QString errorString() const;

private:
    // False with the writer's cause when the file could not be written.
    bool writeData(const QString& fileName, const PDataContainer& container, const SeedCodes& codes, double tStart,
                   double tEnd, QString& cause) const;
    // Writes the four files of the record into `folder`; false with the reason on failure.
    bool writeSaveFiles(const QSharedPointer<Validation>& validation, const SeedCodes& codes, const QString& folder,
                        const QString& mseedName, QString& reason) const;
    // Moves the written folder in place of the record's folder, whole.
    bool replaceFolder(const QString& writtenFolder, const QString& folder, QString& reason) const;

    HalvorenLogger m_logger;
    QString m_mseedFileName;
    QString m_errorString;
    std::atomic_bool m_givenUp{false};
};

#endif // HALVOREN_VALIDATIONRECORDWRITER_H
