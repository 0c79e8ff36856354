/*
 * Imports one Zelvo signal file through the signal library: the header becomes a station and
 * channel under the file's root node, the samples become packets. readInfo() and read() each read
 * the header themselves through readHeader(), so read() needs only initialize() and the node
 * identifier beforehand, not an earlier readInfo(). read() splits the samples into runs around the
 * damaged spans and emits one packet a run, so that a gap is seen as a jump between timestamps.
 * Both slots finish with fileAtEnd(), whether or not the file could be read.
 */
#include "io/zelvo/ImportZelvoData.h"

#include "io/zelvo/ImportZelvoChannelNode.h"
#include "io/zelvo/ImportZelvoMainNode.h"
#include "io/zelvo/ImportZelvoStationNode.h"
#include "log/LoggerFactory.h"
#include "signalfile/SignalFile.h"
#include "utils/qt/OperatorLocale.h"
#include "utils/timeConversion/UtcText.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Halvoren::Core::Log;

namespace {
constexpr int MaxPathLength = 126;
// At 100 Hz this is 50000 s, a little under 14 hours. The warning in read() spells the figure out
// in its text, so the two have to change together.
constexpr int MaxSamples = 5000000;
constexpr int TextBufferSize = 32;
constexpr int MostDamagedSpansNamed = 3;

// What the header of a signal file tells.
struct SignalInfo
{
    QByteArray name;
    // The text buffers start zero-filled, so textOf() gives an empty text where the library writes
    // nothing.
    char station[TextBufferSize] = {};
    char channel[TextBufferSize] = {};
    char unit[TextBufferSize] = {};
    float frequency = 0.0f;
    // In seconds since the epoch, where packets carry milliseconds: hence the factors of 1000 in
    // read().
    double begin = 0.0;
    int sampleCount = 0;
    int sampleType = 0;
    float sensitivity = 0.0f;
};

// The recorders write these texts as UTF-8: read them the same way.
QString textOf(const char* text)
{
    return QString::fromUtf8(text);
}
}

class ImportZelvoDataPrivate
{
public:
    void updateAcquirableNodes(QSharedPointer<IDataSourceNode> node)
    {
        if (node && FlagsUtils::testFlag(node->getFeatures(), IDataSourceNode::DATA))
            m_acquirablesNodes.append(node);
    }

    // The steps both slots share; false when the file cannot be read, after the log.
    bool readHeader(bool announce, SignalInfo& info)
    {
        // This test comes first because canonicalFilePath() is empty for a file that does not
        // exist.
        if (!m_fileInfo.exists()) {
            HALVOREN_LOG(m_logger, LogLevels::Warn,
                         ImportZelvoData::tr("Impossible d'importer le fichier zelvo %1 car il n'existe pas")
                             .arg(m_fileInfo.filePath()));
            return false;
        }
        const QString path = m_fileInfo.canonicalFilePath();
        if (announce)
            HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("import du fichier %1").arg(path));
        // A file that does not open is told in a banner when it is first read: the operator
        // chose it and sees no channel come.
        if (path.size() > MaxPathLength) {
            HALVOREN_LOG(m_logger, announce ? LogLevels::ErrorToast : LogLevels::Warn,
                         ImportZelvoData::tr("Impossible d'importer le fichier zelvo %1 car le chemin est trop long")
                             .arg(path));
            return false;
        }
        // The name is kept in the header's structure because read() hands the same bytes to the
        // library again for the samples.
        info.name = path.toUtf8();
        // The library takes the length of the name in bytes.
        int nameLength = info.name.size();
        int error = 0;
        const int result = getSignalInfo(info.name.constData(), &nameLength, &error, info.station, info.channel,
                                         info.unit, &info.frequency, &info.begin, &info.sampleCount, &info.sampleType,
                                         &info.sensitivity);
        if (result != 0) {
            // The first reading, from readInfo(), shows the failure to the operator; the one from
            // read() only logs it, so the same file is not announced twice.
            HALVOREN_LOG(m_logger, announce ? LogLevels::ErrorToast : LogLevels::Error,
                         ImportZelvoData::tr("Erreur de la lecture du header du fichier zelvo %1, code d'erreur %2")
                             .arg(path)
                             .arg(result));
            return false;
        }
        return true;
    }

    QFileInfo m_fileInfo;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ImportZelvoData"));
    QString m_completeName;
    NodeIdentifier m_nodeId = UnknownNodeIdentifier;
    QSharedPointer<ImportZelvoMainNode> m_fileNodeRoot;
    QList<QSharedPointer<IDataSourceNode> > m_acquirablesNodes;
};

ImportZelvoData::ImportZelvoData(QObject* parent)
    : ImportData(parent)
    , d(new ImportZelvoDataPrivate)
{
    // The root is made once and only renamed by initialize(), so a node obtained early from
    // getNode() stays the right one.
    d->m_fileNodeRoot.reset(new ImportZelvoMainNode(QStringLiteral("ZelvoDefaultName")));
    d->updateAcquirableNodes(d->m_fileNodeRoot);
}

ImportZelvoData::~ImportZelvoData() = default;

bool ImportZelvoData::fileMatch(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // At most four bytes are read, so they can contain the four letters only by being exactly
    // them: "ELVO" and "Elvo" match, a file where the word starts one byte later does not.
    return QString::fromUtf8(file.read(4)).toLower().contains(QLatin1String("elvo"));
}

void ImportZelvoData::initialize(const QFileInfo& fileInfo)
{
    d->m_fileInfo = fileInfo;
    d->m_fileNodeRoot->setName(fileInfo.fileName());
    d->m_fileNodeRoot->setCompletFileName(fileInfo.canonicalFilePath());
}

void ImportZelvoData::setCompleteName(QString completeName)
{
    d->m_completeName = completeName;
}

void ImportZelvoData::setNodeIdentifier(unsigned int nodeId)
{
    d->m_nodeId = nodeId;
}

DataSourceNode ImportZelvoData::getNode()
{
    return d->m_fileNodeRoot;
}

QList<QSharedPointer<IDataSourceNode> > ImportZelvoData::getAcquirableNodes()
{
    return d->m_acquirablesNodes;
}

void ImportZelvoData::readInfo()
{
    SignalInfo info;
    // True lets a failure reach the operator as a banner; nothing is added to the tree then.
    if (!d->readHeader(true, info)) {
        emit fileAtEnd();
        return;
    }
    const QString stationName = textOf(info.station);
    const QString channelName = textOf(info.channel);
    // A header without a station or a channel name adds no node, yet both signals below still go
    // out.
    if (!stationName.isEmpty() && !channelName.isEmpty()) {
        const QString path = d->m_fileInfo.canonicalFilePath();
        QSharedPointer<ImportZelvoStationNode> station(new ImportZelvoStationNode(stationName));
        station->setCompletFileName(path);
        station->setParent(d->m_fileNodeRoot);
        d->m_fileNodeRoot->addStation(station);
        d->updateAcquirableNodes(station);
        QSharedPointer<ImportZelvoChannelNode> channel(new ImportZelvoChannelNode(channelName));
        channel->setCompletFileName(path);
        channel->setParent(station);
        station->addChannel(channel, channelName);
        d->updateAcquirableNodes(channel);
    }
    emit newNodeDetected();
    emit fileAtEnd();
}

void ImportZelvoData::read()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Info,
                 tr("Lecture des données du fichier %1").arg(d->m_fileInfo.fileName()));
    SignalInfo info;
    if (!d->readHeader(false, info)) {
        emit fileAtEnd();
        return;
    }
    const QString path = d->m_fileInfo.canonicalFilePath();
    // Tested once here, so that none of these texts is built when the debug level is off.
    if (d->m_logger->isLevelEnabled(LogLevels::Debug)) {
        const auto number = [](double value) { return QString::number(value, 'g', 6); };
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Date de début %1").arg(number(info.begin)));
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Nombre d'échantillons' %1").arg(info.sampleCount));
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Fréquence %1").arg(number(info.frequency)));
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Station %1").arg(textOf(info.station)));
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Voie %1").arg(textOf(info.channel)));
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Unité %1").arg(textOf(info.unit)));
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Sensibilité %1").arg(number(info.sensitivity)));
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Type des données %1").arg(info.sampleType));
        // The end of the span, one period after the last sample: 1000 samples at 100 Hz end 10 s
        // after the beginning, while the last one lies at 9.99 s.
        const double end = info.begin + info.sampleCount / double(info.frequency);
        const auto utc = [](double seconds) {
            return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), Qt::UTC).toString(Qt::TextDate);
        };
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("On lit le fichier: %1 d'une plage de temps[%2,%3]")
                         .arg(path, utc(info.begin), utc(end)));
    }
    // A negative count would go through std::min() below unchanged and falsify the size of the
    // buffer, so the reading ends here.
    if (info.sampleCount < 0) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Le fichier zelvo %1 annonce un nombre d'échantillons invalide : %2")
                         .arg(path)
                         .arg(info.sampleCount));
        emit fileAtEnd();
        return;
    }
    // The time of a sample from its index: at 100 Hz, sample 250 lies 2500 ms after the beginning.
    // It uses the same formula as the timestamps of the packets, so the messages and the data
    // agree.
    const auto utc = [&info](qint64 sample) {
        return UtcText::toMillisecond(info.begin * 1000.0 + sample * 1000.0 / info.frequency);
    };
    // With 5000003 samples, those of index 0 to 4999999 are shown and 5000000 to 5000002 are named
    // as left out.
    if (info.sampleCount > MaxSamples) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("Le fichier Zelvo %1 comprend %2 points, plus que la limite de 5000000 : seules les données du "
                        "%3 au %4 (UTC) sont affichées, celles du %5 au %6 sont laissées de côté")
                         .arg(path)
                         .arg(info.sampleCount)
                         .arg(utc(0), utc(MaxSamples - 1), utc(MaxSamples), utc(info.sampleCount - 1)));
    }
    // Only the kept samples are read: the library stops at the end of the buffer.
    const int kept = std::min(info.sampleCount, MaxSamples);
    // The buffer has 1000 values more than are kept, and its full length is what the library is
    // told. It may therefore return more than `kept`, which is why the count is bounded again
    // after the call.
    std::vector<float> buffer(size_t(kept) + 1000, 0.0f);
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = -1;
    int minute = 0;
    float second = 0.0f;
    float duration = -1.0f;
    int bufferLength = int(buffer.size());
    int debug = 0;
    int error = 0;
    int samplesRead = 0;
    // Sensitivity and rate are handed over as copies, since the library gets their addresses: the
    // packets and the times below go on using the header's values in `info`.
    float sensitivity = info.sensitivity;
    float frequency = info.frequency;
    int nameLength = info.name.size();
    const int result = litSigElvo(info.name.constData(), &nameLength, &year, &month, &day, &hour, &minute, &second,
                                  &duration, &bufferLength, &debug, &error, info.station, info.channel, info.unit,
                                  &samplesRead, &sensitivity, &frequency, buffer.data());
    // Only what the library wrote is data: a file cut short (an interrupted copy, a full disk)
    // still announces its whole span, and the buffer beyond the samples read holds no measure.
    const int count = result == 0 ? std::max(0, std::min(samplesRead, kept)) : 0;
    // Debug is enough here: with a count of 0 the whole kept span is recorded as damaged further
    // down, and that is logged as an error.
    if (result != 0)
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Lecture des échantillons du fichier zelvo %1 : code d'erreur %2").arg(path).arg(result));
    // The samples of an integer file that a block inside it does not truly hold come as NaN:
    // they are a gap between runs of samples, never data.
    const bool blocks = info.sampleType >= 0 && info.sampleType <= 2;
    // For the other sample types a NaN is a value like any other: it stays in its run and counts
    // as held.
    const auto held = [&](int i) { return !blocks || !std::isnan(buffer[size_t(i)]); };
    // Serves as the model of every run: identifier, rate, sensitivity and unit are set once, and
    // only the values and the timestamp change from run to run.
    DataPacket packet;
    packet.nodeId = d->m_nodeId;
    packet.frequency = info.frequency;
    packet.sensibility = info.sensitivity;
    packet.unit = textOf(info.unit);
    QList<DataPacket> runs;
    int heldCount = 0;
    // First and last sample of each damaged span.
    QVector<QPair<int, int>> damaged;
    // Joins a span to the previous one when they touch: (4,4) then (5,5) becomes (4,5), while a
    // following (9,12) opens a new span. This relies on spans being given in increasing order.
    const auto lose = [&damaged](int first, int last) {
        if (!damaged.isEmpty() && damaged.last().second == first - 1)
            damaged.last().second = last;
        else
            damaged.append(qMakePair(first, last));
    };
    // With 8 samples of which 3 and 4 are NaN, the runs are 0 to 2 and 5 to 7, the damaged span is
    // (3,4) and heldCount ends at 6. Each pass moves forward, since a run holds at least the
    // sample it starts on.
    for (int i = 0; i < count;) {
        if (!held(i)) {
            lose(i, i);
            ++i;
            continue;
        }
        int end = i;
        while (end < count && held(end))
            ++end;
        packet.values.resize(end - i);
        // The library's floats are widened to the doubles a packet carries; `end` is one past the
        // run, so nothing of the damaged span is copied.
        std::copy(buffer.begin() + i, buffer.begin() + end, packet.values.begin());
        // Counted from the beginning of the file rather than from the previous run, so a gap does
        // not shift what follows: a run starting at sample 5 at 100 Hz begins 50 ms in.
        packet.timestamp = info.begin * 1000.0 + i * 1000.0 / info.frequency;
        runs.append(packet);
        heldCount += end - i;
        i = end;
    }
    // What the library did not deliver is damage too: 600 samples read out of 1000 kept lose
    // (600,999), joined to a NaN span that ends at 599 if there is one.
    if (count < kept)
        lose(count, kept - 1);
    if (!damaged.isEmpty()) {
        // Each span is named, so that the good blocks between two damaged ones are not told
        // as damage; past a few, their number, bounds and total length.
        QString where;
        if (damaged.size() <= MostDamagedSpansNamed) {
            QStringList spans;
            // A span that reaches the last kept sample is told by its start alone, as nothing
            // readable follows it.
            for (const auto& span : qAsConst(damaged))
                spans << (span.second == kept - 1 ? tr("à partir du %1").arg(utc(span.first))
                                                  : tr("du %1 au %2").arg(utc(span.first), utc(span.second)));
            where = spans.join(QStringLiteral(", ")) + QStringLiteral(" (UTC)");
        } else {
            where = tr("en %n plages entre le %1 et le %2 (UTC), %3 s en tout", nullptr, damaged.size())
                        .arg(utc(damaged.first().first), utc(damaged.last().second),
                             OperatorLocale::number((kept - heldCount) / double(info.frequency)));
        }
        // Held samples after a damaged span: the span is a gap between them.
        const bool gaps = damaged.first().second < kept - 1;
        // Touching spans are joined, so a first span that stops before the last kept sample is
        // followed by at least one held sample: that is when the message speaks of gaps.
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     (gaps ? tr("Fichier Zelvo %1 endommagé %2 : %3 échantillons lisibles sur %4 annoncés ; "
                                "les échantillons lus sont conservés, les autres laissés en lacune")
                           : tr("Fichier Zelvo %1 endommagé %2 : %3 échantillons lisibles sur %4 annoncés ; "
                                "les échantillons lus sont conservés"))
                         .arg(path, where)
                         .arg(heldCount)
                         .arg(info.sampleCount));
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Taille du packet lu pour le fichier %1 : %2 ").arg(path).arg(heldCount));
    // A file of no samples still says so with an empty packet.
    if (runs.isEmpty() && kept == 0) {
        // Only a header that announces no samples comes here, and the packet then has no values. A
        // file that announces samples of which none is readable sends no packet, just the error
        // above and the end signal.
        packet.timestamp = info.begin * 1000.0;
        runs.append(packet);
    }
    // The runs go out in order of time, after the damage has been logged.
    for (const DataPacket& run : qAsConst(runs))
        emit dataProduced(run);
    emit fileAtEnd();
}
