/*
 * Holds one health-state rule as plain text: an identifier, a property expression, a type and
 * named parameters. Nothing is checked here; HealthStateValidatorManager compiles the expression
 * and turns the type and parameters into a validator.
 */
#include "healthState/HealthStateValidatorConfig.h"

#include <QMap>

class HealthStateValidatorConfigPrivate
{
public:
    QString m_identifier;
    QString m_property;
    QString m_type;
    QMap<QString, QString> m_ruleToValue;
};

HealthStateValidatorConfig::HealthStateValidatorConfig(QObject* parent)
    : QObject(parent)
    , d(new HealthStateValidatorConfigPrivate)
{
}

HealthStateValidatorConfig::~HealthStateValidatorConfig() = default;

void HealthStateValidatorConfig::setIdentifier(const QString& identifier)
{
    d->m_identifier = identifier;
}

QString HealthStateValidatorConfig::getIndentifier() const
{
    return d->m_identifier;
}

void HealthStateValidatorConfig::setPropertyRegExp(const QString& property)
{
    d->m_property = property;
}

QString HealthStateValidatorConfig::getPropertyRegExp() const
{
    return d->m_property;
}

void HealthStateValidatorConfig::setType(const QString& type)
{
    d->m_type = type;
}

QString HealthStateValidatorConfig::getType() const
{
    return d->m_type;
}

void HealthStateValidatorConfig::addRule(const QString& name, const QString& value)
{
    // A name given twice keeps the last value, and names are compared with their case.
    d->m_ruleToValue.insert(name, value);
}

QList<QString> HealthStateValidatorConfig::getRules() const
{
    return d->m_ruleToValue.keys();
}

QString HealthStateValidatorConfig::getRuleValue(const QString& name) const
{
    // An absent name gives an empty string, which the manager takes as a parameter not set.
    return d->m_ruleToValue.value(name);
}

int HealthStateValidatorConfig::count() const
{
    return d->m_ruleToValue.size();
}
