#include "HalvorenApplication.h"

#include "actions/ActionManager.h"

#include "StartupPaths.h"
#include "i18n/I18NManager.h"
#include "log/LogFileLocations.h"

#include "ConnectionConfigurationManager.h"
#include "CoreSetup.h"
#include "DataManager.h"
#include "DataSourceController.h"
#include "Recording/RecordingController.h"
#include "calibration/CalibrationManager.h"
#include "healthState/HealthStateValidatorManager.h"
#include "io/ImportDataController.h"
#include "io/RecordDataController.h"
#include "io/SaveDataController.h"
#include "log/LoggerFactory.h"
#include "model/pattern/DspPatternManager.h"
#include "settings/GlobalSettings.h"
#include "settings/HalvorenSettings.h"
#include "settings/SettingsFactory.h"
#include "utils/qt/EventDetector.h"
#include "validation/ValidationManager.h"
#include "visualization/VisualizationController.h"

#include <QDir>
#include <QThread>
#include <QThreadPool>

using namespace Halvoren::Core::Log;

namespace {
// Icons and pictures come with "@2x" files: on a screen at device pixel ratio 2 Qt draws those
// instead of doubling the small ones. Set before the application object exists, as Qt asks.
int& usingHighDpiPixmaps(int& argc)
{
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    return argc;
}
} // namespace

HalvorenApplication::HalvorenApplication(int& argc, char** argv)
    : QApplication(usingHighDpiPixmaps(argc), argv)
{
}

HalvorenApplication::~HalvorenApplication()
{
    m_eventDetectors.clear();
    // The pool workers stopped by aboutToQuit announce the end of their runs by queued
    // signals, on which they are deleted: deliver them while the application still can.
    QThreadPool::globalInstance()->waitForDone(WorkerShutdownTimeout);
    QCoreApplication::sendPostedEvents();
    // The managers join their threads as they go, and what those threads post last (a
    // reader's end, a look at the save folder, a deferred deletion) needs a whole
    // application: left to the object tree, they would go after it, where Qt drops or
    // crashes on those events. Same order as the tree's.
    for (const QPointer<QObject>& part : qAsConst(m_parts))
        delete part.data();
    m_parts.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

HalvorenApplication* HalvorenApplication::instance()
{
    return qobject_cast<HalvorenApplication*>(QCoreApplication::instance());
}

void HalvorenApplication::initialize()
{
    initialize(QCoreApplication::applicationDirPath());
}

void HalvorenApplication::initialize(const QString& programFolder)
{
    const StartupPaths paths(programFolder);
    m_programFolder = paths.programFolder();
    const QObjectList before = children();

    QThread::currentThread()->setObjectName(QStringLiteral("Main Thread"));
    LoggerFactory::instance().initialize(paths.logConfigurationFile());
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("HalvorenApplication"));
    checkLogFiles(paths.logConfigurationFile());
    CoreSetup::registerMetaTypes();

    const GlobalSettings globalSettings;
    const QString saveFolder = paths.saveFolder(globalSettings);

    m_settingsfactory = new SettingsFactory(this);
    m_settingsfactory->initialize(paths.settingsDefaultsFile(), paths.userSettingsFile(globalSettings));
    HalvorenSettings* settings = m_settingsfactory->getSettings();

    m_i18nManager = new I18NManager(this);
    m_i18nManager->initialize(paths.translationsFolder());
    m_i18nManager->initializeCurrentLanguage(settings->getLanguage());
    connect(m_i18nManager, &I18NManager::languageChanged, this, &HalvorenApplication::onLanguageChanged);

    auto* dataManager = new DataManager(this);
    m_dataSourceController = DataSourceController::instance();
    m_dataSourceController->setDataManager(dataManager);
    dataManager->setDataSourceController(m_dataSourceController);
    m_dataSourceController->initialize(QDir::cleanPath(m_programFolder + QStringLiteral("/../plugins")));

    m_importDataController = new ImportDataController(this);
    m_importDataController->setDataManager(dataManager);
    dataManager->setImportDataController(m_importDataController);

    m_saveDataController = new SaveDataController(this);
    m_saveDataController->setDataManager(dataManager);
    m_saveDataController->setSaveDirectoryPath(saveFolder);
    dataManager->setSaveDataController(m_saveDataController);

    m_recordDataController = new RecordDataController(this);
    m_recordDataController->setDataManager(dataManager);
    dataManager->setRecordDataController(m_recordDataController);

    m_recordingController = new RecordingController(this);
    m_recordingController->setDataSourceController(m_dataSourceController);
    m_recordingController->setRecordDataController(m_recordDataController);
    m_recordingController->setSettings(settings);
    m_recordingController->loadSettings();

    m_dspPatternManager = new DspPatternManager(this);
    m_dspPatternManager->setSettings(settings);
    m_dspPatternManager->initialize(QDir(paths.patternFolder(globalSettings)).absolutePath());

    m_healthStateValidatorManager = new HealthStateValidatorManager(this);
    m_healthStateValidatorManager->initialize(paths.healthStateRulesFile(globalSettings));

    m_visualizationController = new VisualizationController(this);
    m_visualizationController->setDataManager(dataManager);
    m_visualizationController->setSettings(settings);

    m_calibrationManager = new CalibrationManager(this);
    m_calibrationManager->setDataSourceController(m_dataSourceController);
    m_calibrationManager->setSettings(settings);
    m_calibrationManager->registerCenterViewHandler(m_visualizationController, SLOT(setView(QDateTime,QDateTime)));

    m_validationManager = new ValidationManager(this);
    m_validationManager->setSettings(settings);
    m_validationManager->setTranslationsFolder(paths.translationsFolder());
    m_validationManager->setSaveDirectoryPath(saveFolder);
    m_validationManager->setDataManager(dataManager);
    m_validationManager->setVisualizationController(m_visualizationController);
    m_validationManager->setDspPatternManager(m_dspPatternManager);
    m_validationManager->setDataSourceController(m_dataSourceController);
    m_validationManager->setCalibrationManager(m_calibrationManager);

    m_connectionConfigurationManager = new ConnectionConfigurationManager(this);
    m_connectionConfigurationManager->setSettings(settings);

    // Built once every manager exists, and given its collaborators before any window shows
    // a command.
    m_actionManager = new ActionManager(this);
    m_actionManager->setImportDataController(m_importDataController);
    m_actionManager->setRecordingController(m_recordingController);
    m_actionManager->setSaveDataController(m_saveDataController);
    m_actionManager->setValidationManager(m_validationManager);
    m_actionManager->setCalibrationManager(m_calibrationManager);
    m_actionManager->setVisualizationController(m_visualizationController);

    connect(m_dataSourceController, &DataSourceController::paramAcquisitionChanged, this,
            &HalvorenApplication::onParamAcquisitionChanged);

    // The data source controller first, which the windows leave to the application: its
    // source's last news still reach the managers.
    m_parts.append(m_dataSourceController);
    for (QObject* child : children()) {
        if (!before.contains(child))
            m_parts.append(child);
    }

    HALVOREN_LOG(logger, LogLevels::Debug,
                 QStringLiteral("Application initialisée depuis le dossier %1").arg(m_programFolder));
}

void HalvorenApplication::checkLogFiles(const QString& logConfigurationFile) const
{
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("HalvorenApplication"));
    const QStringList files = LogFileLocations::logFiles(logConfigurationFile);
    for (const QString& file : files) {
        if (!LogFileLocations::isWritable(file))
            HALVOREN_LOG(logger, LogLevels::Error,
                         tr("Impossible d'écrire le journal %1 : son dossier n'est pas accessible en écriture").arg(file));
    }
}

VisualizationController* HalvorenApplication::getVisualizationController() const
{
    return m_visualizationController;
}

ImportDataController* HalvorenApplication::getImportDataController() const
{
    return m_importDataController;
}

SaveDataController* HalvorenApplication::getSaveDataController() const
{
    return m_saveDataController;
}

RecordDataController* HalvorenApplication::getRecordDataController() const
{
    return m_recordDataController;
}

RecordingController* HalvorenApplication::getRecordingController() const
{
    return m_recordingController;
}

DspPatternManager* HalvorenApplication::getDspPatternManager() const
{
    return m_dspPatternManager;
}

CalibrationManager* HalvorenApplication::getCalibrationManager() const
{
    return m_calibrationManager;
}

ValidationManager* HalvorenApplication::getValidationManager() const
{
    return m_validationManager;
}

ConnectionConfigurationManager* HalvorenApplication::getConnectionConfigurationManager() const
{
    return m_connectionConfigurationManager;
}

HealthStateValidatorManager* HalvorenApplication::getHealthStateValidatorManager() const
{
    return m_healthStateValidatorManager;
}

ActionManager* HalvorenApplication::getActionManager() const
{
    return m_actionManager;
}

I18NManager* HalvorenApplication::getI18Manager() const
{
    return m_i18nManager;
}

HalvorenSettings* HalvorenApplication::getSettings() const
{
    return m_settingsfactory ? m_settingsfactory->getSettings() : nullptr;
}

QString HalvorenApplication::programFolder() const
{
    return m_programFolder;
}

void HalvorenApplication::installEventDetector(QObject* target, QEvent::Type type, QObject* receiver,
                                               const char* slot)
{
    EventDetector* detector = EventDetector::create(target, type, receiver, slot);
    detector->setParent(this);
    m_eventDetectors.append(detector);
}

bool HalvorenApplication::notify(QObject* receiver, QEvent* event)
{
    // The detectors watch the window's thread, which alone changes their list; events sent
    // within a worker thread (an object moved to another thread) pass untouched.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    // A copy: a detector installed during a dispatch must not disturb this pass.
    const QList<EventDetector*> detectors = m_eventDetectors;
    for (EventDetector* detector : detectors)
        detector->preNotify(receiver, event);
    const bool result = QApplication::notify(receiver, event);
    for (EventDetector* detector : detectors)
        detector->postNotify(receiver, event);
    return result;
}

void HalvorenApplication::onParamAcquisitionChanged()
{
    m_visualizationController->setParamAcquisition(m_dataSourceController->getCurrentAcquisitionData());
}

void HalvorenApplication::onLanguageChanged()
{
    // Stored for the next start; the running texts stay as they are.
    getSettings()->setLanguage(m_i18nManager->getCurrentLanguage().code);
}
