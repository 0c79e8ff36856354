/*
 * Imports a saved validation file by building its year, month, day, station and channel nodes from
 * the folder names in its path, without reading a record. initialize must come first, since it
 * stores the file and the root node that the other steps use. readInfo then builds the tree and
 * signals the end, while computeUnitAndSentivity replaces the default unit and sensitivity with
 * those of an ini file lying beside the data file. Those two steps do not depend on each other.
 */
#include "io/mseed/ImportSaveMSeedData.h"

#include "io/RegularFileOpening.h"
#include "io/mseed/ImportMSeedDataPrivate.h"
#include "io/mseed/SaveMSeedMainNode.h"
#include "log/LoggerFactory.h"
#include "validation/ValidationConfiguration.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace Halvoren::Core::Log;

namespace
{
// Finds the child of that name, or creates it with the file's path and links it.
template <typename Parent, typename Child>
QSharedPointer<Child> childNode(const QSharedPointer<Parent>& parent, const QString& name, const QString& filePath,
                                QSharedPointer<Child> (Parent::*find)(QString) const,
                                void (Parent::*add)(QSharedPointer<Child>))
{
    // An existing child is returned as it is and keeps the path it was created with.
    QSharedPointer<Child> child = (parent.data()->*find)(name);
    if (child)
        return child;
    child = QSharedPointer<Child>::create(name);
    child->setCompletFileName(filePath);
    // The path and parent are set before the child is added, so the parent never lists a
    // half-prepared node.
    child->setParent(parent);
    (parent.data()->*add)(child);
    return child;
}
}

class ImportSaveMSeedDataPrivate : public ImportMSeedDataPrivate
{
public:
    // Hides the base class's field of the same name, so this value is reached only through
    // d_func(); d_ptr->m_iniFileName names the base's field.
    QString m_iniFileName = QStringLiteral("validation.ini");
};

ImportSaveMSeedData::ImportSaveMSeedData(QObject* parent)
    : ImportMSeedData(parent, *new ImportSaveMSeedDataPrivate)
{
    d_ptr->m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ImportSaveMSeedData"));
}

ImportSaveMSeedDataPrivate* ImportSaveMSeedData::d_func() const
{
    return static_cast<ImportSaveMSeedDataPrivate*>(d_ptr);
}

void ImportSaveMSeedData::initialize(const QFileInfo& fileInfo)
{
    // The name given here is temporary: the file's own name replaces it below.
    const auto root = QSharedPointer<SaveMSeedMainNode>::create(QStringLiteral("MSeedDefaultName"));
    d_ptr->m_fileNodeRoot = root;
    HALVOREN_LOG(d_ptr->m_logger, LogLevels::Debug,
                 QStringLiteral("On entre dans le L'initialisation de l'import de sauvegarde de validation"));
    d_ptr->m_fileInfo = fileInfo;
    root->setCompletFileName(fileInfo.canonicalFilePath());
    root->setName(fileInfo.fileName());
}

// Every record gets the same identifier whatever codes it carries, because the tree built for a
// file has a single channel.
NodeIdentifier ImportSaveMSeedData::nodeOfRecord(MSRecord*)
{
    return d_ptr->m_nodeId;
}

QString ImportSaveMSeedData::unit() const { return d_ptr->m_unit; }
double ImportSaveMSeedData::sensitivity() const { return d_ptr->m_sensitivity; }

void ImportSaveMSeedData::readInfo()
{
    // The cast gives null when initialize has not run; the method then returns without sending
    // either signal.
    const auto root = d_ptr->m_fileNodeRoot.dynamicCast<SaveMSeedMainNode>();
    if (!root || !QFileInfo::exists(d_ptr->m_fileInfo.absoluteFilePath()))
        return;

    // Names come from the folders: SAVE/STATION/YYYYMMDD.HHmm.STATION.CHANNEL/file.
    const QString filePath = d_ptr->m_fileInfo.canonicalFilePath();
    // For SAVE/ABC/20230415.1030.ABC.HHZ/file, the last folder is 20230415.1030.ABC.HHZ and the
    // station, taken from the folder above it, is ABC. A path with a single folder part logs an
    // error and goes on with no station name.
    const QStringList folders = d_ptr->m_fileInfo.path().split(QLatin1Char('/'));
    const QString validationFolder = folders.last();
    QString station;
    if (folders.size() < 2)
        HALVOREN_LOG(d_ptr->m_logger, LogLevels::Error,
                     tr("Impossible de récupérer le nom de station pour le fichier %1").arg(filePath));
    else
        station = folders.at(folders.size() - 2);
    const QStringList sections = validationFolder.split(QLatin1Char('.'));
    // Counted from the end: in 20230415.1030.ABC.HHZ the third section from last is 1030, which
    // makes the channel name HHZ-10-30. With fewer than three sections the time stays empty and
    // the name is the last section followed by two dashes.
    const QString time = sections.size() >= 3 ? sections.at(sections.size() - 3) : QString();
    const QString channel = sections.last() + QLatin1Char('-') + time.left(2) + QLatin1Char('-') + time.right(2);

    // This lookup only decides whether to log; childNode searches again before creating the year.
    if (!root->getYear(validationFolder.left(4)))
        HALVOREN_LOG(d_ptr->m_logger, LogLevels::Debug, QStringLiteral("On entre dans la création d'un noeud de type year"));
    // The date is cut by position: 20230415 gives year 2023, month 04 and day 15. Nothing checks
    // that these are digits, so the folder name must start with the full date.
    const auto year = childNode(root, validationFolder.left(4), filePath, &SaveMSeedMainNode::getYear,
                                &SaveMSeedMainNode::addYear);
    const auto month = childNode(year, validationFolder.mid(4, 2), filePath, &SaveMSeedYearNode::getMonth,
                                 &SaveMSeedYearNode::addMonth);
    const auto day = childNode(month, validationFolder.mid(6, 2), filePath, &SaveMSeedMonthNode::getDay,
                               &SaveMSeedMonthNode::addDay);
    const auto stationNode =
        childNode(day, station, filePath, &SaveMSeedDayNode::getStation, &SaveMSeedDayNode::addStation);
    childNode(stationNode, channel, filePath, &SaveMSeedStationNode::getChannel, &SaveMSeedStationNode::addChannel);

    // Sent once the whole branch is linked, so listeners find the new channel already in the tree.
    // The end follows at once, as there is nothing more to read.
    Q_EMIT newNodeDetected();
    Q_EMIT fileAtEnd();
}

void ImportSaveMSeedData::computeUnitAndSentivity()
{
    if (!QFileInfo::exists(d_ptr->m_fileInfo.absoluteFilePath()))
        return;
    // The ini file is looked for in the data file's own folder. When it is missing or cannot be
    // opened, the unit and sensitivity keep their current values.
    const QString iniPath = d_ptr->m_fileInfo.absoluteDir().absoluteFilePath(d_func()->m_iniFileName);
    if (!QFileInfo::exists(iniPath))
        return;
    QFile ini;
    if (!RegularFileOpening::open(ini, iniPath, QIODevice::Text)) {
        HALVOREN_LOG(d_ptr->m_logger, LogLevels::Error, tr("Impossible de lire le fichier ini %1").arg(iniPath));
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
        // Keys match in any letter case, and entries with other keys are ignored.
        if (it.key().compare(ValidationParameter::Unit, Qt::CaseInsensitive) == 0) {
            d_ptr->m_unit = value;
        } else if (it.key().compare(ValidationParameter::Sensitivity, Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const double sensitivity = value.toDouble(&ok);
            if (ok)
                d_ptr->m_sensitivity = sensitivity;
            else
                HALVOREN_LOG(d_ptr->m_logger, LogLevels::Warn,
                             tr("Sensibilité illisible (%1) dans le fichier %2 : la sensibilité %3 est conservée")
                                 .arg(value, QFileInfo(ini).absoluteFilePath())
                                 .arg(d_ptr->m_sensitivity));
        }
    }
}
