#include "io/mseed/ImportSaveMSeedData.h"

#include "io/mseed/SaveMSeedMainNode.h"
#include "log/LoggerFactory.h"
#include "validation/ValidationConfiguration.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <libmseed.h>

using namespace Halvoren::Core::Log;

namespace
{
// Finds the child of that name, or creates it with the file's path and links it.
template <typename Parent, typename Child>
QSharedPointer<Child> childNode(const QSharedPointer<Parent>& parent, const QString& name, const QString& filePath,
                                QSharedPointer<Child> (Parent::*find)(QString) const,
                                void (Parent::*add)(QSharedPointer<Child>))
{
    QSharedPointer<Child> child = (parent.data()->*find)(name);
    if (child)
        return child;
    child = QSharedPointer<Child>::create(name);
    child->setCompletFileName(filePath);
    child->setParent(parent);
    (parent.data()->*add)(child);
    return child;
}
}

class ImportSaveMSeedDataPrivate
{
public:
    void fillDataPacket(MSRecord* record, DataPacket& packet) const;

    QFileInfo m_fileInfo;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ImportSaveMSeedData"));
    QString m_completeName;
    NodeIdentifier m_nodeId = UnknownNodeIdentifier;
    QSharedPointer<SaveMSeedMainNode> m_fileNodeRoot;
    QString m_unit = QStringLiteral("USI");
    double m_sensitivity = 1.0;
    QString m_iniFileName = QStringLiteral("validation.ini");
};

void ImportSaveMSeedDataPrivate::fillDataPacket(MSRecord* record, DataPacket& packet) const
{
    packet.nodeId = m_nodeId;
    packet.frequency = record->samprate;
    packet.timestamp = double(record->starttime / 1000);
    packet.unit = m_unit;
    packet.sensibility = m_sensitivity;
    if (record->numsamples <= 0 || !record->datasamples) {
        HALVOREN_LOG(m_logger, LogLevels::Warn, ImportSaveMSeedData::tr("Aucune donnée d'échantillon dans ce paquet"));
        return;
    }
    const int count = int(record->numsamples);
    packet.values.reserve(packet.values.size() + count);
    switch (record->sampletype) {
    case 'a': {
        const auto* samples = static_cast<const char*>(record->datasamples);
        for (int i = 0; i < count; ++i)
            packet.values.append(double(samples[i]));
        break;
    }
    case 'i': {
        const auto* samples = static_cast<const int32_t*>(record->datasamples);
        for (int i = 0; i < count; ++i)
            packet.values.append(double(samples[i]));
        break;
    }
    case 'f': {
        const auto* samples = static_cast<const float*>(record->datasamples);
        for (int i = 0; i < count; ++i)
            packet.values.append(double(samples[i]));
        break;
    }
    case 'd': {
        const auto* samples = static_cast<const double*>(record->datasamples);
        for (int i = 0; i < count; ++i)
            packet.values.append(samples[i]);
        break;
    }
    default:
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     ImportSaveMSeedData::tr("Format de données inconnu : %1").arg(QLatin1Char(record->sampletype)));
    }
}

ImportSaveMSeedData::ImportSaveMSeedData(QObject* parent)
    : ImportData(parent)
    , d(new ImportSaveMSeedDataPrivate)
{
}

ImportSaveMSeedData::~ImportSaveMSeedData() = default;

bool ImportSaveMSeedData::fileMatch(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    MSFileParam* file = nullptr;
    MSRecord* record = nullptr;
    const QByteArray name = QFile::encodeName(info.canonicalFilePath());
    const bool matches = ms_readmsr_r(&file, &record, name.constData(), 0, nullptr, nullptr, 1, 0, 0) == MS_NOERROR;
    ms_readmsr_r(&file, &record, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    return matches;
}

void ImportSaveMSeedData::initialize(const QFileInfo& fileInfo)
{
    d->m_fileNodeRoot = QSharedPointer<SaveMSeedMainNode>::create(QStringLiteral("MSeedDefaultName"));
    if (d->m_logger->isLevelEnabled(LogLevels::Debug))
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("On entre dans le L'initialisation de l'import de sauvegarde de validation"));
    d->m_fileInfo = fileInfo;
    d->m_fileNodeRoot->setCompletFileName(fileInfo.canonicalFilePath());
    d->m_fileNodeRoot->setName(fileInfo.fileName());
}

void ImportSaveMSeedData::setCompleteName(QString completeName) { d->m_completeName = completeName; }
void ImportSaveMSeedData::setNodeIdentifier(unsigned int nodeId) { d->m_nodeId = nodeId; }
DataSourceNode ImportSaveMSeedData::getNode() { return d->m_fileNodeRoot; }
QList<QSharedPointer<IDataSourceNode> > ImportSaveMSeedData::getAcquirableNodes() { return {}; }
QString ImportSaveMSeedData::unit() const { return d->m_unit; }
double ImportSaveMSeedData::sensitivity() const { return d->m_sensitivity; }

void ImportSaveMSeedData::readInfo()
{
    if (!d->m_fileNodeRoot || !QFileInfo::exists(d->m_fileInfo.absoluteFilePath()))
        return;

    // Names come from the folders: SAVE/STATION/YYYYMMDD.HHmm.STATION.CHANNEL/file.
    const QString filePath = d->m_fileInfo.canonicalFilePath();
    const QStringList folders = d->m_fileInfo.path().split(QLatin1Char('/'));
    const QString validationFolder = folders.last();
    QString station;
    if (folders.size() < 2)
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de récupèrer le nom de station pour le fichier %1").arg(filePath));
    else
        station = folders.at(folders.size() - 2);
    const QStringList sections = validationFolder.split(QLatin1Char('.'));
    const QString time = sections.size() >= 3 ? sections.at(sections.size() - 3) : QString();
    const QString channel = sections.last() + QLatin1Char('-') + time.left(2) + QLatin1Char('-') + time.right(2);

    if (d->m_logger->isLevelEnabled(LogLevels::Debug) && !d->m_fileNodeRoot->getYear(validationFolder.left(4)))
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("On entre dans la création d'un noeud de type year"));
    const auto year = childNode(d->m_fileNodeRoot, validationFolder.left(4), filePath, &SaveMSeedMainNode::getYear,
                                &SaveMSeedMainNode::addYear);
    const auto month = childNode(year, validationFolder.mid(4, 2), filePath, &SaveMSeedYearNode::getMonth,
                                 &SaveMSeedYearNode::addMonth);
    const auto day = childNode(month, validationFolder.mid(6, 2), filePath, &SaveMSeedMonthNode::getDay,
                               &SaveMSeedMonthNode::addDay);
    const auto stationNode =
        childNode(day, station, filePath, &SaveMSeedDayNode::getStation, &SaveMSeedDayNode::addStation);
    childNode(stationNode, channel, filePath, &SaveMSeedStationNode::getChannel, &SaveMSeedStationNode::addChannel);

    Q_EMIT newNodeDetected();
    Q_EMIT fileAtEnd();
}

void ImportSaveMSeedData::computeUnitAndSentivity()
{
    if (!QFileInfo::exists(d->m_fileInfo.absoluteFilePath()))
        return;
    QFile ini(d->m_fileInfo.absoluteDir().absoluteFilePath(d->m_iniFileName));
    if (!ini.exists())
        return;
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de lire le fichier ini %1").arg(QFileInfo(ini).absoluteFilePath()));
        return;
    }
    // Only the key lines count: a comment that reads like a key line changes nothing.
    ValidationConfiguration configuration;
    QTextStream stream(&ini);
    stream >> configuration;
    for (auto it = configuration.constBegin(); it != configuration.constEnd(); ++it) {
        if (it.value().type() != QVariant::String)
            continue;
        const QString value = it.value().toString().trimmed();
        if (it.key().compare(ValidationParameter::Unit, Qt::CaseInsensitive) == 0) {
            d->m_unit = value;
        } else if (it.key().compare(ValidationParameter::Sensitivity, Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const double sensitivity = value.toDouble(&ok);
            if (ok)
                d->m_sensitivity = sensitivity;
            else
                HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                             tr("Sensibilité illisible (%1) dans le fichier %2 : la sensibilité %3 est conservée")
                                 .arg(value, QFileInfo(ini).absoluteFilePath())
                                 .arg(d->m_sensitivity));
        }
    }
}

void ImportSaveMSeedData::read()
{
    const QByteArray name = QFile::encodeName(d->m_fileInfo.canonicalFilePath());
    MSFileParam* file = nullptr;
    MSRecord* record = nullptr;
    if (!name.isEmpty()) {
        while (ms_readmsr_r(&file, &record, name.constData(), 0, nullptr, nullptr, 1, 1, 0) == MS_NOERROR) {
            DataPacket packet;
            d->fillDataPacket(record, packet);
            Q_EMIT dataProduced(packet);
        }
        ms_readmsr_r(&file, &record, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    }
    Q_EMIT fileAtEnd();
}
