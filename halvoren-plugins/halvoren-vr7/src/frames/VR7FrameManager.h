#ifndef VR7FRAMEMANAGER_H
#define VR7FRAMEMANAGER_H

#include "frames/VR7ConfigurationAnswerFiling.h"
#include "frames/VR7Frame.h"
#include "frames/VR7HealthChannelStr.h"
#include "frames/VR7SentenceBuilder.h"
#include "nodes/VR7DeviceNodeTree.h"
#include "records/VR7InternalConfiguration.h"

#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"
#include "ILogger.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;
class VR7FrameManagerPrivate;
class VR7InternalState;
class VR7PeriodicCalibrationParameters;

// The codec of the device link: keeps the receive buffer, frames the outgoing sentences,
// cuts answers and SeedLink packets out of the byte stream, parses the answers into the
// device records and grows the device's node tree (nodes()) from the answers and the
// records. Lives in the data-source thread; only the node tree is read from other threads.
// The sentences sent to the device come from the builder it holds (sentences()), which logs
// to the same logger.
class VR7FrameManager : public QObject
{
    Q_OBJECT
public:
    static const QString CHANNELLKO;
    static const QString CHANNELLDO;

    explicit VR7FrameManager(QObject* parent = nullptr);
    ~VR7FrameManager() override;

    // The records that the answers write; they belong to the data source.
    void initialize(QSharedPointer<VR7InternalConfiguration> intconf, VR7InternalState* vr7InternalState,
                    VR7PeriodicCalibrationParameters* periodicCalibrationParameters);
    // The configuration the device streams with, which a change it took leaves as it was
    // until its restart: the records' pressure channel, input and gain, and the rate, are
    // read from it; the host's own sensitivities stay those of the configuration as set.
    // The answer to its question writes it (VR7ConfigurationAnswerFiling); the health states
    // show it. Without one, the configuration answered is taken as the one streamed.
    void setWorkingConfiguration(QSharedPointer<VR7InternalConfiguration> working);
    // A sentence went to the device: the configuration answers are filed by the question
    // they answer.
    void onSentenceSent(const QByteArray& sentence);
    // The questions asked went with the link.
    void forgetAskedQuestions();
    // The configuration as set streams otherwise than the working one: it waits for the
    // device's restart.
    bool configurationAwaitsRestart() const;
    // Also the logger of the sentence builder.
    void setLogger(HalvorenLogger logger);
    const VR7SentenceBuilder& sentences() const;
    // The device's node tree, with the nodes acquired and listened to.
    VR7DeviceNodeTree& nodes();
    const VR7DeviceNodeTree& nodes() const;

    // Receive buffer.
    void push(const QByteArray& blockData);
    QByteArray getBufferContent() const;
    // The number of received bytes not consumed yet.
    int getBufferSize() const;
    void resetBuffer();
    SerialBufferMode getBufferType() const;
    void setBufferType(SerialBufferMode bufferMode);
    void dumpState() const;

    // Cuts the next complete sentence out of the buffer and decodes it; UNKNOWN_FRAME, with
    // the buffer untouched, when no sentence is complete.
    VR7Frame processNMEAFrame();
    // Decodes one sentence; announces it with frameReceived unless it is unusable.
    VR7Frame decodeNMEAFrame(const QByteArray& frame, qint64 timestamp);
    // Sentences refused so far because their checksum did not match: an answer that came
    // damaged, rather than none.
    int refusedSentenceCount() const;
    // SeedLink packets passed over so far while a sentence was cut out (processNMEAFrame): a
    // stream the device still sends, whose log records may carry the very answers taken.
    int packetsPassedOver() const;
    // Takes the next SeedLink packet or text answer out of the buffer without decoding the
    // record, and announces it; UNKNOWN_FRAME when nothing complete is there. A control
    // sentence the device answered between records is decoded as any answer, its type
    // returned.
    FRAMETYPE processSeedLinkPacket();
    // The same; when acquiring, the packet's record is decoded into dp (processMSeedData).
    FRAMETYPE processSeedLinkPacket(bool isAcquiring, DataPacket& dp, bool save, QStringList channels,
                                    QIODevice* outDevice);
    // Checks and decodes one 512-byte record: a record of the log channel becomes health
    // states, a record of an acquired node fills dp, and in download mode (save) a record
    // of one of the channels is written unchanged to outDevice. The record's start time in
    // ms since 1970-01-01 UTC, none when it could not be read.
    std::optional<qint64> processMSeedData(const QByteArray& mseedData, DataPacket& dp, bool save, const QStringList& channels,
                            QIODevice* outDevice);
    // Records starting before this time (ms since 1970-01-01 UTC) are dropped; 0 drops none.
    // 0 for the live stream; a time window's start for a stream of the device's memory,
    // whose log records tell of their own moment.
    void setAcquisitionStartTime(qint64 ms);

    // The text of one record of the log channel: a periodic log (several answer lines and
    // then a health-state packet) or one answer sentence.
    void processLogPacket(const QByteArray& data, NodeIdentifier nodeId, qint64 time);
    // Builds a health-state packet from the last answers and emits it.
    void sendHealthStatePacket(NodeIdentifier nodeId, qint64 time);
    // The same for the live station, when its health states are listened to.
    void sendHealthStatePacket(qint64 time);

    // Answer parsers: each takes the fields after the header and returns true when the
    // answer is malformed (nothing is then written).
    // A configuration answer, or a log record's configuration line, filed by what it tells of.
    bool processConfPacket(QList<QByteArray> fields,
                           VR7ConfigurationAnswerFiling::Origin origin = VR7ConfigurationAnswerFiling::Origin::Answer);
    bool processOKPacket(QList<QByteArray> fields);
    bool processFirmwareChecksumPacket(QList<QByteArray> fields);
    bool processStatPacket(QList<QByteArray> fields);
    bool processIdPacket(QList<QByteArray> fields, QString& serialId);
    bool processADCEnvPacket(QList<QByteArray> fields, VR7ADCEnvStr* adcEnvStr);
    bool processPercalPacket(QList<QByteArray> fields, VR7PerCalibStr* perCalStr);

    // The last value of every answer.
    VR7HealthChannelStr getLogChannelInfo() const;
    // The rate the device samples at, in Hz, from the configuration it streams with; 0 when
    // it is not a number.
    int getFe() const;
    QString getFirmwareVersion() const;
    QString getDatationSource() const;

Q_SIGNALS:
    void frameReceived(VR7Frame frame);
    void newHealthStateAvailable(HealthStatePacket healthState);
    // A direct answer came that did not read (`header`, the whole `sentence` as logged): it
    // is not announced as a frame.
    void unreadAnswerReceived(const QByteArray& header, const QString& sentence);

private:
    VR7Frame decodeSentence(const QByteArray& frame, qint64 timestamp, bool periodicLog);
    // processMSeedData for a record that passed its check.
    std::optional<qint64> decodeRecord(const char* data, DataPacket& dp, bool save, const QStringList& channels, QIODevice* outDevice);

    QScopedPointer<VR7FrameManagerPrivate> d;
};

#endif // VR7FRAMEMANAGER_H
