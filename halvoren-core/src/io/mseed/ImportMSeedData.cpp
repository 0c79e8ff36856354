#include "io/mseed/ImportMSeedData.h"

#include "io/mseed/ImportMSeedChannelNode.h"
#include "io/mseed/ImportMSeedDataPrivate.h"
#include "io/mseed/ImportMSeedLocalisationNode.h"
#include "io/mseed/ImportMSeedMainNode.h"
#include "io/mseed/ImportMSeedNetworkNode.h"
#include "io/mseed/ImportMSeedStationNode.h"
#include "log/LoggerFactory.h"

#include <QFile>
#include <QThread>

#include <algorithm>

using namespace Halvoren::Core::Log;

namespace {
// The records of one file, read with a reading state of their own so that several readers
// may run at once; the state is released when the file goes out of scope.
class RecordFile
{
public:
    explicit RecordFile(const QString& path)
        : m_path(QFile::encodeName(path))
        , m_size(QFileInfo(path).size())
    {
    }
    ~RecordFile() { ms_readmsr_r(&m_state, &m_record, nullptr, 0, nullptr, nullptr, 0, 0, 0); }

    // MS_NOERROR with the next data record, MS_ENDOFFILE at the end, another code on a bad record.
    int next(bool decodeSamples)
    {
        const int result =
            ms_readmsr_r(&m_state, &m_record, m_path.constData(), 0, nullptr, nullptr, 1, decodeSamples ? 1 : 0, 0);
        if (result == MS_NOERROR)
            m_consumed += m_record->reclen;
        return result;
    }
    // Bytes that held no readable data record: a record cut short, damaged or foreign bytes.
    qint64 unreadBytes() const { return m_size - m_consumed; }
    MSRecord* record() const { return m_record; }

private:
    QByteArray m_path;
    qint64 m_size = 0;
    qint64 m_consumed = 0;
    MSFileParam* m_state = nullptr;
    MSRecord* m_record = nullptr;
};

QString codeOf(const char* code)
{
    return QString::fromLatin1(code);
}
}

ImportMSeedDataPrivate::ImportMSeedDataPrivate()
    : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("ImportMSeedData")))
{
}

ImportMSeedDataPrivate::~ImportMSeedDataPrivate() = default;

void ImportMSeedDataPrivate::fillDataPacket(MSRecord* record, DataPacket& packet)
{
    packet.nodeId = m_nodeId;
    packet.frequency = record->samprate;
    // Microseconds kept: truncating each record's start to the millisecond would shift records
    // against each other by up to a sample period at high rates.
    packet.timestamp = double(record->starttime) / 1000.0;
    packet.unit = m_unit;
    packet.sensibility = m_sensitivity;
    const int count = int(record->numsamples);
    if (count <= 0) {
        HALVOREN_LOG(m_logger, LogLevels::Warn, QObject::tr("Aucune donnée d'échantillon dans ce paquet"));
        return;
    }
    packet.values.resize(count);
    double* values = packet.values.data();
    switch (record->sampletype) {
    case 'i': {
        const auto* samples = static_cast<const int32_t*>(record->datasamples);
        std::copy(samples, samples + count, values);
        break;
    }
    case 'f': {
        const auto* samples = static_cast<const float*>(record->datasamples);
        std::copy(samples, samples + count, values);
        break;
    }
    case 'd': {
        const auto* samples = static_cast<const double*>(record->datasamples);
        std::copy(samples, samples + count, values);
        break;
    }
    case 'a': {
        const auto* samples = static_cast<const signed char*>(record->datasamples);
        std::copy(samples, samples + count, values);
        break;
    }
    default:
        packet.values.clear();
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     QObject::tr("Format de données inconnu : %1").arg(QLatin1Char(record->sampletype)));
        break;
    }
}

void ImportMSeedDataPrivate::reportDamage(const QString& path, int result, qint64 unreadBytes)
{
    if (result == MS_ENDOFFILE && unreadBytes <= 0)
        return;
    if (result == MS_NOERROR)
        return; // stopped on request
    const QString reason = result == MS_ENDOFFILE ? ImportMSeedData::tr("fin de fichier")
                                                  : QString::fromLatin1(ms_errorstr(result));
    HALVOREN_LOG(m_logger, LogLevels::Error,
                 ImportMSeedData::tr("Fichier miniSEED %1 endommagé : %2 octets ne forment aucun enregistrement "
                                     "lisible (%3) ; les enregistrements lus sont conservés")
                     .arg(path)
                     .arg(unreadBytes)
                     .arg(reason));
}

void ImportMSeedDataPrivate::updateAcquirableNodes(QSharedPointer<IDataSourceNode> node)
{
    if (node && FlagsUtils::testFlag(node->getFeatures(), IDataSourceNode::DATA))
        m_acquirablesNodes.append(node);
}

ImportMSeedData::ImportMSeedData(QObject* parent)
    : ImportMSeedData(parent, *new ImportMSeedDataPrivate)
{
}

ImportMSeedData::ImportMSeedData(QObject* parent, ImportMSeedDataPrivate& dd)
    : ImportData(parent)
    , d_ptr(&dd)
{
}

ImportMSeedData::~ImportMSeedData()
{
    delete d_ptr;
}

bool ImportMSeedData::fileMatch(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    RecordFile file(info.canonicalFilePath());
    return file.next(false) == MS_NOERROR;
}

void ImportMSeedData::initialize(const QFileInfo& fileInfo)
{
    QSharedPointer<ImportMSeedMainNode> root(new ImportMSeedMainNode(QStringLiteral("MSeedDefaultName")));
    d_ptr->m_fileNodeRoot = root;
    d_ptr->updateAcquirableNodes(root);
    d_ptr->m_fileInfo = fileInfo;
    root->setCompletFileName(fileInfo.canonicalFilePath());
    root->setName(fileInfo.fileName());
}

void ImportMSeedData::setCompleteName(QString completeName)
{
    d_ptr->m_completeName = completeName;
}

void ImportMSeedData::setNodeIdentifier(unsigned int nodeId)
{
    d_ptr->m_nodeId = nodeId;
}

DataSourceNode ImportMSeedData::getNode()
{
    return d_ptr->m_fileNodeRoot;
}

QList<QSharedPointer<IDataSourceNode> > ImportMSeedData::getAcquirableNodes()
{
    return d_ptr->m_acquirablesNodes;
}

void ImportMSeedData::readInfo()
{
    if (!d_ptr->m_fileInfo.exists()) {
        HALVOREN_LOG(d_ptr->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible d'importer le fichier %1 car il n'existe pas")
                         .arg(d_ptr->m_fileInfo.filePath()));
        emit fileAtEnd();
        return;
    }
    const QString path = d_ptr->m_fileInfo.canonicalFilePath();
    {
        RecordFile file(path);
        int result = MS_NOERROR;
        while (!QThread::currentThread()->isInterruptionRequested() && (result = file.next(false)) == MS_NOERROR)
            updateMSeedMainNode(file.record());
        d_ptr->reportDamage(path, result, file.unreadBytes());
    }
    emit newNodeDetected();
    emit fileAtEnd();
}

void ImportMSeedData::read()
{
    const QString path = d_ptr->m_fileInfo.canonicalFilePath();
    if (!path.isEmpty()) {
        RecordFile file(path);
        int result = MS_NOERROR;
        while (!QThread::currentThread()->isInterruptionRequested() && (result = file.next(true)) == MS_NOERROR) {
            if (!isMsrMatchNodeId(file.record()))
                continue;
            DataPacket packet;
            d_ptr->fillDataPacket(file.record(), packet);
            emit dataProduced(packet);
        }
        d_ptr->reportDamage(path, result, file.unreadBytes());
    }
    emit fileAtEnd();
}

void ImportMSeedData::updateMSeedMainNode(MSRecord* record)
{
    const auto root = d_ptr->m_fileNodeRoot.dynamicCast<ImportMSeedMainNode>();
    if (!root)
        return;
    const QString path = d_ptr->m_fileInfo.canonicalFilePath();
    const auto adopt = [&](const QSharedPointer<ImportFileNode>& node, const QSharedPointer<ImportFileNode>& parent) {
        node->setCompletFileName(path);
        node->setParent(parent);
        d_ptr->updateAcquirableNodes(node);
    };

    QSharedPointer<ImportMSeedNetworkNode> network = root->getNetwork(codeOf(record->network));
    if (!network) {
        network.reset(new ImportMSeedNetworkNode(codeOf(record->network)));
        adopt(network, root);
        root->addNetwork(network);
    }
    QSharedPointer<ImportMSeedStationNode> station = network->getStation(codeOf(record->station));
    if (!station) {
        station.reset(new ImportMSeedStationNode(codeOf(record->station)));
        adopt(station, network);
        network->addStation(station);
    }
    QSharedPointer<ImportMSeedLocalisationNode> location = station->getLocalisation(codeOf(record->location));
    if (!location) {
        location.reset(new ImportMSeedLocalisationNode(codeOf(record->location)));
        adopt(location, station);
        station->addLocalisation(location);
    }
    QSharedPointer<ImportMSeedChannelNode> channel = location->getChannel(codeOf(record->channel));
    if (!channel) {
        channel.reset(new ImportMSeedChannelNode(codeOf(record->channel)));
        adopt(channel, location);
        location->addChannel(channel);
    }
}

bool ImportMSeedData::isMsrMatchNodeId(MSRecord* record)
{
    const QStringList parts = d_ptr->m_completeName.split(QLatin1Char('/'));
    return parts.size() == 5 && parts.at(0) == d_ptr->m_fileInfo.fileName() && parts.at(1) == codeOf(record->network)
           && parts.at(2) == codeOf(record->station) && parts.at(3) == codeOf(record->location)
           && parts.at(4) == codeOf(record->channel);
}
