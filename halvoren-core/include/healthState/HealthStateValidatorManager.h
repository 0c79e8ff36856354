#ifndef HALVOREN_HEALTHSTATEVALIDATORMANAGER_H
#define HALVOREN_HEALTHSTATEVALIDATORMANAGER_H

#include "HalvorenCoreExport.h"
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QString>

class HealthStateValidator;
class HealthStateValidatorConfig;
class HealthStateValidatorManagerPrivate;

// Turns the rules of the health-state rules file into validators for the health-state
// view. Validators and their value validators are children of the manager.
class HALVOREN_CORE_EXPORT HealthStateValidatorManager : public QObject
{
    Q_OBJECT
public:
    explicit HealthStateValidatorManager(QObject* parent = nullptr);
    ~HealthStateValidatorManager() override;

    // Reads the rules file. A file read without error adds its rules and rebuilds the
    // validators; otherwise the manager keeps what it held.
    void initialize(const QString& path);

    void addConfigs(const QList<HealthStateValidatorConfig*>& configs);
    // Appends, unless null or already listed.
    void addConfig(HealthStateValidatorConfig* config);
    void removeConfig(HealthStateValidatorConfig* config);
    void clearConfigs();
    int getNumberOfConfigs() const;

    // Rebuilds the validator list from the rules, in rule order.
    void computeValidators();
    QList<HealthStateValidator*> getValidators() const;
    // Null for an index out of range.
    HealthStateValidator* getValidator(int index) const;
    void removeValidator(HealthStateValidator* validator);
    void cleanValidators();
    int getNumberOfValidators() const;

private:
    QScopedPointer<HealthStateValidatorManagerPrivate> d;
};

#endif // HALVOREN_HEALTHSTATEVALIDATORMANAGER_H
