#ifndef VR7HEALTHCHANNELSTR_H
#define VR7HEALTHCHANNELSTR_H

#include <QString>

// Status answer.
struct VR7HealthStateStr
{
    int voltage = 0; // mV
    QString firmware;
    uint uptime = 0; // s
    uint gain = 0;
    QString hoodState;       // "C" closed
    QString GPIOSensorState; // "H" or "L"
    QString datationSource;  // "G" or "Z" synchronised, "X" not
    int diffAuxInput = 0;
    int asymAuxInput = 0;
    int internTemp = 0; // hundredths of a degree Celsius
};

// Flash memory answer.
struct VR7FlashStr
{
    bool SeedNumber = false;
    QString SLSeqNumber;
    int currBlockNumber = 0;
    int currPageNumber = 0;
    int erasingErrorNumber = 0;
    int progErrorNumber = 0;
    int readErrorNumber = 0;
    int currReadingPage = 0;
    QString seqNumberRequired;
    QString counter;
    QString field11;
};

// Scheduled-calibration answer: periodicity, first execution, type code, three parameters.
struct VR7PerCalibStr
{
    int field1 = 0;
    int field2 = 0;
    int field3 = 0;
    int field4 = 0;
    int field5 = 0;
    int field6 = 0;
};

// Time-reference answer; ppsInfo is "INFO" for a full answer, else its single field.
struct VR7PPSStr
{
    QString ppsInfo;
    QString firmVersion;
    uint hour = 0; // hhmmss as a number
    uint day = 0;
    uint month = 0;
    uint year = 0;
    QString field6;
    QString field7;
    QString dUTCandTrimble;
    QString field9;
    QString field10;
    uint satellites = 0;
    QString field12;
    QString field13;
    QString field14;
    QString dephasage1;
    QString dephasage2;
};

// Digitizer-environment answer.
struct VR7ADCEnvStr
{
    int voltageCoeffA = 0;
    int voltageCoeffB = 0;
    int diffAuxInputCoeffA = 0;
    int diffAuxInputCoeffB = 0;
    int asymAuxInputCoeffA = 0;
    int asymAuxInputCoeffB = 0;
    float internTempA = 0.0f;
    float internTempB = 0.0f;
    QString LKOName; // temperature channel
    QString LDOName; // atmospheric-pressure channel
};

// The last value of every answer that the health-state packet shows.
struct VR7HealthChannelStr
{
    VR7HealthStateStr healthStateStr;
    VR7FlashStr flashStr;
    VR7PerCalibStr perCalStr;
    VR7PPSStr ppsStr;
    VR7ADCEnvStr adcEnvStr;
    QString serialId;
};

#endif // VR7HEALTHCHANNELSTR_H
