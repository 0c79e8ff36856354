/*
 * Prepares the process for the rest of the core: names the main thread, starts logging, registers
 * the types that signals carry, and works out paths inside the installation folder.
 */
#include "CoreSetup.h"

#include "HalvorenPluginTypes.h"
#include "ICalibrationConfiguration.h"
#include "IDataSource.h"
#include "IDataSourceConnectionConfiguration.h"
#include "IDataSourceNode.h"
#include "log/LoggerFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaType>
#include <QThread>

void CoreSetup::initialize(const QString& logConfigFile)
{
    // Names whichever thread makes the call, so initialize() belongs in the main thread.
    QThread::currentThread()->setObjectName(QStringLiteral("Main Thread"));
    Halvoren::Core::Log::LoggerFactory::instance().initialize(logConfigFile);
    registerMetaTypes();
}

void CoreSetup::registerMetaTypes()
{
    // Qt needs these registrations to copy arguments into a queued signal between threads.
    qRegisterMetaType<DataSourceEventType>("DataSourceEventType");
    qRegisterMetaType<NodeIdentifier>("NodeIdentifier");
    qRegisterMetaType<AcquisitionNodes>("AcquisitionNodes");
    qRegisterMetaType<DataPacket>("DataPacket");
    qRegisterMetaType<HealthStatePacket>("HealthStatePacket");
    qRegisterMetaType<ParamAcquisitionData>("ParamAcquisitionData");
    qRegisterMetaType<DataSourceConnectionConfiguration>("DataSourceConnectionConfiguration");
    qRegisterMetaType<CalibrationOperationIdentifier>("CalibrationOperationIdentifier");
    qRegisterMetaType<CalibrationConfiguration>("CalibrationConfiguration");
}

QString CoreSetup::installationFolder(const QString& folderName)
{
    // An executable in /opt/app/bin and the folder "config" give /opt/app/config. The
    // QCoreApplication must already exist.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../") + folderName);
}

QString CoreSetup::defaultLogConfigFile()
{
    return installationFolder(QStringLiteral("config")) + QStringLiteral("/log4cplus.properties");
}
