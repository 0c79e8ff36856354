/*
 * Reads two files into memory, then sends them to the microcontroller's boot monitor as short text
 * commands and raw bytes, reporting progress on the way. start() chains the steps of the private
 * class, and the first one to return false stops those after it. The load steps fill m_firmware
 * and m_firstStage, which the upload steps pass through sendCommand() and sendBytes() to the
 * device manager's sendByte(). As no answer is read, success means only that sendByte() returned
 * true for each byte.
 */
#include "Sequences/VR7BaseUploadFirmwareSequence.h"

#include "transports/VR7DeviceManager.h"
#include "Utils/VR7FirmwareImage.h"

#include <QFile>

using namespace Halvoren::Core::Log;

namespace {

// In the monitor's syntax "w" reads the word at an address and "W" writes a value there.
const char* const initCmds[] = {"wffffee40,4#", "wfffff240,4#", "Wfffff410,4000000#", "Wfffff430,4000000#"};
// Hexadecimal digits without a prefix, because loadCommand() puts them into the command text as
// they stand.
const QByteArray ImageLoadAddress = QByteArrayLiteral("302000");
// This lies 0x1000 (4096) bytes below the image, so the 3956 bytes of the first stage end before
// 0x302000. A program larger than that gap would overwrite the start of the image, which is loaded
// before it.
const QByteArray FirstStageLoadAddress = QByteArrayLiteral("301000");
const QByteArray EndOfTransfer = QByteArrayLiteral("#");
// Each transfer reports 40 steps of 0.01 between its start and end commands.
const int TransferSteps = 40;
// The shares of a full run add up to 1: 0.02 for reading the image, 4 x 0.02 for the
// initialisation commands, 0.02 + 0.40 + 0.02 for the image, and 0.02 + 0.40 + 0.02 + 0.02 for the
// first stage and its jump. Adding or removing a step means sharing them out again.
const float TransferStep = 0.01f;
const float CommandStep = 0.02f;
// 40 steps of 98 bytes cover 3920 of the 3956 bytes, and the last 36 go out without a step. Change
// it together with FirstStageSize.
const int FirstStageStepBytes = 98;

// The size is the number of data bytes in upper-case hexadecimal: 3956 bytes at 301000 give
// S301000,F74#.
QByteArray loadCommand(const QByteArray& address, int size)
{
    return 'S' + address + ',' + QByteArray::number(size, 16).toUpper() + '#';
}

} // namespace

class VR7BaseUploadFirmwareSequencePrivate
{
public:
    explicit VR7BaseUploadFirmwareSequencePrivate(VR7BaseUploadFirmwareSequence* owner) : q(owner) {}

    void notifyProgressionChanged(const QString& message, float delta);
    bool loadFirmware();
    bool loadFirstStage();
    bool initBaseUpload();
    bool uploadFirmware();
    bool uploadFirstStage();
    bool sendCommand(const QByteArray& bytes);
    // Sends the bytes one by one, reporting a step after every stepBytes of them.
    bool sendBytes(const QByteArray& bytes, int stepBytes);
    QString transferText() const;

    // Not owned: the sequence owns this object through its d pointer, so q outlives it.
    VR7BaseUploadFirmwareSequence* q;
    // Sum of the shares reported so far. loadFirmware() sets it back to 0, so it has to stay the
    // first step for a second start() to count afresh.
    float m_currentProgress = 0;
    QString m_firmwareFilePath;
    QByteArray m_firmware;
    QString m_firstStageFilePath;
    QByteArray m_firstStage;
};

void VR7BaseUploadFirmwareSequencePrivate::notifyProgressionChanged(const QString& message, float delta)
{
    m_currentProgress += delta;
    HALVOREN_LOG(q->m_logger, LogLevels::Trace,
                 QStringLiteral("Progression +%1 -> %2)").arg(static_cast<double>(delta)).arg(static_cast<double>(m_currentProgress)));
    Q_EMIT q->progressChanged(message, m_currentProgress);
}

bool VR7BaseUploadFirmwareSequencePrivate::loadFirmware()
{
    const HalvorenLogger& logger = q->m_logger;
    m_currentProgress = 0;
    notifyProgressionChanged(VR7BaseUploadFirmwareSequence::tr("Lecture du firmware en cours..."), 0);
    HALVOREN_LOG(logger, LogLevels::Debug, QStringLiteral("Lecture du firmware depuis le fichier %1...").arg(m_firmwareFilePath));
    QByteArray content;
    QString reason;
    if (!VR7FirmwareImage::load(m_firmwareFilePath, &content, &reason)) {
        HALVOREN_LOG(logger, LogLevels::Error, VR7FirmwareImage::refusedFileText(m_firmwareFilePath, reason));
        return false;
    }
    HALVOREN_LOG(logger, LogLevels::Debug, QStringLiteral("Taille du firmware chargé = %1").arg(content.size()));
    // The bytes sent are those factoryImage() returns, not the file's own, so the load command
    // must take its size from m_firmware. The size logged above is the file's.
    m_firmware = VR7FirmwareImage::factoryImage(content);
    notifyProgressionChanged(VR7BaseUploadFirmwareSequence::tr("Firmware chargé avec succès"), CommandStep);
    return true;
}

bool VR7BaseUploadFirmwareSequencePrivate::loadFirstStage()
{
    QFile file(m_firstStageFilePath);
    if (m_firstStageFilePath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        HALVOREN_LOG(q->m_logger, LogLevels::Error,
                     VR7BaseUploadFirmwareSequence::tr("Programme de premier étage introuvable ou illisible : %1")
                         .arg(m_firstStageFilePath));
        return false;
    }
    m_firstStage = file.readAll();
    // The size must match exactly: a file one byte short or long is refused here, before anything
    // has been sent.
    if (m_firstStage.size() != VR7BaseUploadFirmwareSequence::FirstStageSize) {
        HALVOREN_LOG(q->m_logger, LogLevels::Error,
                     VR7BaseUploadFirmwareSequence::tr("Le programme de premier étage %1 doit faire %2 octets, taille lue = %3")
                         .arg(m_firstStageFilePath)
                         .arg(VR7BaseUploadFirmwareSequence::FirstStageSize)
                         .arg(m_firstStage.size()));
        return false;
    }
    return true;
}

bool VR7BaseUploadFirmwareSequencePrivate::initBaseUpload()
{
    for (const char* command : initCmds) {
        HALVOREN_LOG(q->m_logger, LogLevels::Debug,
                     QStringLiteral("Envoi de la commande d'initialisation %1").arg(QLatin1String(command)));
        if (!sendCommand(command))
            return false;
        notifyProgressionChanged(VR7BaseUploadFirmwareSequence::tr("Envoi des commandes d'initialisation du téléchargement..."),
                                 CommandStep);
    }
    return true;
}

QString VR7BaseUploadFirmwareSequencePrivate::transferText() const
{
    return VR7BaseUploadFirmwareSequence::tr("Téléchargment du firmware en cours...");
}

// Sends the load command, the data, then a lone end mark. A failure part-way returns at once and
// sends nothing to cancel the transfer, so the bytes already sent stay sent.
bool VR7BaseUploadFirmwareSequencePrivate::uploadFirmware()
{
    const HalvorenLogger& logger = q->m_logger;
    const QByteArray start = loadCommand(ImageLoadAddress, m_firmware.size());
    HALVOREN_LOG(logger, LogLevels::Debug,
                 QStringLiteral("uploadFirmware, Envoi de la commande de début de transfert %1").arg(QLatin1String(start)));
    if (!sendCommand(start))
        return false;
    notifyProgressionChanged(transferText(), CommandStep);

    HALVOREN_LOG(logger, LogLevels::Debug, QStringLiteral("uploadFirmware, Début du transfert des bytes du firmware"));
    // The division rounds down, so the data can hold more than 40 steps: 1030 bytes give steps of
    // 25 bytes, reached 41 times, of which sendBytes() reports 40.
    if (!sendBytes(m_firmware, m_firmware.size() / TransferSteps))
        return false;
    HALVOREN_LOG(logger, LogLevels::Debug, QStringLiteral("uploadFirmware, Fin du transfert des bytes du firmware"));
    HALVOREN_LOG(logger, LogLevels::Debug,
                 QStringLiteral("uploadFirmware, Envoi de la commande de fin de transfert %1").arg(QLatin1String(EndOfTransfer)));
    if (!sendCommand(EndOfTransfer))
        return false;
    notifyProgressionChanged(transferText(), CommandStep);
    return true;
}

bool VR7BaseUploadFirmwareSequencePrivate::uploadFirstStage()
{
    const HalvorenLogger& logger = q->m_logger;
    const QByteArray start = loadCommand(FirstStageLoadAddress, m_firstStage.size());
    HALVOREN_LOG(logger, LogLevels::Debug,
                 QStringLiteral("uploadFirstStage, Envoi de la commande de début de transfert %1").arg(QLatin1String(start)));
    if (!sendCommand(start))
        return false;
    notifyProgressionChanged(transferText(), CommandStep);

    HALVOREN_LOG(logger, LogLevels::Debug, QStringLiteral("uploadFirstStage, Début du transfert des bytes du firmware"));
    if (!sendBytes(m_firstStage, FirstStageStepBytes))
        return false;
    HALVOREN_LOG(logger, LogLevels::Debug, QStringLiteral("uploadFirstStage, Fin du transfert des bytes du firmware"));
    HALVOREN_LOG(logger, LogLevels::Debug,
                 QStringLiteral("uploadFirstStage, Envoi de la commande de fin de transfert %1").arg(QLatin1String(EndOfTransfer)));
    if (!sendCommand(EndOfTransfer))
        return false;
    notifyProgressionChanged(transferText(), CommandStep);

    // The jump comes last because it starts the program just loaded, and by then the image must be
    // in place too.
    const QByteArray jump = 'G' + FirstStageLoadAddress + '#';
    HALVOREN_LOG(logger, LogLevels::Debug,
                 QStringLiteral("uploadFirstStage, Envoi pour sauter à l'adresse de la mémoire flash' %1").arg(QLatin1String(jump)));
    if (!sendCommand(jump))
        return false;
    // The address in this text is written out by hand and has to follow FirstStageLoadAddress if
    // that changes.
    notifyProgressionChanged(VR7BaseUploadFirmwareSequence::tr("Envoi commande pour sauter à l'adresse 0x301000"), CommandStep);
    return true;
}

// Stops at the first byte that cannot be sent, so the monitor may be left with the beginning of a
// command. Reports no progress itself: callers add the share once the whole command is out.
bool VR7BaseUploadFirmwareSequencePrivate::sendCommand(const QByteArray& bytes)
{
    for (const char byte : bytes) {
        if (!q->m_deviceManager->sendByte(byte))
            return false;
    }
    return true;
}

bool VR7BaseUploadFirmwareSequencePrivate::sendBytes(const QByteArray& bytes, int stepBytes)
{
    int steps = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        if (!q->m_deviceManager->sendByte(bytes.at(i)))
            return false;
        // No more than the transfer's share of progress, whatever the size.
        if ((i + 1) % stepBytes == 0 && steps < TransferSteps) {
            ++steps;
            notifyProgressionChanged(transferText(), TransferStep);
        }
    }
    return true;
}

VR7BaseUploadFirmwareSequence::VR7BaseUploadFirmwareSequence(QObject* parent)
    : VR7Sequence(parent), d(new VR7BaseUploadFirmwareSequencePrivate(this))
{
}

// Defined here, where the private class is complete, as QScopedPointer needs the full type to
// delete it.
VR7BaseUploadFirmwareSequence::~VR7BaseUploadFirmwareSequence() = default;

void VR7BaseUploadFirmwareSequence::setFirmwareFilePath(const QString& firmwareFilePath)
{
    d->m_firmwareFilePath = firmwareFilePath;
}

void VR7BaseUploadFirmwareSequence::setFirstStageFilePath(const QString& firstStageFilePath)
{
    d->m_firstStageFilePath = firstStageFilePath;
}

bool VR7BaseUploadFirmwareSequence::processFrameBuffer()
{
    return false;
}

void VR7BaseUploadFirmwareSequence::start()
{
    const RunningScope running(this);
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Début du téléchargement du firmware"));
    Q_EMIT started();
    // Both files are read before the first byte goes out: a half-programmed
    // microcontroller is worse than an untouched one.
    const bool ok = d->loadFirmware() && d->loadFirstStage() && d->initBaseUpload() && d->uploadFirmware()
                    && d->uploadFirstStage();
    if (!ok) {
        Q_EMIT error();
        return;
    }
    // Sent as an exact 1, since a float total built from shares such as 0.01 can end slightly off
    // it.
    Q_EMIT progressChanged(tr("Téléchargment vers le VR7 terminé"), 1.0f);
    Q_EMIT finished();
    // d is still read after finished(), so a directly connected slot must not delete the sequence
    // on the spot.
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Valuer finale de la progresson = %1").arg(static_cast<double>(d->m_currentProgress)));
}
