#include "HalvorenApplication.h"

#include "actions/ActionManager.h"

#include "EndSignalWatch.h"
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
#include "utils/qt/LeftAtEnd.h"
#include "validation/ValidationManager.h"
#include "visualization/VisualizationController.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <memory>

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

// The parts initialize() makes, owned here. They go in the reverse order of their
// declaration: read from the bottom up, this is the order the program's parts end in, each
// while the application still delivers what their threads post last.
class HalvorenApplicationPrivate
{
public:
    // Read by every part until it goes.
    std::unique_ptr<SettingsFactory> m_settingsFactory;
    std::unique_ptr<I18NManager> m_i18nManager;
    // The commands, which hold every manager, go after them.
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<ConnectionConfigurationManager> m_connectionConfigurationManager;
    std::unique_ptr<ValidationManager> m_validationManager;
    std::unique_ptr<CalibrationManager> m_calibrationManager;
    std::unique_ptr<VisualizationController> m_visualizationController;
    std::unique_ptr<HealthStateValidatorManager> m_healthStateValidatorManager;
    std::unique_ptr<DspPatternManager> m_dspPatternManager;
    std::unique_ptr<RecordingController> m_recordingController;
    // The controllers of the data's files: their reader and writer threads end with them.
    std::unique_ptr<RecordDataController> m_recordDataController;
    std::unique_ptr<SaveDataController> m_saveDataController;
    std::unique_ptr<ImportDataController> m_importDataController;
    // The data manager: its acquisition worker, which feeds the controllers above, stops
    // before they go.
    std::unique_ptr<DataManager> m_dataManager;
    // The data source controller, which the windows leave to the application, goes first:
    // its source's last news still reach every manager. Its destructor is kept from others,
    // as a single instance's: it goes as an object.
    struct DeleteAsObject
    {
        void operator()(QObject* object) const { delete object; }
    };
    std::unique_ptr<DataSourceController, DeleteAsObject> m_dataSourceController;
};

HalvorenApplication::HalvorenApplication(int& argc, char** argv)
    : QApplication(usingHighDpiPixmaps(argc), argv)
    , d(new HalvorenApplicationPrivate)
    , m_endSignals(new EndSignalWatch(this))
    , m_endSteps(new QTimer(this))
{
    connect(m_endSignals, &EndSignalWatch::received, this, &HalvorenApplication::onEndSignal);
    m_endSteps->setInterval(50);
    connect(m_endSteps, &QTimer::timeout, this, &HalvorenApplication::continueEnd);
    // Once the loop has ended, the teardown's own waits must not be ended by a step.
    connect(this, &QCoreApplication::aboutToQuit, m_endSteps, &QTimer::stop);
    // However the loop ended, what the end leaves from now on is for the next start.
    connect(this, &QCoreApplication::aboutToQuit, this, &LeftAtEnd::setProgramEnding);
}

HalvorenApplication::~HalvorenApplication()
{
    m_endSteps->stop();
    m_eventDetectors.clear();
    // The pool workers stopped by aboutToQuit announce the end of their runs by queued
    // signals, on which they are deleted: deliver them while the application still can.
    QThreadPool::globalInstance()->waitForDone(WorkerShutdownTimeout);
    QCoreApplication::sendPostedEvents();
    // The managers join their threads as they go, and what those threads post last (a
    // reader's end, a look at the save folder, a deferred deletion) needs a whole
    // application: they go before it, in the order HalvorenApplicationPrivate declares.
    d.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What this end gave up or left, noted up to the managers' own ends, is on disk before
    // the process goes: the next start tells it.
    if (!LeftAtEnd::waitForNotes(LeftAtEnd::EndWaitMSecs))
        HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("HalvorenApplication")), LogLevels::Error,
                     tr("Ce que cette fermeture laisse n'a pas pu être noté en %1 s pour le prochain démarrage")
                         .arg(LeftAtEnd::EndWaitMSecs / 1000));
}

void HalvorenApplication::speakLanguage(const QString& translationsFolder, const QString& code)
{
    // The manager holds the translators it installs: the one made before a question asked
    // ahead of initialize() keeps them until initialize() replaces it with the settings' own.
    d->m_i18nManager.reset(new I18NManager);
    d->m_i18nManager->initialize(translationsFolder);
    d->m_i18nManager->initializeCurrentLanguage(code);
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

    QThread::currentThread()->setObjectName(QStringLiteral("Main Thread"));
    LoggerFactory::instance().initialize(paths.logConfigurationFile());
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("HalvorenApplication"));
    checkLogFiles(paths.logConfigurationFile());
    CoreSetup::registerMetaTypes();

    const GlobalSettings globalSettings;
    const QString saveFolder = paths.saveFolder(globalSettings);

    d->m_settingsFactory.reset(new SettingsFactory);
    d->m_settingsFactory->initialize(paths.settingsDefaultsFile(), paths.userSettingsFile(globalSettings));
    HalvorenSettings* settings = d->m_settingsFactory->getSettings();

    speakLanguage(paths.translationsFolder(), settings->getLanguage());
    connect(d->m_i18nManager.get(), &I18NManager::languageChanged, this, &HalvorenApplication::onLanguageChanged);

    d->m_dataManager.reset(new DataManager);
    DataManager* dataManager = d->m_dataManager.get();
    d->m_dataSourceController.reset(DataSourceController::instance());
    d->m_dataSourceController->setDataManager(dataManager);
    dataManager->setDataSourceController(d->m_dataSourceController.get());
    d->m_dataSourceController->initialize(QDir::cleanPath(m_programFolder + QStringLiteral("/../plugins")));

    d->m_importDataController.reset(new ImportDataController);
    d->m_importDataController->setDataManager(dataManager);
    dataManager->setImportDataController(d->m_importDataController.get());

    d->m_saveDataController.reset(new SaveDataController);
    d->m_saveDataController->setDataManager(dataManager);
    d->m_saveDataController->setSaveDirectoryPath(saveFolder);
    dataManager->setSaveDataController(d->m_saveDataController.get());

    d->m_recordDataController.reset(new RecordDataController);
    d->m_recordDataController->setDataManager(dataManager);
    dataManager->setRecordDataController(d->m_recordDataController.get());

    d->m_recordingController.reset(new RecordingController);
    d->m_recordingController->setDataSourceController(d->m_dataSourceController.get());
    d->m_recordingController->setRecordDataController(d->m_recordDataController.get());
    d->m_recordingController->setSettings(settings);
    d->m_recordingController->loadSettings();

    d->m_dspPatternManager.reset(new DspPatternManager);
    d->m_dspPatternManager->setSettings(settings);
    d->m_dspPatternManager->initialize(QDir(paths.patternFolder(globalSettings)).absolutePath());

    d->m_healthStateValidatorManager.reset(new HealthStateValidatorManager);
    d->m_healthStateValidatorManager->initialize(paths.healthStateRulesFile(globalSettings));

    d->m_visualizationController.reset(new VisualizationController);
    d->m_visualizationController->setDataManager(dataManager);
    d->m_visualizationController->setSettings(settings);

    d->m_calibrationManager.reset(new CalibrationManager);
    d->m_calibrationManager->setDataSourceController(d->m_dataSourceController.get());
    d->m_calibrationManager->setSettings(settings);
    d->m_calibrationManager->registerCenterViewHandler(d->m_visualizationController.get(),
                                                       SLOT(setView(QDateTime,QDateTime)));

    d->m_validationManager.reset(new ValidationManager);
    d->m_validationManager->setSettings(settings);
    d->m_validationManager->setTranslationsFolder(paths.translationsFolder());
    d->m_validationManager->setSaveDirectoryPath(saveFolder);
    d->m_validationManager->setDataManager(dataManager);
    d->m_validationManager->setSaveDataController(d->m_saveDataController.get());
    d->m_validationManager->setVisualizationController(d->m_visualizationController.get());
    d->m_validationManager->setDspPatternManager(d->m_dspPatternManager.get());
    d->m_validationManager->setDataSourceController(d->m_dataSourceController.get());
    d->m_validationManager->setCalibrationManager(d->m_calibrationManager.get());

    d->m_connectionConfigurationManager.reset(new ConnectionConfigurationManager);
    d->m_connectionConfigurationManager->setSettings(settings);

    // Built once every manager exists, and given its collaborators before any window shows
    // a command.
    d->m_actionManager.reset(new ActionManager(nullptr));
    d->m_actionManager->setImportDataController(d->m_importDataController.get());
    d->m_actionManager->setRecordingController(d->m_recordingController.get());
    d->m_actionManager->setSaveDataController(d->m_saveDataController.get());
    d->m_actionManager->setValidationManager(d->m_validationManager.get());
    d->m_actionManager->setCalibrationManager(d->m_calibrationManager.get());
    d->m_actionManager->setVisualizationController(d->m_visualizationController.get());

    connect(d->m_dataSourceController.get(), &DataSourceController::paramAcquisitionChanged, this,
            &HalvorenApplication::onParamAcquisitionChanged);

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
    return d->m_visualizationController.get();
}

ImportDataController* HalvorenApplication::getImportDataController() const
{
    return d->m_importDataController.get();
}

SaveDataController* HalvorenApplication::getSaveDataController() const
{
    return d->m_saveDataController.get();
}

RecordDataController* HalvorenApplication::getRecordDataController() const
{
    return d->m_recordDataController.get();
}

RecordingController* HalvorenApplication::getRecordingController() const
{
    return d->m_recordingController.get();
}

DspPatternManager* HalvorenApplication::getDspPatternManager() const
{
    return d->m_dspPatternManager.get();
}

CalibrationManager* HalvorenApplication::getCalibrationManager() const
{
    return d->m_calibrationManager.get();
}

ValidationManager* HalvorenApplication::getValidationManager() const
{
    return d->m_validationManager.get();
}

ConnectionConfigurationManager* HalvorenApplication::getConnectionConfigurationManager() const
{
    return d->m_connectionConfigurationManager.get();
}

HealthStateValidatorManager* HalvorenApplication::getHealthStateValidatorManager() const
{
    return d->m_healthStateValidatorManager.get();
}

ActionManager* HalvorenApplication::getActionManager() const
{
    return d->m_actionManager.get();
}

I18NManager* HalvorenApplication::getI18Manager() const
{
    return d->m_i18nManager.get();
}

HalvorenSettings* HalvorenApplication::getSettings() const
{
    return d->m_settingsFactory ? d->m_settingsFactory->getSettings() : nullptr;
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

void HalvorenApplication::endWithoutQuestion(const QString& cause)
{
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("HalvorenApplication"));
    if (isEndingWithoutQuestion()) {
        HALVOREN_LOG(logger, LogLevels::Info, tr("%1 : HALVOREN se ferme déjà").arg(cause));
        return;
    }
    HALVOREN_LOG(logger, LogLevels::Warn,
                 tr("%1 : HALVOREN se ferme comme par « Quitter », sans rien demander").arg(cause));
    m_endDeadline = QDateTime::currentMSecsSinceEpoch() + UnaskedEndTimeout;
    m_endSteps->start();
    continueEnd();
}

bool HalvorenApplication::isEndingWithoutQuestion()
{
    const HalvorenApplication* application = instance();
    return application && application->m_endDeadline != 0;
}

void HalvorenApplication::onEndSignal(int signal)
{
    endWithoutQuestion(tr("Signal %1 reçu").arg(EndSignalWatch::name(signal)));
}

void HalvorenApplication::continueEnd()
{
    // A question open now ends with its loop: its asker takes it as unanswered. The questions
    // a window asks (its file choosers, its boxes) go first: that window keeps its close
    // until they are answered.
    const QWidgetList windows = topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && window->parentWidget() && qobject_cast<QDialog*>(window))
            window->close();
    }
    bool shown = false;
    for (QWidget* window : windows) {
        if (window->isVisible() && !window->parentWidget()) {
            window->close();
            shown = shown || window->isVisible();
        }
    }
    if (shown && QDateTime::currentMSecsSinceEpoch() < m_endDeadline)
        return;
    if (shown)
        HALVOREN_LOG(LoggerFactory::instance().getLogger(QStringLiteral("HalvorenApplication")), LogLevels::Error,
                     tr("HALVOREN se ferme sans attendre davantage : sa fenêtre ne s'est pas fermée en %1 s")
                         .arg(UnaskedEndTimeout / 1000));
    QCoreApplication::exit(0);
}

void HalvorenApplication::onParamAcquisitionChanged()
{
    d->m_visualizationController->setParamAcquisition(d->m_dataSourceController->getCurrentAcquisitionData());
}

void HalvorenApplication::onLanguageChanged()
{
    // Stored for the next start; the running texts stay as they are.
    getSettings()->setLanguage(d->m_i18nManager->getCurrentLanguage().code);
}
