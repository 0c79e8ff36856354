#ifndef HALVOREN_HEALTHSTATEVALIDATORCONFIG_H
#define HALVOREN_HEALTHSTATEVALIDATORCONFIG_H

#include "HalvorenCoreExport.h"
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QString>

class HealthStateValidatorConfigPrivate;

// One rule of the health-state rules file: which values it checks (a regular expression on
// their key), the validator type and the validator's parameters (min, max, regexp).
class HALVOREN_CORE_EXPORT HealthStateValidatorConfig : public QObject
{
    Q_OBJECT
public:
    explicit HealthStateValidatorConfig(QObject* parent = nullptr);
    ~HealthStateValidatorConfig() override;

    void setIdentifier(const QString& identifier);
    QString getIndentifier() const;
    void setPropertyRegExp(const QString& property);
    QString getPropertyRegExp() const;
    void setType(const QString& type);
    QString getType() const;

    // Inserts or replaces a parameter.
    void addRule(const QString& name, const QString& value);
    // Parameter names, sorted.
    QList<QString> getRules() const;
    // Empty for an absent parameter.
    QString getRuleValue(const QString& name) const;
    int count() const;

private:
    QScopedPointer<HealthStateValidatorConfigPrivate> d;
};

#endif // HALVOREN_HEALTHSTATEVALIDATORCONFIG_H
