/*
 * Drives a firmware update from the file to the device's install request. The file becomes a
 * full-size image with its checksum, the device stops digitizing, and the image goes out block by
 * block with a commit after each full page; the install is requested only when the device's
 * checksum equals ours. Each step waits for its answer before the next, and the first failure
 * skips the rest and ends in error(). The private object holds the image, the position in it and
 * the progress, which loading the file resets.
 */
#include "Sequences/VR7UploadFirmwareSequence.h"

#include "commands/VR7Command.h"
#include "frames/VR7FrameManager.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/VR7FirmwareImage.h"
#include "Utils/VR7OperatorEnd.h"

using namespace Halvoren::Core::Log;

namespace {

// Progress units: one per byte of a block sent, and ten for each page commit and for the
// stop, the checksum and the transfer requests.
const float BlockProgress = VR7FirmwareImage::BlockSize;
const float StepProgress = 10;
// The deltas reported during a complete run add up to this total: a step added to the update needs
// its share here, or the fraction passes 1.
const float UpdateProgress =
    VR7FirmwareImage::BlockCount * BlockProgress + VR7FirmwareImage::PageCount * StepProgress + 3 * StepProgress;

} // namespace

class VR7UploadFirmwareSequencePrivate
{
public:
    explicit VR7UploadFirmwareSequencePrivate(VR7UploadFirmwareSequence* owner) : q(owner) {}

    void notifyProgressionChanged(const QString& message, float delta);
    bool loadFirmware();
    bool uploadPageBloc();

    VR7UploadFirmwareSequence* q;
    float m_currentProgress = 0;
    // Divisor of the fraction, so never zero; 100 only serves until the file is loaded and the
    // real total replaces it.
    float m_maxProgress = 100;
    QString m_firmwareFilePath;
    QByteArray m_firmware;
    unsigned int m_firmwareChecksum = 0;
    int m_currentPageIdx = 0;
    // Counts blocks over the whole image, without restarting at each page: it gives the offset in
    // the image, and its remainder by BlocksPerPage the place in the page.
    int m_currentPageBlocIdx = 0;
};

void VR7UploadFirmwareSequencePrivate::notifyProgressionChanged(const QString& message, float delta)
{
    // Callers report a step just before running it, so the fraction, from 0 to 1, already includes
    // the step under way.
    m_currentProgress += delta;
    Q_EMIT q->progressChanged(message, m_currentProgress / m_maxProgress);
}

bool VR7UploadFirmwareSequencePrivate::loadFirmware()
{
    const HalvorenLogger& logger = q->m_logger;
    HALVOREN_LOG(logger, LogLevels::Debug, QStringLiteral("Lecture du firmware depuis le fichier %1...").arg(m_firmwareFilePath));
    QByteArray content;
    QString reason;
    if (!VR7FirmwareImage::load(m_firmwareFilePath, &content, &reason)) {
        HALVOREN_LOG(logger, LogLevels::Error, VR7FirmwareImage::refusedFileText(m_firmwareFilePath, reason));
        return false;
    }
    HALVOREN_LOG(logger, LogLevels::Debug, QStringLiteral("Taille du firmware chargé = %1").arg(content.size()));
    m_firmware = VR7FirmwareImage::updateImage(content);
    m_currentPageIdx = 0;
    m_currentPageBlocIdx = 0;
    // Taken over the image as sent, not over the file's content, because the device sums what it
    // received.
    m_firmwareChecksum = VR7FirmwareImage::checksum(m_firmware);
    HALVOREN_LOG(logger, LogLevels::Info, VR7UploadFirmwareSequence::tr("Checksum calculé = %1").arg(m_firmwareChecksum));
    m_currentProgress = 0;
    m_maxProgress = UpdateProgress;
    return true;
}

bool VR7UploadFirmwareSequencePrivate::uploadPageBloc()
{
    const HalvorenLogger& logger = q->m_logger;
    const int first = m_currentPageBlocIdx * VR7FirmwareImage::BlockSize;
    const QByteArray block = m_firmware.mid(first, VR7FirmwareImage::BlockSize);
    const int blockNumber = m_currentPageBlocIdx + 1;
    HALVOREN_LOG(logger, LogLevels::Trace, QStringLiteral("Transfert des bytes du firmware %1 à %2 pour le bloc %3")
                                               .arg(first)
                                               .arg(first + block.size())
                                               .arg(blockNumber));
    // With four blocks a page, block index 5 is read at 5 * BlockSize in the image and sent as
    // place 1 of its page.
    const QByteArray sentence = q->m_frameManager->sentences().getUploadPageBlockCommand(
        static_cast<unsigned char>(m_currentPageBlocIdx % VR7FirmwareImage::BlocksPerPage),
        VR7FirmwareImage::blockLetters(block));
    if (!q->runCommand(sentence, OK_FRAME)) {
        HALVOREN_LOG(logger, LogLevels::Info, VR7UploadFirmwareSequence::tr("Échec de l'upload du bloc %1").arg(blockNumber));
        return false;
    }
    HALVOREN_LOG(logger, LogLevels::Debug, QStringLiteral("Bloc %1 uploadé avec succès").arg(blockNumber));
    // Moves on only after the device's OK; uploadPages() tests the new value to find the end of a
    // page.
    ++m_currentPageBlocIdx;
    return true;
}

VR7UploadFirmwareSequence::VR7UploadFirmwareSequence(QObject* parent)
    : VR7Sequence(parent), d(new VR7UploadFirmwareSequencePrivate(this))
{
}

VR7UploadFirmwareSequence::~VR7UploadFirmwareSequence() = default;

void VR7UploadFirmwareSequence::setFirmwareFilePath(const QString& firmwareFilePath)
{
    d->m_firmwareFilePath = firmwareFilePath;
}

void VR7UploadFirmwareSequence::start()
{
    // The commands below wait in nested event loops, where the owner may release the sequence; the
    // scope keeps it alive until this method returns.
    const RunningScope running(this);
    Q_EMIT started();
    d->m_currentProgress = 0;
    d->m_maxProgress = 100;
    d->notifyProgressionChanged(tr("Lecture du firmware en cours..."), 0);

    // The file is read before anything is sent, so a refused one ends the run with the device
    // still digitizing.
    bool ok = d->loadFirmware();
    if (ok) {
        d->notifyProgressionChanged(tr("Arrêt des opérations de numérisation..."), StepProgress);
        ok = runCommand(m_frameManager->sentences().getStopCommand(), OK_FRAME);
        if (!ok)
            VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::Error,
                                        tr("Échec de l'arrêt des opérations de numérisation"));
    }
    // The short-circuit keeps the order: no page goes out unless the stop was acknowledged, and no
    // checksum is asked before the last page is committed.
    ok = ok && uploadPages() && checkFirmwareChecksum();
    if (ok) {
        const QString text = tr("Transfert du firmware vers la zone principale");
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Transfert du firmware vers la zone principale"));
        d->notifyProgressionChanged(text, StepProgress);
        // Sent directly rather than through runCommand(): no answer frame is checked, so
        // finished() tells that the request went out, not that the install is complete.
        ok = m_deviceManager->sendCommand(m_frameManager->sentences().getTransferFirmwareCommand(), 0);
    }
    if (!ok) {
        Q_EMIT error();
        VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::Warn,
                                    tr("Erreur détectée lors de l'upload du firmware"),
                                    tr("le logiciel interne n'a pas été installé"));
        return;
    }
    // The transfer step already brought the fraction to its end; a delta of 0 changes the text
    // alone.
    d->notifyProgressionChanged(tr("Transfert du firmware fini"), 0);
    Q_EMIT finished();
}

bool VR7UploadFirmwareSequence::uploadPages()
{
    d->m_currentPageIdx = 0;
    d->m_currentPageBlocIdx = 0;
    // Each turn sends one block. The page index moves only after a commit, so the loop cannot end
    // with a page sent but not committed.
    while (d->m_currentPageIdx < VR7FirmwareImage::PageCount) {
        const QString text =
            tr("Transfert de la page %1/%2").arg(d->m_currentPageIdx + 1).arg(VR7FirmwareImage::PageCount);
        d->notifyProgressionChanged(text, BlockProgress);
        if (!d->uploadPageBloc())
            return false;
        // The index was already advanced: with four blocks a page, 1, 2 and 3 go on to the next
        // block, and 4 leaves a remainder of 0 and commits the page.
        if (d->m_currentPageBlocIdx % VR7FirmwareImage::BlocksPerPage != 0)
            continue;
        d->notifyProgressionChanged(text, StepProgress);
        const int pageNumber = d->m_currentPageIdx + 1;
        const unsigned int pageIndex = static_cast<unsigned int>(d->m_currentPageIdx);
        // The device gets the page index from 0, while the texts count pages from 1.
        if (!runCommand(m_frameManager->sentences().getTransferPageCommand(pageIndex), OK_FRAME)) {
            VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::Error,
                                        tr("Échec du transfet de la page %1").arg(pageNumber));
            return false;
        }
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Page %1 transférée avec succès").arg(pageNumber));
        ++d->m_currentPageIdx;
    }
    return true;
}

bool VR7UploadFirmwareSequence::checkFirmwareChecksum()
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, tr("Calcul de la somme de contrôle du firmware"));
    d->notifyProgressionChanged(tr("Calcul de la somme du contrôle du firmware"), StepProgress);
    VR7Frame answer;
    if (!runCommand(m_frameManager->sentences().getComputeFirmwareChecksumCommand(), FIRMWARE_CHECKSUM_FRAME,
                    &answer)) {
        VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::Error,
                                    tr("Échec du calcul du checksum du firmware"));
        return false;
    }
    // Exactly one field is expected; an answer of the right type with none or several is refused
    // before first() is read.
    if (answer.fields.size() != 1) {
        HALVOREN_LOG(m_logger, LogLevels::Warn, tr("La somme de contrôle du firmware n'a pas été reçue..."));
        return false;
    }
    // The device writes the 32 bits as a signed decimal.
    const auto deviceChecksum = static_cast<quint32>(answer.fields.first().trimmed().toInt());
    // An answer of "-1" has become 4294967295 here, comparable with our unsigned sum; text that
    // does not parse as an int gives 0.
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Somme de contrôle calculée par le VR7 : %1").arg(deviceChecksum));
    if (deviceChecksum != d->m_firmwareChecksum) {
        HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Les sommes de de contrôle diffèrents, HALVOREN=%1, VR7=%2")
                                                    .arg(d->m_firmwareChecksum, 0, 16)
                                                    .arg(deviceChecksum, 0, 16));
        return false;
    }
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Les sommes de contrôle sont identiques"));
    return true;
}

// True only when the expected frame came. When a sentence was executed, `response` is filled
// whatever the result, so callers test the return value before reading it; an empty sentence
// leaves it untouched.
bool VR7UploadFirmwareSequence::runCommand(const QByteArray& sentence, FRAMETYPE answer, VR7Frame* response)
{
    // An empty sentence is one the builder refused: nothing is sent.
    if (sentence.isEmpty())
        return false;
    VR7Command command;
    command.setCommand(sentence);
    command.setExpectedFrameType(answer, true);
    executeCmd(command);
    if (response)
        *response = command.response();
    return command.result() == VR7Command::Ok;
}
