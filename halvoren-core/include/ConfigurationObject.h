#ifndef HALVOREN_CONFIGURATIONOBJECT_H
#define HALVOREN_CONFIGURATIONOBJECT_H

#include "HalvorenCoreExport.h"
#include "IDataSourceConnectionConfiguration.h"

#include <QString>

// Keys the recent-connections list adds to a driver's own configuration map.
namespace ConnectionConfigurationKeys
{
static const QString name = QStringLiteral("name");
static const QString version = QStringLiteral("version");
static const QString description = QStringLiteral("description");
}

// One remembered connection configuration, as handed to the program.
struct HALVOREN_CORE_EXPORT ConfigurationObject
{
    int idx = 0;          // position in the stored list, 0 for the newest
    QString name;         // driver name
    QString version;      // driver version
    QString description;  // configuration description
    Configuration config; // the driver's own configuration
};

#endif // HALVOREN_CONFIGURATIONOBJECT_H
