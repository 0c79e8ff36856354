// Feeds arbitrary fields to the parsers of the VR7's answers: through the frame manager's
// dispatch of a well-formed sentence, and straight to each parser; then the health states
// are built from whatever the records hold. The first byte chooses the answer.
#include "FuzzSupport.h"
#include "VR7FuzzDevice.h"

#include "frames/VR7AnswerParsers.h"
#include "frames/VR7Frames.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QList<QByteArray> headers = {
        VR7Frames::CONF_RESPONSE,  VR7Frames::STAT_RESPONSE,    VR7Frames::ID_REPONSE,
        VR7Frames::ADCENV_REPONSE, VR7Frames::ERROR_REPONSE,    VR7Frames::OK_REPONSE,
        VR7Frames::FWCKSUM_REPONSE, VR7Frames::FLASH_RESPONSE,  VR7Frames::PPS_RESPONSE,
        VR7Frames::PERCAL_RESPONSE, VR7Frames::GOPERCAL_RESPONSE};
    const QByteArray header = headers.at(data[0] % headers.size());
    const QByteArray body = FuzzSupport::bytes(data + 1, size - 1);
    const QList<QByteArray> fields = body.split(',');

    VR7FuzzDevice device;
    VR7FrameManager& frameManager = device.frameManager;
    frameManager.decodeNMEAFrame(VR7FuzzDevice::sentence(header.mid(1) + ',' + body), 1401616800000);

    VR7FlashStr flash;
    processFlashPacket(fields, &flash);
    VR7PPSStr pps;
    processPPSPacket(fields, &pps);
    VR7ADCEnvStr environment;
    frameManager.processADCEnvPacket(fields, &environment);
    VR7PerCalibStr calibration;
    frameManager.processPercalPacket(fields, &calibration);
    QString serial;
    frameManager.processIdPacket(fields, serial);
    frameManager.processConfPacket(fields);
    frameManager.processStatPacket(fields);
    frameManager.processOKPacket(fields);
    frameManager.processFirmwareChecksumPacket(fields);

    const QString first = QString::fromLatin1(fields.value(0));
    getDeltaUTCGPS(first);
    getTrimbleSyntax(first);
    getDephasageSyntax(fields.value(1).toInt(), fields.value(2).toDouble());
    frameManager.sendHealthStatePacket(1401616800000);
    return 0;
}
