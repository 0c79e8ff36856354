/*
 * Parses a text file of rules line by line into HealthStateValidatorConfig objects. read() splits
 * each line that is not a comment at "=", has getConfig() find or create the config named by the
 * first part of the key, and has applyTag() store the value there. Configs live in a map keyed by
 * identifier, so the lines of one rule may be scattered through the file. The caller sets the file
 * name first and collects the result with getConfigs().
 */
#include "healthState/HealthStateValidatorReader.h"

#include "log/LoggerFactory.h"

#include <QFile>
#include <QMap>
#include <QTextStream>

using namespace Halvoren::Core::Log;

namespace {
const QChar keySeparator = QLatin1Char('.');
const QChar valueSeparator = QLatin1Char('=');
}

class HealthStateValidatorReaderPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("HealthStateValidatorReader"));
    QString m_fileName;
    QMap<QString, HealthStateValidatorConfig*> m_keyToConfig;

    void debug(const QString& text) const { HALVOREN_LOG(m_logger, LogLevels::Debug, text); }

    // Rules a manager has taken over (re-parented) are no longer the reader's to delete.
    void forgetRules(const QObject* reader)
    {
        for (HealthStateValidatorConfig* config : qAsConst(m_keyToConfig)) {
            if (config->parent() == reader)
                delete config;
        }
        m_keyToConfig.clear();
    }

    // Applies one tag ("property", "validator.type", "validator.<parameter>") to a rule;
    // false only for a "validator" tag without a second part.
    bool applyTag(HealthStateValidatorConfig* config, const QString& tag, const QString& value) const
    {
        debug(QStringLiteral("Traitement de la config pour le tag %1 et la value %2").arg(tag, value));
        const QString first = tag.section(keySeparator, 0, 0);
        debug(QStringLiteral("Première partie du tag: %1 ").arg(first));
        if (first == QLatin1String("property")) {
            config->setPropertyRegExp(value);
            return true;
        }
        // A tag with another first part is ignored without failing the read.
        if (first != QLatin1String("validator"))
            return true;

        const QString second = tag.section(keySeparator, 1, 1);
        debug(QStringLiteral("Seconde partie du tag: %1 ").arg(second));
        if (second.isEmpty())
            return false;
        // Parameter names are lowered so that "Min" is found as "min"; "type" itself is matched
        // with its case.
        if (second == QLatin1String("type"))
            config->setType(value);
        else
            config->addRule(second.toLower(), value);
        return true;
    }
};

HealthStateValidatorReader::HealthStateValidatorReader(QObject* parent)
    : QObject(parent)
    , d(new HealthStateValidatorReaderPrivate)
{
}

// Defaulted here, where the private class is complete, as QScopedPointer needs to delete it.
HealthStateValidatorReader::~HealthStateValidatorReader() = default;

void HealthStateValidatorReader::setFileName(const QString& fileName)
{
    d->m_fileName = fileName;
}

bool HealthStateValidatorReader::read()
{
    if (d->m_fileName.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de lire le fichier de validations des états de santé: Aucun fichier détecté."));
        return false;
    }
    QFile file(d->m_fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de lire le fichier de validations des états de santé: %1").arg(d->m_fileName));
        return false;
    }

    // Done only once the file is open: a file name that is empty or cannot be opened leaves the
    // previous rules in place.
    d->forgetRules(this);
    d->debug(QStringLiteral("Parsing du fichier des états de santé:"));

    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    bool success = true;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // Only a "#" in the first column starts a comment; one further on belongs to the key or
        // the value.
        if (line.startsWith(QLatin1Char('#'))) {
            d->debug(QStringLiteral("1 commentaire détecté"));
            if (stream.atEnd())
                d->debug(QStringLiteral("1 commentaire fermant le fichier détecté"));
            continue;
        }

        // For "pulse.validator.min=40" the key is "pulse.validator.min" and the value "40";
        // getConfig() uses "pulse" and applyTag() gets "validator.min".
        const QString key = line.section(valueSeparator, 0, 0);
        const QString value = line.section(valueSeparator, -1).simplified();
        d->debug(QStringLiteral("Left part: %1 ;Right part %2").arg(key, value));
        HealthStateValidatorConfig* config = getConfig(key);
        // A blank line has an empty identifier, gets no config and is passed over; a failed tag is
        // remembered while the loop goes on.
        if (config && !d->applyTag(config, key.section(keySeparator, 1, 2), value))
            success = false;
    }
    return success;
}

QList<HealthStateValidatorConfig*> HealthStateValidatorReader::getConfigs() const
{
    return d->m_keyToConfig.values();
}

HealthStateValidatorConfig* HealthStateValidatorReader::getConfig(const QString& key)
{
    const QString identifier = key.section(keySeparator, 0, 0);
    if (identifier.isEmpty())
        return nullptr;
    HealthStateValidatorConfig* config = d->m_keyToConfig.value(identifier);
    if (config)
        return config;

    d->debug(QStringLiteral("Nouvelle règle crée pour la clef %1").arg(identifier));
    // Created as a child of the reader, which is what forgetRules() checks before deleting.
    config = new HealthStateValidatorConfig(this);
    config->setIdentifier(identifier);
    d->m_keyToConfig.insert(identifier, config);
    return config;
}

bool HealthStateValidatorReader::count() const
{
    return !d->m_keyToConfig.isEmpty();
}
