/*
 * Finds patterns by title, loading their curves from file at the first request and keeping them
 * for later ones. initialize() fills the title table from the headers in a folder, so a title
 * lookup finds nothing before it has run. getDspPattern() goes from the title to the header
 * record, then from the record to its curves. The settings and the view that makes images come
 * from outside through setSettings() and setDsp(); until then the calls that need them log a
 * message and give nothing back.
 */
#include "model/pattern/DspPatternManager.h"

#include "log/LoggerFactory.h"
#include "model/pattern/DspPatternReader.h"
#include "model/pattern/IDsp.h"
#include "settings/HalvorenSettings.h"

#include <QHash>

using namespace Halvoren::Core::Log;

class DspPatternManagerPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("DspPatternManager"));
    // Nothing here deletes this view or the settings below, so both must stay valid for as long as
    // they are set.
    IDsp* m_dsp = nullptr;
    // Titles are unique keys: when two files carry the same title, the one inserted last replaces
    // the other.
    QHash<QString, PDspPatternInfo> m_titleToInfo;
    // The loaded curves of each pattern, in legend order.
    QHash<PDspPatternInfo, QList<PDspPattern>> m_infoToPattern;
    QString m_activeDspPatternName;
    HalvorenSettings* m_settings = nullptr;

    static QString constructDescription(const QString& title, const QString& unit)
    {
        // Both values go into a single arg() call, so a "%2" inside a title stays plain text
        // instead of being replaced by the unit. Title "Bruit" with unit "V" gives "Bruit [V]".
        return QStringLiteral("%1 [%2]").arg(title, unit);
    }
};

DspPatternManager::DspPatternManager(QObject* parent)
    : IDspPatternManager(parent)
    , d(new DspPatternManagerPrivate)
{
}

DspPatternManager::~DspPatternManager() = default;

void DspPatternManager::initialize(const QString& path)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Chargement du répertoire des modèles de DSP: %1").arg(path));
    DspPatternReader reader;
    // The reader can be dropped afterwards because each record carries its own file name. Records
    // from an earlier call stay in the table unless a new title replaces them.
    const QList<PDspPatternInfo> infos = reader.readTitles(path);
    for (const PDspPatternInfo& info : infos)
        d->m_titleToInfo.insert(info->getTitle(), info);
}

void DspPatternManager::setSettings(HalvorenSettings* settings)
{
    d->m_settings = settings;
}

void DspPatternManager::setSettingsPatternName(const QString& name)
{
    if (!d->m_settings) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de conserver le Gabarit de nom %1: Le pointeur sur les préférences vaut null").arg(name));
        return;
    }
    d->m_settings->saveLastPatternNameSelected(name);
}

QString DspPatternManager::getSettingsPatternName()
{
    if (!d->m_settings) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de retrouver le Gabarit préenregistré dans les préférences: Le pointeur sur les "
                        "préférences vaut null"));
        return QString();
    }
    return d->m_settings->getLastPatternNameSelected();
}

QString DspPatternManager::getActiveDspPatternName() const
{
    return d->m_activeDspPatternName;
}

void DspPatternManager::setActiveDspPatternName(const QString& name)
{
    d->m_activeDspPatternName = name;
}

QList<QString> DspPatternManager::getTitles() const
{
    // QHash keeps no order, so a caller that shows the titles must sort them itself.
    return d->m_titleToInfo.keys();
}

QList<QString> DspPatternManager::getDescriptions() const
{
    QList<QString> descriptions;
    // This walks the loaded curves, not the known titles: the list is empty until getDspPattern()
    // has loaded something, and a pattern with three curves gives the same description three
    // times.
    for (auto it = d->m_infoToPattern.cbegin(); it != d->m_infoToPattern.cend(); ++it) {
        const QString description = d->constructDescription(it.key()->getTitle(), it.key()->getUnit());
        for (int curve = 0; curve < it.value().size(); ++curve)
            descriptions.append(description);
    }
    return descriptions;
}

QString DspPatternManager::getDescription(const QString& title) const
{
    // An unknown title is not an error here: its unit is empty, so "X" gives "X []".
    return d->constructDescription(title, getUnit(title));
}

PDspPatternInfo DspPatternManager::getDspPatternInfo(const QString& title) const
{
    return d->m_titleToInfo.value(title);
}

QString DspPatternManager::getUnit(const QString& title) const
{
    if (title.isEmpty())
        return QString();
    const PDspPatternInfo info = d->m_titleToInfo.value(title);
    return info ? info->getUnit() : QString();
}

QList<PDspPattern> DspPatternManager::getDspPattern(const QString& title)
{
    const PDspPatternInfo info = d->m_titleToInfo.value(title);
    if (!info) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de récupérer le gabarit de titre: %1").arg(title));
        return QList<PDspPattern>();
    }

    // The returned list is a copy but its pointers are shared, so a point added to a curve by one
    // caller is seen by the others.
    const QList<PDspPattern> loaded = d->m_infoToPattern.value(info);
    if (!loaded.isEmpty())
        return loaded;

    // A file that yields no curve stores nothing, so it is read again next time.
    DspPatternReader reader;
    const QList<PDspPattern> patterns = reader.read(info);
    // The test is on the number of curves, not of points: a file with legends but no data section
    // gives curves without points, and these are kept.
    if (!patterns.isEmpty())
        d->m_infoToPattern.insert(info, patterns);
    return patterns;
}

void DspPatternManager::setDsp(IDsp* dsp)
{
    d->m_dsp = dsp;
}

QImage DspPatternManager::createImage()
{
    if (!d->m_dsp) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible de créer l'image de la DSP: aucune vue de DSP n'est enregistrée"));
        return QImage();
    }
    return d->m_dsp->createImage();
}

QImage DspPatternManager::createSpanImage(const QList<SpanChannel>& channels, double tStart, double tEnd,
                                         double resolvedFrequency)
{
    if (!d->m_dsp) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible de créer l'image de la DSP: aucune vue de DSP n'est enregistrée"));
        return QImage();
    }
    return d->m_dsp->createSpanImage(channels, tStart, tEnd, resolvedFrequency);
}
