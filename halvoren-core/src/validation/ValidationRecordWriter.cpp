/*
 * Writes one validation to disk as a folder holding its parameters, its samples in mseed form and
 * up to two pictures. write() has writeSaveFiles() fill a staging folder, with writeData() for the
 * samples, and then replaceFolder() swaps it into place. Failures travel back as a text that ends
 * in errorString(), and mseedFileName() is filled on success only. giveUp() raises a flag that the
 * steps look at between files and between blocks of samples, so a write stops at the next look
 * rather than at once.
 */
#include "validation/ValidationRecordWriter.h"

#include "validation/ValidationStagingFolder.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "io/ReplacingFileWriter.h"
#include "io/WriteFailureCause.h"
#include "io/mseed/WriterMSeed.h"
#include "log/LoggerFactory.h"
#include "utils/timeConversion/TimeConversion.h"
#include "utils/timeConversion/UtcText.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>

using namespace Halvoren::Core::Log;
using namespace ValidationRecordFiles;

ValidationRecordWriter::ValidationRecordWriter()
    : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("ValidationRecordWriter")))
{
}

bool ValidationRecordWriter::write(const QSharedPointer<Validation>& validation, const SeedCodes& codes)
{
    // Cleared first, so that a writer used again does not show the result of its previous write.
    m_mseedFileName.clear();
    m_errorString.clear();
    const QString fileName = validation->getFileName();
    const QString folder = folderOf(fileName);
    const QString folderName = folder.section(QLatin1Char('/'), -1);
    // The folder's name ends with the channel, so the channel is read back from after the last
    // dot: a folder ending in ".ABC.HHZ" for a run begun at 09:07 gives "HHZ-09-07.mseed".
    const QString channel = folderName.section(QLatin1Char('.'), -1);
    const double tStart = validation->getTStart();
    const QString mseedName = channel + QLatin1Char('-') + TimeConversion::getFileNameHour(tStart) + QLatin1Char('-')
        + TimeConversion::getFileNameMin(tStart) + QStringLiteral(".mseed");

    const auto fail = [this](const QString& reason) {
        m_errorString = reason;
        return false;
    };
    QString cause;
    if (!WriteFailureCause::makeFolderOf(folder, &cause))
        return fail(cause);

    // The files are written aside, then the folder takes the place of an earlier save whole,
    // so that a failure leaves no half-written validation and new data never sit beside
    // stale files.
    // Hidden, so that neither the watcher nor the browser takes it for a validation.
    ValidationStagingFolder written(folder);
    // make() gives zero on success, otherwise an error number that is put into words here.
    if (const int error = written.make())
        return fail(tr("création du dossier %1 impossible : %2").arg(written.path(), WriteFailureCause::reason(error)));
    QString reason;
    // The order matters: the earlier save is touched only once the new files are complete and the
    // write is not given up. After this last look a giveUp() no longer stops the swap, so
    // wasGivenUp() can be true for a write that succeeded.
    if (!writeSaveFiles(validation, codes, written.path(), mseedName, reason) || m_givenUp
        || !replaceFolder(written.path(), folder, reason))
        return fail(reason);
    // Told only after the rename, when the staging path has become the final folder; the failing
    // returns above skip it.
    written.placed();

    // Built from the final folder, since the staging path no longer exists.
    m_mseedFileName = folder + QLatin1Char('/') + mseedName;
    return true;
}

void ValidationRecordWriter::giveUp()
{
    // write() does not lower the flag again, so a writer given up stays so for later writes.
    m_givenUp = true;
}

bool ValidationRecordWriter::wasGivenUp() const
{
    return m_givenUp;
}

QString ValidationRecordWriter::mseedFileName() const { return m_mseedFileName; }

QString ValidationRecordWriter::errorString() const { return m_errorString; }

bool ValidationRecordWriter::writeData(const QString& fileName, const PDataContainer& container,
                                       const SeedCodes& codes, double tStart, double tEnd, QString& cause) const
{
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Écriture des données dans le fichier %1 au format mSeed ").arg(fileName));
    if (!container) {
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Aucune donnée à écrire dans le fichier %1 ").arg(fileName));
        cause = tr("aucune donnée");
        return false;
    }
    const QString& network = codes.network;
    const QString& station = codes.station;
    const QString& location = codes.location;
    const QString& channel = codes.channel;
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("récupération des paquets pour la plage de temps %1 - %2")
                     .arg(UtcText::toMillisecond(tStart), UtcText::toMillisecond(tEnd)));

    // An earlier save of the same validation is replaced, not appended to.
    WriterMSeed writer;
    writer.enableOverWrite(true);
    if (!writer.setFileName(fileName)) {
        cause = writer.errorString();
        return false;
    }

    bool written = true;
    // The data worker waits until the whole range is written.
    DataContainer::ReadLocker locker(*container);
    const QList<ContinuousDataPacket*> chains = container->packetsForRange(tStart, tEnd);
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("network: %1, station %2, location %3, channel %4 ").arg(network, station, location, channel));
    const QString unit = container->unit();
    for (const ContinuousDataPacket* chain : chains) {
        // A chain with no point in the range gives -1 and is skipped. If that holds for all
        // chains, no packet is written and the result is still true.
        const Range range = chain->getIndexesForRange(tStart, tEnd);
        if (range.idx1 == -1 || range.idx2 == -1)
            continue;
        // The blocks from the one holding the first point in range to the one holding the
        // last, cut to the range: the record holds the samples of its span, no others.
        const auto last = chain->at(range.idx2).dataBlocIt();
        // The last block belongs to the range, so the loop has no condition and leaves after
        // handling it; a range inside a single block makes one pass.
        for (auto block = chain->at(range.idx1).dataBlocIt();; ++block) {
            const QVector<double> values = block->getRawValues();
            // Both bounds are inclusive. For samples at 9.8, 9.9, 10.0, 10.1 and 10.2 and a range
            // from 10.0 to 10.1, first is 2 and end is 4, so two samples are kept.
            int first = 0;
            while (first < values.size() && block->time(first) < tStart)
                ++first;
            int end = values.size();
            while (end > first && block->time(end - 1) > tEnd)
                --end;
            // No cause is set here: wasGivenUp() is what tells this stop from a failure.
            if (m_givenUp)
                return false;
            DataPacket packet;
            packet.values = values.mid(first, end - first);
            // The packet starts at its first kept sample, not at the start of the block; with the
            // block's own time, a trimmed packet would be dated too early.
            packet.timestamp = block->time(first);
            packet.frequency = block->fe();
            packet.sensibility = block->sensitivity();
            packet.unit = unit;
            writer.setNetwork(network);
            writer.setStation(station);
            writer.setLocation(location);
            writer.setChannel(channel);
            writer.setDataPacket(packet);
            // write() stands before the && so that later blocks are still written after a failure,
            // while one failure keeps the result false.
            if (!packet.values.isEmpty())
                written = writer.write() && written;
            if (block == last)
                break;
        }
    }
    if (!written)
        cause = writer.errorString();
    return written;
}

// Stops at the first file that fails. What was already written stays in the staging folder, which
// write() then does not put in place.
bool ValidationRecordWriter::writeSaveFiles(const QSharedPointer<Validation>& validation, const SeedCodes& codes,
                                            const QString& folder, const QString& mseedName, QString& reason) const
{
    // Each step names its file and the system's cause, as the recorders do.
    const auto fail = [&reason](const QString& file, const QString& cause) {
        reason = tr("fichier %1, %2").arg(file, cause);
        return false;
    };
    // Given up, the write stops before its next file.
    if (m_givenUp)
        return false;
    ReplacingFileWriter ini(folder + QLatin1Char('/') + iniFileName);
    if (!ini.open())
        return fail(iniFileName, ini.errorString());
    {
        // The stream buffers its text: it is flushed, and gone at the end of this block, before
        // commit() finishes the file.
        QTextStream stream(ini.device());
        stream << validation->getValidationParamters();
        stream.flush();
    }
    if (!ini.commit())
        return fail(iniFileName, ini.errorString());

    QString cause;
    // When given up, the samples are skipped and the reason names the file with an empty cause.
    if (m_givenUp || !writeData(folder + QLatin1Char('/') + mseedName, validation->getData(), codes,
                   validation->getTStart(), validation->getTEnd(), cause))
        return fail(mseedName, cause);

    const QImage dspImage = validation->getDspImage();
    if (m_givenUp) {
        return false;
    } else if (dspImage.isNull()) {
        // A missing picture is no failure: the record is saved without that file. The plot below
        // follows the same rule.
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("L'image de la dsp liée à la validation vaut null: aucun fichier image n'est généré"));
    } else if (!ReplacingFileWriter::writeImage(dspImage, folder + QStringLiteral("/dsp.png"), &cause)) {
        return fail(QStringLiteral("dsp.png"), cause);
    }

    const QImage plotImage = validation->getVisuImage();
    if (m_givenUp) {
        return false;
    } else if (plotImage.isNull()) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("L'image de la visualisation des données liées à la validation vaut null: aucun "
                                    "fichier image n'est généré"));
    } else if (!ReplacingFileWriter::writeImage(plotImage, folder + QStringLiteral("/plot.png"), &cause)) {
        return fail(QStringLiteral("plot.png"), cause);
    }
    return true;
}

// Moves the earlier save aside, puts the new folder in its place, then deletes the old one. A
// folder "X" waits as ".X.previous" meanwhile, so that it can be brought back if the second rename
// fails.
bool ValidationRecordWriter::replaceFolder(const QString& writtenFolder, const QString& folder, QString& reason) const
{
    QDir parent(folderOf(folder));
    const QString name = QFileInfo(folder).fileName();
    // Hidden, so that neither the watcher nor the browser takes it for a validation.
    const QString previous = QStringLiteral(".%1.previous").arg(name);
    // A leftover from an interrupted save would make the rename to this name fail.
    QDir(parent.filePath(previous)).removeRecursively();

    const bool hadPrevious = QFileInfo::exists(folder);
    // Cleared so that a rename failing without setting errno does not report an older error.
    errno = 0;
    if (hadPrevious && !parent.rename(name, previous)) {
        reason = tr("impossible de remplacer la sauvegarde existante (%1)").arg(WriteFailureCause::reason(errno));
        return false;
    }
    if (!QDir().rename(writtenFolder, folder)) {
        // Kept before the earlier save is moved back, as that rename may change errno.
        const int error = errno;
        if (hadPrevious)
            parent.rename(previous, name);
        reason = tr("impossible de mettre la sauvegarde en place (%1)").arg(WriteFailureCause::reason(error));
        return false;
    }
    // Deleted only once the new save is in place. The result is not checked: whatever remains is
    // cleared by the next save of this folder.
    if (hadPrevious)
        QDir(parent.filePath(previous)).removeRecursively();
    return true;
}
