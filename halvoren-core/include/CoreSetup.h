#ifndef HALVOREN_CORESETUP_H
#define HALVOREN_CORESETUP_H

#include "HalvorenCoreExport.h"
#include <QString>

// What the core needs of the program's start-up, in one place: the program calls
// initialize() once in the GUI thread before any manager or data source exists.
class HALVOREN_CORE_EXPORT CoreSetup
{
public:
    // Names the calling thread "Main Thread", configures logging from logConfigFile and
    // registers the cross-thread types.
    static void initialize(const QString& logConfigFile);

    // Registers the nine value types that cross threads, under the names queued
    // connections and invocations use.
    static void registerMetaTypes();

    // "<program folder>/../<folderName>": where the staged tree keeps config, plugins...
    static QString installationFolder(const QString& folderName);

    // The log4cplus properties file of the installation's "config" folder.
    static QString defaultLogConfigFile();
};

#endif // HALVOREN_CORESETUP_H
