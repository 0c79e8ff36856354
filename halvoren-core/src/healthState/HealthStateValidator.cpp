/*
 * Pairs a regular expression for property keys with a QValidator for their values. A caller asks
 * canValidate() whether a key is covered, then validate() whether the value passes.
 */
#include "healthState/HealthStateValidator.h"

#include "log/LoggerFactory.h"

#include <QValidator>

using namespace Halvoren::Core::Log;

class HealthStateValidatorPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("HealthStateValidator"));
    QValidator* m_validator = nullptr;
    QRegularExpression m_propertyRegExpt;
};

HealthStateValidator::HealthStateValidator(QObject* parent)
    : QObject(parent)
    , d(new HealthStateValidatorPrivate)
{
}

HealthStateValidator::~HealthStateValidator() = default;

bool HealthStateValidator::canValidate(QString& key)
{
    // A match anywhere in the key is enough; an expression meant for the whole key needs its own
    // anchors.
    return d->m_propertyRegExpt.match(key).hasMatch();
}

bool HealthStateValidator::validate(QString& value)
{
    if (!d->m_validator)
        return false;
    int position = 0;
    // Intermediate counts as a refusal: with a QIntValidator from 40 to 200, "4" could still
    // become valid but returns false.
    return d->m_validator->validate(value, position) == QValidator::Acceptable;
}

void HealthStateValidator::setValidator(QValidator* validator)
{
    // A null leaves the validator set before in place.
    if (!validator) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de mettre un validateur d'état de santé qui vaut null"));
        return;
    }
    d->m_validator = validator;
}

QValidator* HealthStateValidator::getValidator() const
{
    return d->m_validator;
}

void HealthStateValidator::setPropertyRegularExpression(const QRegularExpression& expression)
{
    d->m_propertyRegExpt = expression;
}

QRegularExpression HealthStateValidator::getPropertyRegularExpression() const
{
    return d->m_propertyRegExpt;
}
