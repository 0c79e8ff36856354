#include "calibration/CalibrationManager.h"

#include "calibration/DataSourceControllerRelay.h"

#include "IDataSourceController.h"
#include "calibration/operations/ClosedNoiseSensorCalibrationOperation.h"
#include "calibration/operations/MLSCalibrationOperation.h"
#include "calibration/operations/OpenedNoiseSensorCalibrationOperation.h"
#include "calibration/operations/PolarityCalibrationOperation.h"
#include "calibration/operations/SinusCalibrationOperation.h"
#include "calibration/steps/CalibrationStepFactory.h"
#include "calibration/steps/DoCalibrationStep.h"
#include "log/LoggerFactory.h"
#include "settings/HalvorenSettings.h"
#include "utils/factory/CFactory.h"

#include <QMap>
#include <QPointer>
#include <QThread>

#include <memory>

using namespace Halvoren::Core::Log;

namespace
{
const char* const closedNoiseName = QT_TRANSLATE_NOOP("CalibrationManager", "Bruit capteur bouché");
const char* const openedNoiseName = QT_TRANSLATE_NOOP("CalibrationManager", "Bruit capteur ouvert");
const char* const sinusName = QT_TRANSLATE_NOOP("CalibrationManager", "Sinus");
const char* const mlsName = QT_TRANSLATE_NOOP("CalibrationManager", "MLS");
const char* const polarityName = QT_TRANSLATE_NOOP("CalibrationManager", "Polarité");
}

class CalibrationManagerPrivate
{
public:
    // The operation of that display name, or null.
    std::unique_ptr<CalibrationOperation> probe(const QString& name) const
    {
        return std::unique_ptr<CalibrationOperation>(m_calibrationOperationFactory.createObject(name));
    }

    template <typename Operation>
    void registerOperation(const char* sourceName)
    {
        const QString displayName = CalibrationManager::tr(sourceName);
        m_calibrationOperationFactory.registerObject<Operation>(displayName);
        m_untranslatedNames.insert(displayName, QString::fromUtf8(sourceName));
    }

    // The key under which the calibration's parameters are kept.
    QString settingsName(const QString& name) const { return m_untranslatedNames.value(name, name); }

    QString activeDriverName() const
    {
        return m_dataSourceController ? m_dataSourceController->getActiveDataSourceName() : QString();
    }

    void disposeOfRun();

    // The manager's view of the run, changed only by the operation's own signals.
    enum RunState
    {
        Idle,
        Pending,
        Running
    };

    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("CalibrationManager"));
    // The application's end deletes the controller, with the run's relays it holds, before
    // this manager: it is then null.
    QPointer<IDataSourceController> m_dataSourceController;
    CFactory<CalibrationOperation> m_calibrationOperationFactory;
    CalibrationStepFactory m_calibrationStepFactory;
    CalibrationOperation* m_activeCalibration = nullptr;
    QThread* m_activeCalibrationThread = nullptr;
    QString m_lastExecutedCalibrationName;
    HalvorenSettings* m_settings = nullptr;
    CalibrationConfiguration m_lastExecutedCalibrationConfiguration;
    QMap<QString, QString> m_untranslatedNames;
    RunState m_runState = Idle;
    // The operator asked for a disconnection or another source since the run started: the
    // loss that follows is his own doing.
    bool m_sourceLeftByOperator = false;
    // The source told, with the calibration's end, that the link was lost (its end may come
    // before the link's own news), and that the device may still run the excitation. Noted
    // here, in the controller's thread, where that end arrives before the run's error.
    bool m_runEndedByLostLink = false;
    bool m_runLeftRunning = false;
};

void CalibrationManagerPrivate::disposeOfRun()
{
    m_runState = Idle;
    // The run's relays fall silent here, in the thread where they pass the controller's news
    // on, before the run's objects go in theirs.
    DataSourceControllerRelay::silenceAll(m_dataSourceController);
    if (m_activeCalibration) {
        m_activeCalibration->deleteLater();
        m_activeCalibration = nullptr;
    }
    if (m_activeCalibrationThread) {
        // The operation's deferred deletion runs as the thread ends.
        QObject::connect(m_activeCalibrationThread, &QThread::finished, m_activeCalibrationThread, &QObject::deleteLater);
        m_activeCalibrationThread->quit();
        m_activeCalibrationThread = nullptr;
    }
}

CalibrationManager::CalibrationManager(QObject* parent)
    : QObject(parent)
    , d(new CalibrationManagerPrivate)
{
    d->registerOperation<ClosedNoiseSensorCalibrationOperation>(closedNoiseName);
    d->registerOperation<OpenedNoiseSensorCalibrationOperation>(openedNoiseName);
    d->registerOperation<SinusCalibrationOperation>(sinusName);
    d->registerOperation<MLSCalibrationOperation>(mlsName);
    d->registerOperation<PolarityCalibrationOperation>(polarityName);
}

QVector<const char*> CalibrationManager::operationSourceNames()
{
    return {closedNoiseName, openedNoiseName, sinusName, mlsName, polarityName};
}

CalibrationManager::~CalibrationManager()
{
    d->disposeOfRun();
    // Runs that ended may still be finishing: no thread is destroyed while it runs.
    const QList<QThread*> threads = findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly);
    for (QThread* thread : threads) {
        thread->quit();
        thread->wait();
    }
}

void CalibrationManager::setDataSourceController(IDataSourceController* controller)
{
    d->m_dataSourceController = controller;
    if (!controller)
        return;
    const auto leftByOperator = [this] { d->m_sourceLeftByOperator = true; };
    connect(controller, &IDataSourceController::dataSourceDisconnectionRequested, this, leftByOperator);
    connect(controller, &IDataSourceController::dataSourceChanged, this, leftByOperator);
    connect(controller, &IDataSourceController::dataSourceCalibrationStateChanged, this, [this](const QVariantMap& args) {
        if (args.value(CalibrationStateChangedArgs::LINK_LOST_KEY).toBool())
            d->m_runEndedByLostLink = true;
        if (args.value(CalibrationStateChangedArgs::LEFT_RUNNING_KEY).toBool())
            d->m_runLeftRunning = true;
    });
}

void CalibrationManager::setSettings(HalvorenSettings* settings) { d->m_settings = settings; }

void CalibrationManager::registerShowDSPHandler(QObject* receiver, const char* slot)
{
    d->m_calibrationStepFactory.setShowDSPHandler(receiver, slot);
}

void CalibrationManager::registerCenterViewHandler(QObject* receiver, const char* slot)
{
    d->m_calibrationStepFactory.setCenterViewHandler(receiver, slot);
}

QStringList CalibrationManager::getCalibrationList() const
{
    return d->m_calibrationOperationFactory.registeredObjects();
}

CalibrationOperationIdentifier CalibrationManager::getTypeFromName(const QString& name) const
{
    const auto probe = d->probe(name);
    return probe ? probe->getType() : UnknownCalibratonIdentifier;
}

bool CalibrationManager::isCalibrationSupported(const QString& name) const
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Vérification si l'étalonnage %1 est supporté par la source de données active").arg(name));
    const QList<CalibrationOperationIdentifier> supported = d->m_dataSourceController
        ? d->m_dataSourceController->getSupportedCalibrationOperations()
        : QList<CalibrationOperationIdentifier>();
    const auto probe = d->probe(name);
    if (!probe) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de vérifier si l'étalonnage %1 est supporté par la source de données : "
                        "l'étalonnage n'a pu être créé")
                         .arg(name));
        return false;
    }
    const bool isSupported = supported.contains(probe->getType());
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Calibration '%1' supportée par le pilote : %2").arg(name, isSupported ? tr("oui") : tr("non")));
    return isSupported;
}

ICalibrationConfigurationWidget* CalibrationManager::createConfigurationWidget(const QString& name) const
{
    const auto probe = d->probe(name);
    if (!probe) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de vérifier si l'étalonnage %1 est supporté par la source de données : "
                        "l'étalonnage n'a pu être créé")
                         .arg(name));
        return nullptr;
    }
    return d->m_dataSourceController ? d->m_dataSourceController->createCalibrationConfigurationWidget(probe->getType())
                                     : nullptr;
}

bool CalibrationManager::executeCalibration(const QString& name, const CalibrationConfiguration& configuration)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Exécution de l'étalonnage %1").arg(name));
    if (d->m_activeCalibration) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'exécuter l'étalonnage %1 : un étalonnage est déjà en cours").arg(name));
        return false;
    }
    CalibrationOperation* operation = d->m_calibrationOperationFactory.createObject(name);
    if (!operation) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'exécuter l'étalonnage %1 : l'étalonnage n'a pu être créé").arg(name));
        return false;
    }

    d->m_activeCalibration = operation;
    d->m_runState = CalibrationManagerPrivate::Pending;
    d->m_sourceLeftByOperator = false;
    d->m_runEndedByLostLink = false;
    d->m_runLeftRunning = false;
    operation->setConfiguration(configuration);
    operation->setDataSourceController(d->m_dataSourceController);
    // The steps are built here, in the GUI thread, and move with the operation.
    operation->createSteps(&d->m_calibrationStepFactory);

    auto* thread = new QThread(this);
    d->m_activeCalibrationThread = thread;
    operation->moveToThread(thread);
    connect(thread, &QThread::started, operation, &CalibrationOperation::startExecution);
    connect(operation, &CalibrationOperation::started, this, &CalibrationManager::onCalibrationStarted);
    connect(operation, &CalibrationOperation::error, this, &CalibrationManager::onCalibrationError);
    connect(operation, &CalibrationOperation::finished, this, &CalibrationManager::onCalibrationFinished);
    connect(operation, &CalibrationOperation::canceled, this, &CalibrationManager::onCalibrationCanceled);
    connect(operation, &CalibrationOperation::refused, this, &CalibrationManager::onCalibrationRefused);
    connect(operation, &CalibrationOperation::calibrationStarted, this, [this, operation] {
        if (operation == d->m_activeCalibration)
            HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Opération d'étalonnage démarrée"));
    });
    thread->start(QThread::InheritPriority);

    d->m_lastExecutedCalibrationName = name;
    d->m_lastExecutedCalibrationConfiguration = configuration;
    return true;
}

void CalibrationManager::cancelCalibration()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Annulation de l'étalonnage en cours"));
    if (!d->m_activeCalibration) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Aucun étalonnage à arrêter..."));
        return;
    }
    // The operation checks for the cancel in its own thread, between its steps; its canceled()
    // then returns the manager to idle.
    QMetaObject::invokeMethod(d->m_activeCalibration, &CalibrationOperation::cancelExcecution, Qt::QueuedConnection);
}

bool CalibrationManager::isCalibrationRunning() const
{
    return d->m_runState == CalibrationManagerPrivate::Running;
}

CalibrationConfiguration CalibrationManager::loadCalibrationConfiguration(const QString& name)
{
    if (!d->m_settings) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible d'enregistrement la configuration de l' étalonnage dans les préférences utilisateur, "
                        "l'objet de préférences est nul."));
        return CalibrationConfiguration();
    }
    return d->m_settings->getCalibrationConfiguration(d->activeDriverName(), d->settingsName(name));
}

void CalibrationManager::saveCalibrationConfiguration(const QString& name, const CalibrationConfiguration& configuration)
{
    if (!d->m_settings) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible d'enregistrement la configuration de l' étalonnage dans les préférences utilisateur, "
                        "l'objet de préférences est nul."));
        return;
    }
    d->m_settings->saveCalibrationConfiguration(d->activeDriverName(), d->settingsName(name), configuration);
}

void CalibrationManager::getLastCalibration(QString& name, CalibrationConfiguration& configuration) const
{
    name = d->m_lastExecutedCalibrationName;
    configuration = d->m_lastExecutedCalibrationConfiguration;
}

void CalibrationManager::onCalibrationStarted()
{
    if (sender() != d->m_activeCalibration)
        return;
    d->m_runState = CalibrationManagerPrivate::Running;
    Q_EMIT calibrationStateChanged();
}

void CalibrationManager::onCalibrationFinished()
{
    if (sender() != d->m_activeCalibration)
        return;
    HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Opération d'étalonnage finie"));
    // The run's steps are over: its calibration step holds the span the device announced.
    const auto* calibrate = d->m_activeCalibration->findChild<DoCalibrationStep*>();
    const QDateTime start = calibrate ? calibrate->startDateTime() : QDateTime();
    const QDateTime end = calibrate ? calibrate->endDateTime() : QDateTime();
    d->disposeOfRun();
    Q_EMIT calibrationStateChanged();
    Q_EMIT calibrationCompleted(d->m_lastExecutedCalibrationName, d->m_lastExecutedCalibrationConfiguration, start,
                                end);
}

void CalibrationManager::onCalibrationError()
{
    if (sender() != d->m_activeCalibration)
        return;
    // The run told its cause when it failed; only a lost link is told here.
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Erreur détectée lors de l'opération d'étalonnage"));
    // A link lost under a calibration is told whichever view is in front, with the device it
    // may have left running the excitation it was sent, started or not: the source may still
    // be closing that link, so its state is not asked. A device that did not take its stop
    // over a link still up was told by the source, naming what it did not answer.
    const bool leftRunning = d->m_runLeftRunning;
    const bool linkDown = d->m_runEndedByLostLink
        || (d->m_dataSourceController && d->m_dataSourceController->getDataSourceConnectedState() != CONNECTED);
    if (!d->m_sourceLeftByOperator && linkDown
        && (leftRunning || d->m_runState == CalibrationManagerPrivate::Running)) {
        HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                     leftRunning
                         ? tr("La liaison avec la source de données a été perdue pendant l'étalonnage %1 : il est "
                              "interrompu, mais l'appareil exécute peut-être encore son excitation ; l'arrêt lui sera "
                              "envoyé dès la prochaine connexion.")
                               .arg(d->m_lastExecutedCalibrationName)
                         : tr("La liaison avec la source de données a été perdue pendant l'étalonnage %1 : il est "
                              "interrompu.")
                               .arg(d->m_lastExecutedCalibrationName));
    }
    d->disposeOfRun();
    Q_EMIT calibrationStateChanged();
}

void CalibrationManager::onCalibrationRefused()
{
    if (sender() != d->m_activeCalibration)
        return;
    // Its banner told the operator why: nothing was started, nothing failed.
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Opération d'étalonnage refusée"));
    d->disposeOfRun();
    Q_EMIT calibrationStateChanged();
}

void CalibrationManager::onCalibrationCanceled()
{
    if (sender() != d->m_activeCalibration)
        return;
    // A stop the device did not confirm ended the run here only.
    HALVOREN_LOG(d->m_logger, LogLevels::Info,
                 d->m_runLeftRunning ? tr("Opération d'étalonnage arrêtée dans le programme, sans que l'appareil "
                                          "confirme l'arrêt de son excitation : l'arrêt lui sera envoyé de nouveau à "
                                          "la prochaine connexion")
                                     : tr("Opération d'étalonnage annulée"));
    d->disposeOfRun();
    Q_EMIT calibrationStateChanged();
}
