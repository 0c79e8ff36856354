/*
 * Works out where a validation is saved and under which codes, and adds the operator's notes to
 * its pictures. Names come from walking a node's parents up to the root: placeOf() gathers what
 * getNodeName() and getSeedCode() find into one Place, which computeValidationFileName() turns
 * into a path and seedCodes() into the codes of the records. The picture side stands apart:
 * overrideNote() words a note, or gives an empty string, and withNotes() draws a list of notes
 * under an image. The methods are const and leave the manager's state as it was.
 */
#include "validation/ValidationManagerPrivate.h"

#include "IDataManager.h"
#include "NodeSeedCodeProperties.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "utils/qt/OperatorLocale.h"
#include "utils/timeConversion/TimeConversion.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using namespace Halvoren::Core::Log;
using namespace ValidationRecordFiles;

namespace
{
// Node names become folder names: a name must stay one folder inside its parent.
QString folderSafeName(QString name)
{
    for (QChar& c : name) {
        // A separator left in the name would add a folder level to the path: "A/B" becomes "A_B".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            c = QLatin1Char('_');
    }
    // "." and ".." would mean the folder itself or its parent, so ".." becomes "__", while "A.B"
    // keeps its dot. An empty name stays empty.
    if (!name.isEmpty() && name.count(QLatin1Char('.')) == name.size())
        name.fill(QLatin1Char('_'));
    return name;
}
}

// ---------------------------------------------------------------------------------------
// Names and paths

QString ValidationManagerPrivate::getNodeName(DataSourceNode node, IDataSourceNode::NodeType type) const
{
    const QString startName = node ? node->getName() : QString();
    QString name;
    bool found = false;
    // The walk goes to the root: the wanted node nearest the root gives the name.
    for (DataSourceNode current = node; current; current = current->getParent()) {
        if (current->getProperty(IDataSourceNode::NodeTypeProperty).toInt() != type)
            continue;
        if (!found)
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("Le noeud parent %1 du noeud %2 a été trouvé avec le type recherché %3")
                             .arg(current->getName(), startName)
                             .arg(int(type)));
        else
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("Attention: plusieurs noeuds parent du noeud %1 sont de même type %2")
                             .arg(startName)
                             .arg(int(type)));
        // Each further match overwrites the last: with station A under station B, the result is B.
        name = current->getName();
        found = true;
    }
    if (found)
        return name;

    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Attention: Aucun noeud parent du noeud %1 a été trouvé avec le type recherché %2")
                     .arg(startName)
                     .arg(int(type)));
    // A network or location that is not found still needs a code, so these two get a fixed one;
    // other types, and so a null node too, give an empty string.
    if (type == IDataSourceNode::NETWORK)
        return QStringLiteral("XX");
    if (type == IDataSourceNode::LOCALISATION)
        return QStringLiteral("00");
    return QString();
}

// Meant for STATION and LOCALISATION only: any other type would be answered with the station's
// location code. As in getNodeName(), the station nearest the root wins.
QString ValidationManagerPrivate::getSeedCode(DataSourceNode node, IDataSourceNode::NodeType type) const
{
    DataSourceNode station;
    bool hasLocationNode = false;
    for (DataSourceNode current = node; current; current = current->getParent()) {
        const int currentType = current->getProperty(IDataSourceNode::NodeTypeProperty).toInt();
        if (currentType == IDataSourceNode::STATION)
            station = current;
        hasLocationNode = hasLocationNode || currentType == IDataSourceNode::LOCALISATION;
    }
    // A location node of its own outranks the location code kept on the station, so that case goes
    // straight to getNodeName().
    if (station && !(type == IDataSourceNode::LOCALISATION && hasLocationNode)) {
        const QVariant code = station->getProperty(type == IDataSourceNode::STATION
                                                       ? NodeSeedCodeProperties::StationCode
                                                       : NodeSeedCodeProperties::LocationCode);
        // Only a property that is not set falls back to the node's name; one set to an empty
        // string is returned as it is.
        if (code.isValid())
            return code.toString();
    }
    return getNodeName(node, type);
}

ValidationSource::Place ValidationManagerPrivate::placeOf(DataSourceNode node) const
{
    // The values follow the order of Place's fields. The channel's node name serves twice, for the
    // folder and as the record's code.
    return {getNodeName(node, IDataSourceNode::STATION),      getNodeName(node, IDataSourceNode::CHANNEL),
            getNodeName(node, IDataSourceNode::NETWORK),      getSeedCode(node, IDataSourceNode::STATION),
            getSeedCode(node, IDataSourceNode::LOCALISATION), getNodeName(node, IDataSourceNode::CHANNEL)};
}

// For station ABC and channel HHZ the path is the save directory, then ABC, then a folder named
// from the date, the hour and minute, ABC and HHZ, joined by dots. The start time counts to the
// minute, so two runs of a channel begun in the same minute share a path.
QString ValidationManagerPrivate::computeValidationFileName(const ValidationSource::Place& place, double tStart) const
{
    const QString station = folderSafeName(place.stationName);
    const QString channel = folderSafeName(place.channelName);
    const QString folder = TimeConversion::getFileNameYear(tStart) + TimeConversion::getFileNameMonth(tStart)
        + TimeConversion::getFileNameDayOfMonth(tStart) + QLatin1Char('.') + TimeConversion::getFileNameHour(tStart)
        + TimeConversion::getFileNameMin(tStart) + QLatin1Char('.') + station + QLatin1Char('.') + channel;
    return m_saveDirectoryPath + QLatin1Char('/') + station + QLatin1Char('/') + folder + QLatin1Char('/') + iniFileName;
}

// ---------------------------------------------------------------------------------------
// Saving

double ValidationManagerPrivate::getDefaultSensitivity(NodeIdentifier id) const
{
    // Without a manager or a container the answer is 1.0, as for a container that holds no data
    // yet.
    const PDataContainer container = m_dataManager ? m_dataManager->getData(id) : PDataContainer();
    if (!container)
        return 1.0;
    double sensitivity = 1.0;
    container->lockForRead();
    // The packets belong to the container, so they are read before the lock is released; no return
    // may be added between lock and unlock.
    const QList<ContinuousDataPacket*> chains = container->packets();
    if (!chains.isEmpty() && chains.first()->datasCount() > 0)
        sensitivity = chains.first()->datas().first().defaultSensitivity();
    container->unlock();
    return sensitivity;
}

QString ValidationManagerPrivate::overrideNote(const OverridingParameters& overriding, const QString& deviceUnit,
                                               double deviceSensitivity) const
{
    if (!overriding.isOverriddenUnit && !overriding.isOverriddenSensitivity)
        return QString();
    // Each value falls back to the device's on its own: with only the unit overridden, the note
    // gives the chosen unit with the device's sensitivity.
    const QString unit = overriding.isOverriddenUnit ? overriding.unit : deviceUnit;
    const double sensitivity = overriding.isOverriddenSensitivity ? overriding.sensitivity : deviceSensitivity;
    // One arg() call fills the four places in a single pass, so a unit that contains a percent
    // sign and a digit is not taken for a place to fill.
    return tr("Tracé en %1 avec la sensibilité %2 choisies par l'opérateur ; données enregistrées en %3 "
              "avec la sensibilité %4 de l'appareil")
        .arg(unit, OperatorLocale::number(sensitivity, 15), deviceUnit, OperatorLocale::number(deviceSensitivity, 15));
}

QImage ValidationManagerPrivate::withNotes(const QImage& picture, const QStringList& notes) const
{
    if (picture.isNull() || notes.isEmpty())
        return picture;
    const QString note = notes.join(QLatin1Char('\n'));
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int margin = 6;
    // A picture 800 pixels wide leaves 788 for the text; the lower bound keeps the width positive
    // for a picture narrower than its margins.
    const int width = std::max(1, picture.width() - 2 * margin);
    const QRect text = metrics.boundingRect(QRect(0, 0, width, 10 * metrics.height()), Qt::TextWordWrap, note);
    // The image grows by the measured text and two margins: 600 pixels of picture and 30 of text
    // give 642.
    QImage noted(picture.width(), picture.height() + text.height() + 2 * margin, QImage::Format_RGB32);
    noted.fill(Qt::white);
    QPainter painter(&noted);
    painter.drawImage(0, 0, picture);
    // The font must be the one measured above, or the lines would wrap differently and overflow
    // the strip.
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(margin, picture.height() + margin, width, text.height()), Qt::TextWordWrap, note);
    painter.end();
    // The picture's own words (its title) kept, the note beside them for a reader of the file.
    for (const QString& key : picture.textKeys())
        noted.setText(key, picture.text(key));
    // Set after the copied texts, so the note replaces a Description the picture already had.
    noted.setText(QStringLiteral("Description"), note);
    return noted;
}

// The last completed run is asked first, so its records keep the codes it was run with even if the
// nodes have changed since; a channel outside that run is named from its present node.
ValidationRecordWriter::SeedCodes ValidationManagerPrivate::seedCodes(NodeIdentifier id) const
{
    for (const ValidationSource::Channel& channel : m_source.channels()) {
        if (channel.id == id)
            return {channel.place.network, channel.place.station, channel.place.location, channel.place.channel};
    }
    const ValidationSource::Place place = placeOf(m_dataManager->getDataSourceAcquiredNode(id));
    return {place.network, place.station, place.location, place.channel};
}
