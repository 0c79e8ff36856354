#ifndef VR7INTERNALCONFIGURATIONFILE_H
#define VR7INTERNALCONFIGURATIONFILE_H

#include "IDataSourceConnectionConfiguration.h"
#include "io/AnsweredTarget.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The device's configuration as an INI file: every key at the top level, in the settings
// store's plain text form. Saving over a file keeps its other entries.
class VR7InternalConfigurationFile
{
    Q_DECLARE_TR_FUNCTIONS(VR7InternalConfigurationFile)
public:
    struct LoadResult
    {
        // Accepted values, as text.
        Configuration values;
        // "key = value" of each value the page's editors would not accept.
        QStringList refused;
    };

    // False with the reason in error when the file could not be written, or when it no longer
    // stands for what the operator agreed to replace (`answered`).
    static bool save(const QString& path, const Configuration& values, QString* error,
                     const AnsweredTarget& answered = AnsweredTarget());
    // False with the reason in error when the file could not be read; nothing is loaded then.
    static bool load(const QString& path, LoadResult* result, QString* error);
};

#endif // VR7INTERNALCONFIGURATIONFILE_H
