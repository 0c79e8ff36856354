#ifndef HALVOREN_DATASOURCEDRIVERMANAGER_H
#define HALVOREN_DATASOURCEDRIVERMANAGER_H

#include "HalvorenCoreExport.h"
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

class IDataSourceDriver;
class DataSourceDriverManagerPrivate;

// Finds the driver plug-ins once, by their metadata only (no plug-in code runs), and
// instantiates a driver by its name when one is needed.
class HALVOREN_CORE_EXPORT DataSourceDriverManager : public QObject
{
    Q_OBJECT
public:
    explicit DataSourceDriverManager(QObject* parent = nullptr);
    ~DataSourceDriverManager() override;

    // Scans the "plugins" folder beside the program's folder.
    void initialize();
    // Scans the given folder instead.
    void initialize(const QString& pluginFolder);

    QStringList getPlugins() const;
    QString getVersion(const QString& name) const;
    QString getDescription(const QString& name) const;
    // The driver's root object, owned by the plug-in loader; null on failure.
    IDataSourceDriver* load(const QString& name);

private:
    QScopedPointer<DataSourceDriverManagerPrivate> d;
};

#endif // HALVOREN_DATASOURCEDRIVERMANAGER_H
