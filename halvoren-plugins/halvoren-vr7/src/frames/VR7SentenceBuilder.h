#ifndef VR7SENTENCEBUILDER_H
#define VR7SENTENCEBUILDER_H

#include "ILogger.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSharedPointer>

class VR7InternalConfiguration;
class VR7PeriodicCalibrationParameters;

// The sentences sent to the device: control sentences ("$PVR7...") and SeedLink commands,
// each framed with its checksum and line end. Each builder returns the complete sentence;
// a sentence whose fields would hold a protocol separator is refused: empty result and an
// error log. The frame manager holds one, set with its own logger.
class VR7SentenceBuilder
{
    Q_DECLARE_TR_FUNCTIONS(VR7FrameManager)
public:
    VR7SentenceBuilder();
    void setLogger(HalvorenLogger logger);

    // The XOR of the bytes, checksum of both forms; incoming sentences are checked with it.
    static char computeChecksum(const QByteArray& ba);
    QByteArray buildNMEACommand(const QByteArray& rawCmd) const;
    QByteArray buildSEEDLinkCommand(const QByteArray& rawCmd) const;

    QByteArray getRequestOperationnalConfigCommand() const;
    QByteArray getChangeLEDStateCommand(bool enable) const;
    QByteArray getChangeOperationnalConfigCommand(QSharedPointer<VR7InternalConfiguration> configuration) const;
    QByteArray getWriteOperationnalConfigCommand() const;
    QByteArray getRequestStatCommand() const;
    QByteArray getRequestADCEnvCommand() const;
    QByteArray getRequestCardIdCommand() const;
    QByteArray getChangeCardIdCommand(const QByteArray& serialId) const;
    QByteArray getRequestFlashCommand() const;
    QByteArray getRequestPPSCommand() const;
    QByteArray getStartSinusCalibrationCommand(int frequency, int amplitude, int repeat) const;
    QByteArray getStartMLSCalibrationCommand(int order, int amplitude, int repeat) const;
    QByteArray getStopCalibCommand() const;
    // Whether bytes the operator typed are that stop as the device takes it: its body exactly,
    // between "$" and a line end, with its checksum (either case of hexadecimal digits) or none.
    bool isStopCalibCommand(const QByteArray& sentence) const;
    QByteArray getRequestPeriodicCalCommand() const;
    QByteArray getApplyPeriodicCalCommand(VR7PeriodicCalibrationParameters* parameters) const;
    QByteArray getRequestWorkConfCommand() const;
    QByteArray getWipeDataCommand() const;
    QByteArray getWipeAllCommand() const;
    QByteArray getRebootCommand() const;
    QByteArray getRebootPPSCardCommand() const;
    QByteArray getRebootK4RCardCommand() const;
    QByteArray getStopCommand() const;
    QByteArray getUploadPageBlockCommand(unsigned char blockNumber, const QByteArray& blockContent) const;
    QByteArray getTransferPageCommand(unsigned int pageIdx) const;
    QByteArray getComputeFirmwareChecksumCommand() const;
    QByteArray getTransferFirmwareCommand() const;
    QByteArray getEnterSEEDLinkCommand() const;
    QByteArray getSelectChannelCommand(const QByteArray& channelFilter) const;
    QByteArray getStartAcquisitionCommand() const;
    // The builder writes both date-times as given: callers convert them to UTC.
    QByteArray getStartAcquisitionCommand(QDateTime startDateTime, QDateTime endDateTime) const;
    QByteArray getRequestLOGCommand() const;
    QByteArray getLeaveSEEDLinkCommand() const;

private:
    // Refuses (with an error log) fields holding one of the reserved characters, which
    // would end the field or the sentence early and smuggle in another command.
    bool acceptsFields(const QByteArray& command, const QList<QByteArray>& fields,
                       const QByteArray& reservedCharacters) const;

    HalvorenLogger m_logger;
};

#endif // VR7SENTENCEBUILDER_H
