/*
 * Turns health-state rules into validators ready for use. initialize() has a
 * HealthStateValidatorReader parse the file, takes ownership of the resulting configs, adds them
 * to the list and calls computeValidators(), which builds one HealthStateValidator per usable
 * config. Configs added or removed by hand change nothing in the validators until
 * computeValidators() runs again. Both lists hold plain pointers: taking an entry out does not
 * delete the object, and what the manager creates or adopts is its QObject child.
 */
#include "healthState/HealthStateValidatorManager.h"

#include "healthState/HealthStateValidator.h"
#include "healthState/HealthStateValidatorConfig.h"
#include "healthState/HealthStateValidatorReader.h"
#include "log/LoggerFactory.h"
#include "utils/qt/TypedNumberReader.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>
#include <QRegularExpressionValidator>

#include <limits>

using namespace Halvoren::Core::Log;

namespace {
// Lower case, because HealthStateValidatorReader lowers parameter names before storing them and
// the lookup in the config is case-sensitive.
const QString minimumParameter = QStringLiteral("min");
const QString maximumParameter = QStringLiteral("max");
const QString patternParameter = QStringLiteral("regexp");
}

class HealthStateValidatorManagerPrivate
{
public:
    explicit HealthStateValidatorManagerPrivate(HealthStateValidatorManager* manager) : q(manager) {}

    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("HealthStateValidatorManager"));
    // Configs passed to addConfig() directly keep the parent they had; initialize() alone
    // re-parents them.
    QList<HealthStateValidatorConfig*> m_configs;
    QList<HealthStateValidator*> m_validators;
    HealthStateValidatorManager* q;

    void logNullConfig() const
    {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     HealthStateValidatorManager::tr(
                         "Impossible de créer un validateur à une configuration d'état de santé qui vaut null"));
    }

    // A bound of a rule as the operator wrote it in the rules file, with either decimal mark;
    // a text that is not a number reads as 0, and says so.
    double readBound(const HealthStateValidatorConfig* config, const QString& text, bool integersOnly) const
    {
        TypedNumberReader reader(QLocale::c());
        reader.setIntegersOnly(integersOnly);
        // The callers cast an integer bound to int, hence the range: a double outside it would
        // make that cast undefined.
        if (integersOnly)
            reader.setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        const TypedNumberReader::Reading bound = reader.read(text);
        if (bound.state == QValidator::Acceptable)
            return bound.value;
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     HealthStateValidatorManager::tr(
                         "Limite illisible dans la règle d'état de santé %1, lue comme 0 : %2")
                         .arg(config->getIndentifier(), bound.refusal));
        return 0.0;
    }

    // The value validator of a rule's type (compared in lower case); null for an unknown
    // type. The device writes its numbers with a "." whatever the operator's language, so
    // the numeric validators read the C locale.
    QValidator* createValueValidator(const HealthStateValidatorConfig* config) const
    {
        if (!config) {
            logNullConfig();
            return nullptr;
        }
        const QString type = config->getType().toLower();
        // An absent parameter comes back empty and leaves that side at the Qt default: with min=40
        // and no max, setBottom(40) runs and setTop() does not.
        const QString minimum = config->getRuleValue(minimumParameter);
        const QString maximum = config->getRuleValue(maximumParameter);
        if (type == QLatin1String("double")) {
            auto* validator = new QDoubleValidator(q);
            validator->setLocale(QLocale::c());
            if (!minimum.isEmpty())
                validator->setBottom(readBound(config, minimum, false));
            if (!maximum.isEmpty())
                validator->setTop(readBound(config, maximum, false));
            return validator;
        }
        if (type == QLatin1String("int")) {
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("Création d'un QValidator de type int et de min %1 et de max %2").arg(minimum, maximum));
            auto* validator = new QIntValidator(q);
            validator->setLocale(QLocale::c());
            if (!minimum.isEmpty())
                validator->setBottom(int(readBound(config, minimum, true)));
            if (!maximum.isEmpty())
                validator->setTop(int(readBound(config, maximum, true)));
            return validator;
        }
        if (type == QLatin1String("string")) {
            const QString pattern = config->getRuleValue(patternParameter);
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("Création d'un QValidator de type string et de validateur %1").arg(pattern));
            auto* validator = new QRegularExpressionValidator(q);
            // Without a pattern the validator keeps its default expression, which accepts any
            // string.
            if (!pattern.isEmpty()) {
                const QRegularExpression expression(pattern);
                // Kept all the same: it then rejects every value, which the view shows.
                if (!expression.isValid())
                    HALVOREN_LOG(m_logger, LogLevels::Error,
                                 HealthStateValidatorManager::tr("Expression régulière de validation invalide %1: %2")
                                     .arg(pattern, expression.errorString()));
                validator->setRegularExpression(expression);
            }
            return validator;
        }
        // Not logged here: computeValidators() hands the null to setValidator(), which reports it,
        // and then drops the rule.
        return nullptr;
    }
};

HealthStateValidatorManager::HealthStateValidatorManager(QObject* parent)
    : QObject(parent)
    , d(new HealthStateValidatorManagerPrivate(this))
{
}

HealthStateValidatorManager::~HealthStateValidatorManager() = default;

void HealthStateValidatorManager::initialize(const QString& path)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Info,
                 tr("Chargement du fichier de validation des états de santé: %1").arg(path));
    HealthStateValidatorReader reader;
    reader.setFileName(path);
    // One malformed "validator" line is enough for read() to return false; no rule of the file is
    // then adopted, and the local reader deletes them all when it goes out of scope.
    if (!reader.read())
        return;

    const QList<HealthStateValidatorConfig*> configs = reader.getConfigs();
    // The reader goes when this call ends; its rules stay with the manager.
    for (HealthStateValidatorConfig* config : configs)
        config->setParent(this);
    addConfigs(configs);
    // All configs in the list are computed again, including those added before this call.
    computeValidators();
}

void HealthStateValidatorManager::addConfigs(const QList<HealthStateValidatorConfig*>& configs)
{
    for (HealthStateValidatorConfig* config : configs)
        addConfig(config);
}

void HealthStateValidatorManager::addConfig(HealthStateValidatorConfig* config)
{
    if (!config) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'ajouter une configuration d'état de santé qui vaut null"));
        return;
    }
    // Compared by pointer: two distinct configs with the same identifier are both kept, and each
    // can give its own validator.
    if (d->m_configs.contains(config)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("La configuration d'état de santé d'identifiant' %1 a déjà été ajouté")
                         .arg(config->getIndentifier()));
        return;
    }
    d->m_configs.append(config);
}

void HealthStateValidatorManager::removeConfig(HealthStateValidatorConfig* config)
{
    // The config is not deleted. Validators hold no pointer to their config, so one already built
    // from it goes on working and stays listed until computeValidators() runs again.
    d->m_configs.removeAll(config);
}

void HealthStateValidatorManager::clearConfigs()
{
    d->m_configs.clear();
}

int HealthStateValidatorManager::getNumberOfConfigs() const
{
    return d->m_configs.size();
}

void HealthStateValidatorManager::computeValidators()
{
    // Emptied first so that a second call does not list each rule twice.
    d->m_validators.clear();
    for (const HealthStateValidatorConfig* config : qAsConst(d->m_configs)) {
        if (!config) {
            d->logNullConfig();
            continue;
        }
        const QString property = config->getPropertyRegExp();
        const QRegularExpression expression(property);
        // A bad property expression drops the whole rule, unlike a bad value pattern, which is
        // kept.
        if (!expression.isValid()) {
            HALVOREN_LOG(d->m_logger, LogLevels::Error,
                         tr("Impossible de créer le validateur d'état de santé %1 parce que: %2")
                             .arg(property, expression.errorString()));
            continue;
        }

        auto* validator = new HealthStateValidator(this);
        validator->setPropertyRegularExpression(expression);
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Création d'un HealthStateValidator de regext %1").arg(property));
        // A null is refused by setValidator(), so getValidator() below still returns null: that is
        // how an unknown type is recognised.
        validator->setValidator(d->createValueValidator(config));
        if (validator->getValidator())
            d->m_validators.append(validator);
        else
            delete validator; // nobody can reach it
    }
}

QList<HealthStateValidator*> HealthStateValidatorManager::getValidators() const
{
    return d->m_validators;
}

HealthStateValidator* HealthStateValidatorManager::getValidator(int index) const
{
    // Skipped configs leave no gap, so an index here need not match the config's place: if the
    // first of three has a bad expression, index 0 is the second config's validator. An index out
    // of range gives null.
    return d->m_validators.value(index, nullptr);
}

void HealthStateValidatorManager::removeValidator(HealthStateValidator* validator)
{
    d->m_validators.removeAll(validator);
}

void HealthStateValidatorManager::cleanValidators()
{
    // The configs are untouched, so computeValidators() can fill the list again.
    d->m_validators.clear();
}

int HealthStateValidatorManager::getNumberOfValidators() const
{
    return d->m_validators.size();
}
