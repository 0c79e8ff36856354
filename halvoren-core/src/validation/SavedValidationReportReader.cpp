/*
 * Rebuilds a report entry from what a saved validation left on disk. entryOf takes the data file's
 * path from the node and gathers the rest around it: the configuration and two pictures from its
 * folder, the date from the folder's name, and the station from the first record or else from the
 * path. A part that can't be read leaves its field empty or invalid, and the entry is still
 * returned.
 */
#include "validation/SavedValidationReportReader.h"

#include "io/ImportFileNode.h"
#include "io/RegularFileOpening.h"
#include "log/LoggerFactory.h"
#include "validation/SavedValidationWords.h"
#include "validation/ValidationRecordWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>

#include <libmseed.h>

using namespace Halvoren::Core::Log;
using namespace ValidationRecordFiles;

namespace
{
// A saved validation's picture; none when the name is no regular file (a FIFO would wait).
QImage savedPicture(const QString& path)
{
    QFile file;
    if (!RegularFileOpening::open(file, path))
        return QImage();
    // Reads from the file already opened above instead of opening the path again. Data that can't
    // be decoded gives a null image, like a failed opening.
    return QImageReader(&file).read();
}
} // namespace

SavedValidationReportReader::SavedValidationReportReader(const SavedValidationWords& words)
    : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("ValidationManager")))
    , m_words(words)
{
}

ReportValidation SavedValidationReportReader::entryOf(const QSharedPointer<ImportFileNode>& node) const
{
    const QString fileName = node->getCompleteFileName();
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Intégration de la validation %1 dans le rapport").arg(fileName));
    // Read once and shared by the abstract and the results, so a missing file is reported once per
    // entry.
    const ValidationConfiguration configuration = configurationOf(fileName);
    // The extension stays on: this name becomes the key in ReportByChannel, which cuts it at the
    // first hyphen for the title.
    const QString channel = QFileInfo(fileName).fileName();
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Channel Name de la validation : %1").arg(channel));
    ReportValidation entry;
    entry.setCompleteFileName(fileName);
    entry.setValidationDate(dateOf(fileName));
    entry.setStation(stationOf(node));
    entry.setChannel(channel);
    entry.setVisualizationImage(savedPicture(folderOf(fileName) + QStringLiteral("/plot.png")));
    entry.setDspImage(savedPicture(folderOf(fileName) + QStringLiteral("/dsp.png")));
    entry.setAbstract(abstractOf(configuration));
    entry.setResults(resultsOf(configuration));
    return entry;
}

// Both failures return an empty configuration, from which abstractOf and resultsOf make empty
// texts because they test for each key.
ValidationConfiguration SavedValidationReportReader::configurationOf(const QString& fileName) const
{
    const QString iniPath = folderOf(fileName) + QLatin1Char('/') + iniFileName;
    QFile file;
    ValidationConfiguration configuration;
    // Tested apart from the opening so that an absent file gets its own message to the user; one
    // that exists but can't be opened returns without a message from here.
    if (!QFileInfo::exists(iniPath)) {
        HALVOREN_LOG(m_logger, LogLevels::ErrorToast,
                     tr("Impossible de récupérer la description de la validation %1 : le fichier %2 n'existe pas")
                         .arg(QDir::toNativeSeparators(folderOf(fileName)), iniFileName));
        return configuration;
    }
    if (!RegularFileOpening::open(file, iniPath, QIODevice::Text))
        return configuration;
    QTextStream stream(&file);
    stream >> configuration;
    return configuration;
}

// Reads the first eight characters of the folder's last path component as year, month and day:
// 20240305 gives 5 March 2024, and whatever follows is ignored. A part that is short or not
// numeric converts to 0, which makes the date invalid.
QDate SavedValidationReportReader::dateOf(const QString& fileName)
{
    const QString folder = folderOf(fileName).section(QLatin1Char('/'), -1);
    return QDate(folder.mid(0, 4).toInt(), folder.mid(4, 2).toInt(), folder.mid(6, 2).toInt());
}

QString SavedValidationReportReader::stationOf(const QSharedPointer<ImportFileNode>& node) const
{
    // The folder's name joins station and location; the records carry each as the device
    // sent it.
    const QString recorded = recordedStation(node->getCompleteFileName());
    if (!recorded.isEmpty())
        return recorded;
    // Falls back on the folder above the dated one: /data/ABC_00/20240305 gives ABC_00.
    const QStringList components = folderOf(node->getCompleteFileName()).split(QLatin1Char('/'));
    // Without a parent component there is no name to take, and the index below would be negative.
    if (components.size() < 2) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("le fichier %1 de validation du noeud %2 ne respecte pas le modèle des fichier de validation")
                         .arg(node->getCompleteFileName(), node->getName()));
        return QString();
    }
    return components.at(components.size() - 2);
}

// Returns the station of the file's first data record, with its location when there is one, or an
// empty string when no record can be read, which sends stationOf to the path.
QString SavedValidationReportReader::recordedStation(const QString& fileName) const
{
    MSFileParam* file = nullptr;
    MSRecord* record = nullptr;
    // Kept in a variable because constData points into it and the read below needs that memory.
    const QByteArray path = QFile::encodeName(fileName);
    QString station;
    // A record length of 0 lets libmseed detect it. The 1 skips anything that is not a data
    // record, and the 0 after it leaves the samples packed, as only the header is needed.
    if (ms_readmsr_r(&file, &record, path.constData(), 0, nullptr, nullptr, 1, 0, 0) == MS_NOERROR) {
        // The codes are copied into strings before the closing call frees the record; trimming
        // removes padding, so a blank code counts as empty.
        station = QString::fromLatin1(record->station).trimmed();
        const QString location = QString::fromLatin1(record->location).trimmed();
        // Station ABC with location 00 gives "ABC (localisation 00)"; with no location, ABC stands
        // alone.
        if (!station.isEmpty() && !location.isEmpty())
            station = tr("%1 (localisation %2)").arg(station, location);
    }
    // A null file name is how libmseed is told to close the file and free the record. It runs
    // after a failed read too, since the file may already be open by then.
    ms_readmsr_r(&file, &record, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    return station;
}

// Adds a section only for a key that the configuration contains, so an empty configuration gives
// an empty text and no bare labels.
QString SavedValidationReportReader::abstractOf(const ValidationConfiguration& configuration) const
{
    using namespace ValidationParameter;
    QString abstract;
    if (configuration.contains(CalibrationType))
        abstract += SavedValidationWords::labelled(
                        tr("Type de l'étallonage"),
                        m_words.calibrationName(configuration.value(CalibrationType).toString()))
            + lineFeed;
    if (configuration.contains(CalibrationParameters)) {
        abstract += SavedValidationWords::labelled(tr("Paramètre de l'étallonage")) + lineFeed;
        const QVariantMap parameters = configuration.value(CalibrationParameters).toMap();
        // QVariantMap iterates in ascending key order, so the lines follow the stored keys and not
        // the translated names.
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
            abstract += SavedValidationWords::labelled(m_words.parameterName(it.key()),
                                                       m_words.parameterValue(it.value().toString()))
                + lineFeed;
        // Closes the parameter block, and is added even when the map holds no parameter.
        abstract += lineFeed;
    }
    return abstract;
}

QString SavedValidationReportReader::resultsOf(const ValidationConfiguration& configuration) const
{
    using namespace ValidationParameter;
    QString results;
    // The commentary is printed as it was saved. The second line feed leaves a blank line before
    // the status.
    if (configuration.contains(Commentary))
        results += SavedValidationWords::labelled(tr("Commentaires")) + lineFeed
            + configuration.value(Commentary).toString() + lineFeed + lineFeed;
    // validation.ini keeps the words of the interface that saved it: the report gives its own.
    if (configuration.contains(ValidationStatus))
        results += SavedValidationWords::labelled(tr("Status de validation"),
                                                  m_words.status(configuration.value(ValidationStatus).toString()))
            + lineFeed;
    return results;
}
