#include "DataSourceController.h"

#include "DataSourceDriverManager.h"
#include "DataSourceThread.h"
#include "IDataManager.h"
#include "IDataSourceConnectionConfigurationWidget.h"
#include "IDataSourceDriver.h"
#include "IDataSourceInternalWidget.h"
#include "log/LoggerFactory.h"
#include "utils/timeConversion/UtcText.h"

#include <QTimer>

#include <limits>
#include <optional>

using namespace Halvoren::Core::Log;

DataSourceController* DataSourceController::s_instance = nullptr;

class DataSourceControllerPrivate
{
public:
    // A source asked for while the active one is being let go.
    struct Creation
    {
        QString driverName;
        IDataSourceDriver* driver = nullptr;
        bool autoConnect = false;
        DataSourceConnectionConfiguration configuration;
    };

    explicit DataSourceControllerPrivate(DataSourceController* controller)
        : q(controller)
        , m_logger(LoggerFactory::instance().getLogger(QStringLiteral("DataSourceController")))
        , m_unloadBound(new QTimer(controller))
    {
        m_unloadBound->setSingleShot(true);
        QObject::connect(m_unloadBound, &QTimer::timeout, controller, [this] { onUnloadBoundReached(); });
    }

    void createActiveDataSource(const Creation& creation);
    // Made at once when no source is active, else once the active one is gone: the last one
    // asked for then.
    void createInPlaceOfActive(const Creation& creation);
    // Asks the active source's disconnection and returns; the source goes once it is
    // announced (onDataSourceConnectionStateChanged) or the bound is reached. One that is not
    // connected goes at once.
    void beginUnloading();
    void onUnloadBoundReached();
    // The controller's end: nothing runs the loop any more. The disconnection asked goes on in
    // the source's thread, which is let end within the bound.
    void unloadNow();
    void finishUnloading(bool disconnectionAnnounced, bool deferredDeletion);
    // True, with a word, when a request would act on the source being let go.
    bool refusesWhileUnloading(const char* request) const;
    // The controller's own bound, and beyond it what the source awaits of its device before
    // its link closes (a running calibration's stop, whose answer settles it).
    int disconnectionBound(const DataSourceThread* dataSource) const;
    AcquisitionNodes acquiredNodes(IDataSourceNode::NodeFeatures features) const;
    // False, with the failure logged at the level, when no source is active; `failure` is the
    // source text, translated only when it is logged.
    bool hasActiveSource(LogLevel level, const char* failure) const;
    // Loads the driver, then lets the active source go: a driver that fails to load leaves
    // the current source as it is.
    IDataSourceDriver* loadDriver(const QString& driverName);
    // An acquisition or a calibration starts on a connected source only.
    bool canStart(const char* noSourceFailure) const;
    // The parameters of the acquisition that starts, and fresh containers for its data.
    void beginAcquisition(const ParamAcquisitionData& parameters);
    // The acquisition of a calibration asked while none ran begins once the source shows it
    // accepted the calibration; a refusal leaves the data held and the views as they were.
    void beginCalibrationAcquisition();
    // Fills "mode %1, debut: %2, durée %3 ms" of a request's debug record.
    static QString describeRequest(const QString& text, const ParamAcquisitionData& parameters);

    DataSourceController* q;
    HalvorenLogger m_logger;
    DataSourceDriverManager m_dataSourceDriverManager;
    IDataManager* m_dataManager = nullptr;
    QString m_activeDataSourceName;
    DataSourceThread* m_activeDataSource = nullptr;
    ParamAcquisitionData currentParamAcquisitionData;
    ParamAcquisitionData m_calibrationAcquisition;
    bool m_calibrationAcquisitionPending = false;
    // An acquisition or a calibration was asked of the source and has not started yet; the
    // source's stream that runs now was not asked for by us.
    bool m_acquisitionRequested = false;
    bool m_sourceTransferRunning = false;
    // As the source's last news of its connection said.
    bool m_linkLost = false;
    // The acquisition state last handled: news read as the state they found says nothing
    // new when that state was already handled.
    AcquisitionState m_handledAcquisitionState = ACQUISITION_OFF;
    // The connection state last passed on by dataSourceConnectionStateChanged().
    ConnectionState m_announcedConnectionState = DISCONNECTED;
    // The acquisition state last passed on by dataSourceAcquisitionStateChanged().
    AcquisitionState m_announcedAcquisitionState = ACQUISITION_OFF;
    int m_shutdownTimeout = DataSourceController::DefaultShutdownTimeout;
    // The active source is being let go: it takes no request any more.
    bool m_unloading = false;
    QTimer* const m_unloadBound;
    std::optional<Creation> m_nextCreation;
};

void DataSourceControllerPrivate::createActiveDataSource(const Creation& creation)
{
    auto* dataSource = new DataSourceThread;
    dataSource->setObjectName(QStringLiteral("DataSourceThread"));
    dataSource->setShutdownTimeout(m_shutdownTimeout);
    if (!dataSource->createDataSource(creation.driver, creation.configuration)) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     DataSourceController::tr("Impossible de créer la source de données : le pilote '%1' n'en a "
                                              "fourni aucune !")
                         .arg(creation.driverName));
        delete dataSource;
        return;
    }
    m_activeDataSource = dataSource;
    m_activeDataSourceName = creation.driverName;
    m_announcedConnectionState = DISCONNECTED;
    m_linkLost = false;
    m_handledAcquisitionState = ACQUISITION_OFF;
    m_announcedAcquisitionState = ACQUISITION_OFF;

    QObject::connect(dataSource, &DataSourceThread::dataSourceEvent, q, &DataSourceController::onDataSourceEvent);
    if (m_dataManager) {
        QObject::connect(dataSource, &DataSourceThread::dataAvailable, m_dataManager, &IDataManager::onDataAvailable);
        QObject::connect(dataSource, &DataSourceThread::healthStateAvailable, m_dataManager,
                         &IDataManager::onHealthStateAvailable);
    }
    emit q->dataSourceChanged();
    // A device left running its excitation before this source was made (by another source, or
    // before the program's restart) is still owed its stop.
    const QVariant owedStops = dataSource->getProperty(IDataSource::CalibrationStopsOwedProperty);
    if (owedStops.isValid())
        emit q->dataSourceCalibrationStopsOwed(owedStops.toStringList());

    if (creation.configuration && creation.autoConnect && creation.configuration->isAutoConnect())
        q->connectDataSource();
}

void DataSourceControllerPrivate::createInPlaceOfActive(const Creation& creation)
{
    if (!m_activeDataSource) {
        createActiveDataSource(creation);
        return;
    }
    m_nextCreation = creation;
    if (m_unloading) {
        HALVOREN_LOG(m_logger, LogLevels::Info,
                     DataSourceController::tr("La source de données demandée sera créée une fois la précédente "
                                              "déchargée"));
        return;
    }
    beginUnloading();
}

void DataSourceControllerPrivate::beginUnloading()
{
    HALVOREN_LOG(m_logger, LogLevels::Info, DataSourceController::tr("Déchargement de la source de données active"));
    const ConnectionState state = q->getDataSourceConnectedState();
    if (state == DISCONNECTED) {
        finishUnloading(false, true);
        return;
    }
    HALVOREN_LOG(m_logger, LogLevels::Info,
                 DataSourceController::tr("La source de données est connectée : déconnexion de la source de "
                                          "données"));
    // Its disconnection is then news, whatever was last passed on.
    m_announcedConnectionState = state;
    q->disconnectDataSource();
    m_unloading = true;
    m_unloadBound->start(disconnectionBound(m_activeDataSource));
    emit q->dataSourceUnloading();
}

void DataSourceControllerPrivate::onUnloadBoundReached()
{
    if (!m_unloading)
        return;
    HALVOREN_LOG(m_logger, LogLevels::Error,
                 DataSourceController::tr("La source de données ne s'est pas déconnectée dans les %1 ms : "
                                          "elle est déchargée malgré tout")
                     .arg(m_unloadBound->interval()));
    finishUnloading(false, true);
}

void DataSourceControllerPrivate::unloadNow()
{
    m_nextCreation.reset();
    int boundMs = m_unloadBound->remainingTime();
    if (!m_unloading) {
        HALVOREN_LOG(m_logger, LogLevels::Info, DataSourceController::tr("Déchargement de la source de données active"));
        boundMs = disconnectionBound(m_activeDataSource);
        if (q->getDataSourceConnectedState() != DISCONNECTED)
            q->disconnectDataSource();
    }
    // The thread runs the disconnection asked before it ends.
    m_activeDataSource->setShutdownTimeout(qMax(0, boundMs));
    finishUnloading(false, false);
}

void DataSourceControllerPrivate::finishUnloading(bool disconnectionAnnounced, bool deferredDeletion)
{
    m_unloading = false;
    m_unloadBound->stop();
    DataSourceThread* dataSource = m_activeDataSource;
    m_activeDataSource = nullptr;
    m_activeDataSourceName.clear();
    // Its news may be what brought this here: it goes once they are delivered.
    if (deferredDeletion)
        dataSource->deleteLater();
    else
        delete dataSource;

    // A stream still ending once the disconnection was told (a transfer sending its last
    // command) is never told by the source unloaded: it ends with it.
    if (m_announcedAcquisitionState != ACQUISITION_OFF) {
        HALVOREN_LOG(m_logger, LogLevels::Info, DataSourceController::tr("Acquisition arrêtée"));
        m_handledAcquisitionState = ACQUISITION_OFF;
        m_announcedAcquisitionState = ACQUISITION_OFF;
        emit q->dataSourceAcquisitionStateChanged();
    }
    m_sourceTransferRunning = false;
    m_acquisitionRequested = false;

    // A disconnection already announced is not announced a second time.
    if (!disconnectionAnnounced)
        emit q->dataSourceConnectionStateChanged();
    emit q->dataSourceChanged();
    emit q->dataSourceUnloaded();

    // A source made meanwhile by one who heard the news came later than the one waiting.
    std::optional<Creation> next;
    next.swap(m_nextCreation);
    if (next && !m_activeDataSource)
        createActiveDataSource(*next);
}

bool DataSourceControllerPrivate::refusesWhileUnloading(const char* request) const
{
    if (!m_unloading)
        return false;
    HALVOREN_LOG(m_logger, LogLevels::Warn,
                 DataSourceController::tr("%1 : la source de données se déconnecte pour être déchargée")
                     .arg(DataSourceController::tr(request)));
    return true;
}

int DataSourceControllerPrivate::disconnectionBound(const DataSourceThread* dataSource) const
{
    const qint64 awaitedMs = qMax(0, dataSource->getProperty(IDataSource::DisconnectionAwaitProperty).toInt());
    return static_cast<int>(qMin<qint64>(m_shutdownTimeout + awaitedMs, std::numeric_limits<int>::max()));
}

AcquisitionNodes DataSourceControllerPrivate::acquiredNodes(IDataSourceNode::NodeFeatures features) const
{
    return m_dataManager ? m_dataManager->getDataSourceAcquiredNodes(features) : AcquisitionNodes();
}

bool DataSourceControllerPrivate::hasActiveSource(LogLevel level, const char* failure) const
{
    if (m_activeDataSource)
        return true;
    HALVOREN_LOG(m_logger, level, DataSourceController::tr(failure));
    return false;
}

IDataSourceDriver* DataSourceControllerPrivate::loadDriver(const QString& driverName)
{
    IDataSourceDriver* driver = m_dataSourceDriverManager.load(driverName);
    if (!driver) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     DataSourceController::tr("Impossible de créer la source de données : aucun pilote chargé !"));
        return nullptr;
    }
    return driver;
}

bool DataSourceControllerPrivate::canStart(const char* noSourceFailure) const
{
    if (!hasActiveSource(LogLevels::Error, noSourceFailure)
        || refusesWhileUnloading(QT_TRANSLATE_NOOP("DataSourceController", "Impossible de démarrer l'acquisition")))
        return false;
    if (q->getDataSourceConnectedState() != CONNECTED) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     DataSourceController::tr(
                         "Impossible de démarrer l'acquisition : la source de données n'est pas connectée !"));
        return false;
    }
    return true;
}

void DataSourceControllerPrivate::beginAcquisition(const ParamAcquisitionData& parameters)
{
    currentParamAcquisitionData = parameters;
    m_acquisitionRequested = true;
    emit q->paramAcquisitionChanged();
    if (m_dataManager)
        m_dataManager->prepareAcquisition();
}

void DataSourceControllerPrivate::beginCalibrationAcquisition()
{
    if (!m_calibrationAcquisitionPending)
        return;
    m_calibrationAcquisitionPending = false;
    beginAcquisition(m_calibrationAcquisition);
}

QString DataSourceControllerPrivate::describeRequest(const QString& text, const ParamAcquisitionData& parameters)
{
    return text.arg(QString::number(static_cast<int>(parameters.mode)),
                    UtcText::toMillisecond(parameters.startDateTime.toMSecsSinceEpoch()),
                    QString::number(parameters.durationTime, 'g', 6));
}

DataSourceController::DataSourceController(QObject* parent)
    : IDataSourceController(parent), d(new DataSourceControllerPrivate(this))
{
    // Its stop requests may reach other threads.
    qRegisterMetaType<IDataSourceController::RequestOrigin>();
}

DataSourceController::~DataSourceController()
{
    if (d->m_activeDataSource)
        d->unloadNow();
    if (s_instance == this)
        s_instance = nullptr;
}

DataSourceController* DataSourceController::instance()
{
    if (!s_instance)
        s_instance = new DataSourceController;
    return s_instance;
}

void DataSourceController::initialize()
{
    d->m_dataSourceDriverManager.initialize();
}

void DataSourceController::initialize(const QString& pluginFolder)
{
    d->m_dataSourceDriverManager.initialize(pluginFolder);
}

void DataSourceController::setDataManager(IDataManager* dataManager)
{
    d->m_dataManager = dataManager;
}

const IDataManager* DataSourceController::getDataManager() const
{
    return d->m_dataManager;
}

DataSourceConnectionConfiguration DataSourceController::getDataSourceConnectionConfiguration() const
{
    return d->m_activeDataSource ? d->m_activeDataSource->getConfiguration() : DataSourceConnectionConfiguration();
}

void DataSourceController::setShutdownTimeout(int msec)
{
    d->m_shutdownTimeout = msec;
}

QString DataSourceController::getActiveDataSourceName() const
{
    return d->m_activeDataSourceName;
}

QString DataSourceController::getVersion(const QString& driverName) const
{
    return d->m_dataSourceDriverManager.getVersion(driverName);
}

QString DataSourceController::getDescription(const QString& driverName) const
{
    return d->m_dataSourceDriverManager.getDescription(driverName);
}

QStringList DataSourceController::getPlugins() const
{
    return d->m_dataSourceDriverManager.getPlugins();
}

IDataSourceConnectionConfigurationWidget* DataSourceController::createDataSourceConnectionConfigurationWidget(
    const QString& driverName, QWidget* parent)
{
    IDataSourceDriver* driver = d->m_dataSourceDriverManager.load(driverName);
    if (!driver) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("La source de données est nulle, impossible d'initier la connexion"));
        return nullptr;
    }
    return driver->createDataSourceConnectionConfigurationWidget(parent);
}

void DataSourceController::createDataSource(const QString& driverName, bool autoConnect, Configuration settings)
{
    IDataSourceDriver* driver = d->loadDriver(driverName);
    if (!driver)
        return;
    DataSourceConnectionConfiguration configuration = driver->createDataSourceConnectionConfiguration();
    if (configuration)
        configuration->setConfiguration(settings);
    d->createInPlaceOfActive({driverName, driver, autoConnect, configuration});
}

void DataSourceController::createDataSource(const QString& driverName, bool autoConnect,
                                            DataSourceConnectionConfiguration configuration)
{
    IDataSourceDriver* driver = d->loadDriver(driverName);
    if (!driver)
        return;
    d->createInPlaceOfActive({driverName, driver, autoConnect, configuration});
}

void DataSourceController::destroyActiveDataSource()
{
    if (!d->hasActiveSource(LogLevels::Warn, QT_TR_NOOP("Impossible de détruire la source de données active !")))
        return;
    // The last request wins: no source asked for before it follows the one let go.
    d->m_nextCreation.reset();
    if (!d->m_unloading)
        d->beginUnloading();
}

bool DataSourceController::isDataSourceActive() const
{
    return d->m_activeDataSource != nullptr;
}

bool DataSourceController::isDataSourceUnloading() const
{
    return d->m_unloading;
}

bool DataSourceController::isDataSourceReady() const
{
    return d->m_activeDataSource && !d->m_unloading && getDataSourceConnectedState() == CONNECTED;
}

bool DataSourceController::isDataSourceAcquisitionAvailable() const
{
    if (!d->m_activeDataSource)
        return false;
    const QVariant available = d->m_activeDataSource->getProperty(IDataSource::AcquisitionAvailableProperty);
    return !available.isValid() || available.toBool();
}

QList<IDataSourceInternalWidget*> DataSourceController::createDataSourceInternalWidgets(QWidget* parent)
{
    if (!d->hasActiveSource(LogLevels::Error,
                            QT_TR_NOOP("Impossible de créer le dialogue de configuration interne: aucune source "
                                       "donnéee chargé !")))
        return {};
    const QList<IDataSourceInternalWidget*> pages =
        d->m_activeDataSource->getDriver()->createDataSourceInternalWidget(parent);
    // The pages talk to the plug-in's own source, not to the thread facade.
    for (IDataSourceInternalWidget* page : pages)
        page->setDataSource(d->m_activeDataSource->getDataSource());
    return pages;
}

void DataSourceController::connectDataSource()
{
    if (!d->hasActiveSource(LogLevels::Error,
                            QT_TR_NOOP("La source de données est nulle, impossible d'initier la connexion"))
        || d->refusesWhileUnloading(QT_TR_NOOP("Impossible d'initier la connexion")))
        return;
    HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Initialisation de la connexion à la source de données"));
    d->m_activeDataSource->connectDataSource();
}

void DataSourceController::disconnectDataSource()
{
    if (!d->hasActiveSource(LogLevels::Error,
                            QT_TR_NOOP("La source de données est nulle, impossible de fermer la connexion")))
        return;
    if (d->m_unloading) {
        HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("La source de données se déconnecte déjà"));
        return;
    }
    if (d->m_activeDataSource->getAcquisitionState() == ACQUISITION_ON) {
        HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Arrêt de l'acquisition courante"));
        stopAcquisition(RequestOrigin::operatorCommand());
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Déconnexion de la source de données"));
    emit dataSourceDisconnectionRequested();
    d->m_activeDataSource->disconnectDataSource();
}

QList<DataSourceNode> DataSourceController::getDataSourceNodes() const
{
    return d->m_activeDataSource ? d->m_activeDataSource->getAvailableNodes() : QList<DataSourceNode>();
}

void DataSourceController::startAcquisition(ParamAcquisitionData parameters)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 DataSourceControllerPrivate::describeRequest(
                     QStringLiteral("Lancement de l'acquisition demandée (Date en UTC) : mode %1, debut: %2, durée %3 ms"),
                     parameters));
    if (!d->canStart(QT_TR_NOOP("Impossible de démarrer l'acquisition : aucune source de données active !")))
        return;
    d->m_calibrationAcquisitionPending = false;
    d->beginAcquisition(parameters);

    const AcquisitionNodes nodes = d->acquiredNodes(IDataSourceNode::DATA);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("%1 noeuds sélectionnés pour l'acquisition").arg(nodes.size()));
    d->m_activeDataSource->startAcquisition(parameters, nodes);
}

void DataSourceController::stopAcquisition(RequestOrigin origin)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Arrêt de l'acquisition en cours demandé"));
    // Whose stop it is decides what the end of the acquisition is told as.
    if (!origin.isKnown()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'arrêter l'acquisition : la demande ne dit pas qui la fait"));
        return;
    }
    if (!d->hasActiveSource(LogLevels::Error,
                            QT_TR_NOOP("Impossible d'arrêter l'acquisition : Aucune source de données active !"))
        || d->refusesWhileUnloading(QT_TR_NOOP("Impossible d'arrêter l'acquisition")))
        return;
    if (getDataSourceAcquisitionState() != ACQUISITION_ON) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'arrêter l'acquisition : Aucune acquisition en cour!"));
        return;
    }
    emit dataSourceStopRequested(origin);
    d->m_activeDataSource->stopAcquisition();
}

void DataSourceController::startCalibration(ParamAcquisitionData parameters, CalibrationOperationIdentifier operation,
                                            CalibrationConfiguration configuration)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 DataSourceControllerPrivate::describeRequest(
                     QStringLiteral("Lancement de l'étalonnage demandé(Date en UTC) : mode %1, debut: %2, durée %3 ms"),
                     parameters));
    if (!d->canStart(QT_TR_NOOP("Impossible de démarrer l'étalonnage : aucune source de données active !")))
        return;
    // A calibration during a running acquisition keeps that acquisition's parameters and containers.
    d->m_calibrationAcquisitionPending = getDataSourceAcquisitionState() == ACQUISITION_OFF;
    d->m_calibrationAcquisition = parameters;
    const AcquisitionNodes nodes = d->acquiredNodes(IDataSourceNode::DATA);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("%1 noeuds sélectionnés pour l'opération d'étalonnage").arg(nodes.size()));
    d->m_activeDataSource->startCalibration(parameters, nodes, operation, configuration);
}

CalibrationState DataSourceController::getDataSourceCalibrationState() const
{
    return d->m_activeDataSource ? d->m_activeDataSource->getCalibrationState() : CALIBRATION_OFF;
}

void DataSourceController::updateAcquisition()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Mise à jour des noeuds en acquisition demandée"));
    if (!d->hasActiveSource(LogLevels::Error,
                            QT_TR_NOOP("Impossible de mettre à jour l'acquisition : Aucune source de données "
                                       "active !"))
        || d->refusesWhileUnloading(QT_TR_NOOP("Impossible de mettre à jour l'acquisition")))
        return;
    if (getDataSourceAcquisitionState() == ACQUISITION_ON)
        d->m_activeDataSource->updateAcquisition(d->acquiredNodes(IDataSourceNode::DATA));
    d->m_activeDataSource->setListenedHealthStateNodes(d->acquiredNodes(IDataSourceNode::HEALTHSTATE));
}

void DataSourceController::updateHealthStates()
{
    if (!d->hasActiveSource(LogLevels::Warn,
                            QT_TR_NOOP("Attention, on demande les états de santé d'une source de données inactive"))
        || d->refusesWhileUnloading(QT_TR_NOOP("Impossible de demander les états de santé")))
        return;
    if (d->m_dataManager)
        d->m_dataManager->waitForHealthState();
    d->m_activeDataSource->updateHealthStates();
}

void DataSourceController::sendNewManualCommand(QByteArray command)
{
    if (!d->hasActiveSource(LogLevels::Error,
                            QT_TR_NOOP("La source de données est nulle, impossible d'initier la connexion"))
        || d->refusesWhileUnloading(QT_TR_NOOP("Impossible d'envoyer la commande")))
        return;
    d->m_activeDataSource->sendManualCommand(command);
}

ConnectionState DataSourceController::getDataSourceConnectedState() const
{
    return d->m_activeDataSource ? d->m_activeDataSource->getConnectionState() : DISCONNECTED;
}

AcquisitionState DataSourceController::getDataSourceAcquisitionState() const
{
    return d->m_activeDataSource ? d->m_activeDataSource->getAcquisitionState() : ACQUISITION_OFF;
}

ParamAcquisitionData DataSourceController::getCurrentAcquisitionData() const
{
    return d->currentParamAcquisitionData;
}

QList<CalibrationOperationIdentifier> DataSourceController::getSupportedCalibrationOperations() const
{
    if (!d->m_activeDataSource)
        return {};
    return d->m_activeDataSource->getDriver()->getSupportedCalibrationOperations();
}

ICalibrationConfigurationWidget* DataSourceController::createCalibrationConfigurationWidget(
    CalibrationOperationIdentifier operation) const
{
    if (!d->m_activeDataSource)
        return nullptr;
    return d->m_activeDataSource->getDriver()->createCalibrationConfigurationWidget(operation);
}

void DataSourceController::onDataSourceEvent(DataSourceEventType type, QVariantMap args)
{
    // News still on its way from a source unloaded since (another source chosen, the
    // program's end) tells nothing of the active one, nor of a failure.
    if (sender() != d->m_activeDataSource)
        return;
    switch (type) {
    case ConnectionStateChanged:
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("L'état de la connexion a changé"));
        d->m_linkLost = args.value(ConnectionStateChangedArgs::LINK_LOST_KEY).toBool();
        onDataSourceConnectionStateChanged();
        break;
    case AcquisitionStateChanged:
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("L'état de l'acquisition a changé"));
        onDataSourceAcquisitionStateChanged();
        break;
    case AvailableNodesChanged:
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("La liste des noeuds disponibles a changée"));
        onDataSourceAvailableNodesChanged();
        break;
    case CalibrationStateChanged:
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("L'état de la calibration à changé"));
        onDataSourceCalibrationStateChanged(args);
        break;
    case AcquisitionProgressChanged:
        if (args.contains(AcquisitionProgressChangedArgs::AWAITED_CHANNELS_KEY))
            emit dataSourceAwaitedChannelsChanged(
                args.value(AcquisitionProgressChangedArgs::AWAITED_CHANNELS_KEY).toStringList());
        if (args.contains(AcquisitionProgressChangedArgs::TRANSFER_REACHED_KEY))
            emit dataSourceTransferReached(args.value(AcquisitionProgressChangedArgs::TRANSFER_REACHED_KEY).toLongLong(),
                                           args.value(AcquisitionProgressChangedArgs::TRANSFER_START_KEY).toLongLong(),
                                           args.value(AcquisitionProgressChangedArgs::TRANSFER_END_KEY).toLongLong());
        break;
    case CalibrationWindowAwaited:
        emit dataSourceCalibrationWindowAwaited(args.value(CalibrationWindowAwaitedArgs::DOUBT_KEY).toLongLong());
        break;
    case CalibrationStopsOwed:
        emit dataSourceCalibrationStopsOwed(args.value(CalibrationStopsOwedArgs::DEVICES_KEY).toStringList());
        break;
    case DeviceClockTold:
        emit dataSourceDeviceClockTold();
        break;
    }
}

void DataSourceController::onDataSourceConnectionStateChanged()
{
    if (!d->hasActiveSource(LogLevels::Error,
                            QT_TR_NOOP("Impossible de changer l'état de la connexion de la source de données : aucune "
                                       "source de données chargée !")))
        return;
    const ConnectionState state = d->m_activeDataSource->getConnectionState();
    // The state is read when its news arrives: news that came together (a source connecting
    // while this thread was busy, a change of source) tell one change, logged once.
    if (state == d->m_announcedConnectionState) {
        emit dataSourceConnectionStateChanged();
        return;
    }
    switch (state) {
    case DISCONNECTED:
        HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Déconnecté"));
        // A request the source never took does not outlive its link, nor an acquisition.
        d->m_acquisitionRequested = false;
        d->m_handledAcquisitionState = ACQUISITION_OFF;
        break;
    case INITIALISING_CONNECTION:
        HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Connexion en cours d'initialisation..."));
        break;
    case CONNECTED:
        HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Connecté"));
        break;
    default:
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("État inconnu : %1").arg(static_cast<int>(state)));
        break;
    }
    d->m_announcedConnectionState = state;
    emit dataSourceConnectionStateChanged();
    if (d->m_unloading && state == DISCONNECTED)
        d->finishUnloading(true, true);
}

void DataSourceController::onDataSourceAcquisitionStateChanged()
{
    if (!d->hasActiveSource(LogLevels::Error,
                            QT_TR_NOOP("Impossible de récupérer l'état de l'acquisition de la source de données : "
                                       "aucune source de données n'est chargée !")))
        return;
    const AcquisitionState state = d->m_activeDataSource->getAcquisitionState();
    switch (state) {
    case ACQUISITION_ON:
        // Before the first data of the calibration's stream.
        d->beginCalibrationAcquisition();
        HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Acquisition démarrée"));
        // A stop and a start that came together are both read as started: only the change
        // to started tells whether it was asked for.
        if (d->m_handledAcquisitionState != ACQUISITION_ON) {
            d->m_sourceTransferRunning = !d->m_acquisitionRequested;
            d->m_acquisitionRequested = false;
        }
        break;
    case ACQUISITION_OFF:
        HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Acquisition arrêtée"));
        break;
    default:
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("État de l'acquisition inconnu : %1").arg(static_cast<int>(state)));
        break;
    }
    d->m_handledAcquisitionState = state;
    d->m_announcedAcquisitionState = state;
    emit dataSourceAcquisitionStateChanged();
    // The end of a transfer is told as one to those who listen to it, then forgotten.
    if (state == ACQUISITION_OFF)
        d->m_sourceTransferRunning = false;
}

bool DataSourceController::isSourceTransferRunning() const
{
    return d->m_sourceTransferRunning;
}

QDateTime DataSourceController::getDataSourceDeviceTime() const
{
    if (!d->m_activeDataSource)
        return QDateTime();
    const QVariant deviceMs = d->m_activeDataSource->getProperty(IDataSource::DeviceTimeProperty);
    return deviceMs.isValid() ? QDateTime::fromMSecsSinceEpoch(deviceMs.toLongLong(), Qt::UTC) : QDateTime();
}

bool DataSourceController::dataSourceTellsClockSteps() const
{
    return d->m_activeDataSource
           && d->m_activeDataSource->getProperty(IDataSource::ClockStepsToldProperty).toBool();
}

bool DataSourceController::isLinkLost() const
{
    return d->m_linkLost && getDataSourceConnectedState() == DISCONNECTED;
}

void DataSourceController::onDataSourceAvailableNodesChanged()
{
    if (d->m_dataManager)
        d->m_dataManager->updateDataSourceNodes();
}

void DataSourceController::onDataSourceCalibrationStateChanged(QVariantMap args)
{
    if (!d->hasActiveSource(LogLevels::Error,
                            QT_TR_NOOP("Impossible de récupérer l'état de l'étalonnage de la source de données : "
                                       "aucune source de données chargée !")))
        return;
    // The event's own state: a start accepts the calibration, an end before it refused it.
    if (args.value(CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_ON)).toInt() == CALIBRATION_ON)
        d->beginCalibrationAcquisition();
    else
        d->m_calibrationAcquisitionPending = false;
    const CalibrationState state = d->m_activeDataSource->getCalibrationState();
    switch (state) {
    case CALIBRATION_ON:
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Étalonnage en cours"));
        break;
    case CALIBRATION_OFF:
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Étalonnage arrêté"));
        break;
    default:
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("État de l'étalonnage inconnu : %1").arg(static_cast<int>(state)));
        break;
    }
    emit dataSourceCalibrationStateChanged(args);
}
