#ifndef HALVOREN_SETTINGSFACTORY_H
#define HALVOREN_SETTINGSFACTORY_H

#include "HalvorenCoreExport.h"
#include <QObject>
#include <QScopedPointer>

class HalvorenSettings;
class SettingsFactoryPrivate;

// Builds the one HalvorenSettings over the user's "halvoren.properties" layered on the
// read-only defaults file. Everything it creates is its child.
class HALVOREN_CORE_EXPORT SettingsFactory : public QObject
{
    Q_OBJECT
public:
    explicit SettingsFactory(QObject* parent = nullptr);
    ~SettingsFactory() override;

    virtual void initialize(const QString& appSettingsPath, const QString& userSettingsPath);
    virtual HalvorenSettings* getSettings() const;

private:
    QScopedPointer<SettingsFactoryPrivate> d;
};

#endif // HALVOREN_SETTINGSFACTORY_H
