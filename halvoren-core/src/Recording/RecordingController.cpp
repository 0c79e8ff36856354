#include "Recording/RecordingController.h"

#include "IDataSourceController.h"
#include "io/RecordDataController.h"
#include "log/LoggerFactory.h"
#include "settings/HalvorenSettings.h"

#include <QDir>


using namespace Halvoren::Core::Log;

namespace {
const QString UnknownFormat = QStringLiteral("UNKNOWN_FORMAT");

// In the order loading compares them.
const QList<QPair<QString, FormatType> >& formatNames()
{
    static const QList<QPair<QString, FormatType> > names{
        {QStringLiteral("ZELVO_SINGLE_FILE"), ZELVO_SINGLE_FILE},
        {QStringLiteral("ZELVO_TREE"), ZELVO_TREE},
        {QStringLiteral("MSEED_SDS"), MSEED_SDS},
        {QStringLiteral("MSEED_SINGLE_FILE"), MSEED_SINGLE_FILE}};
    return names;
}
}

class RecordingControllerPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("RecordingController"));
    IDataSourceController* m_dataSourceController = nullptr;
    RecordDataController* m_recordDataController = nullptr;
    HalvorenSettings* m_settings = nullptr;
    QString m_folder;
    FormatType m_format = ZELVO_SINGLE_FILE;
    bool m_enableHealthStateRecord = false;
    // The end asked of the source, until the next change of its state: a stop of the
    // acquisition, or a disconnection. A recording that ends the way it was asked ends without
    // a warning; a request the source never fulfilled hides no later end of another kind.
    bool m_acquisitionStopRequested = false;
    bool m_disconnectionRequested = false;
    // The source's stream and its calibration run as their news, in their order, told them:
    // a lost link is told before the ends it causes.
    bool m_streamRunning = false;
    bool m_calibrationRunning = false;
    // Who asked for the stop: a calibration run's is told with the run's own cause.
    IDataSourceController::RequestOrigin m_stopOrigin = IDataSourceController::RequestOrigin::operatorCommand();

    // A recording the program ended by itself is told, with why: the operator may believe it
    // still runs, and a reconnection does not restart it. One his disconnection ended (a
    // change of source and the program's end included) is told as his; one that ended with
    // the acquisition he stopped needs no word.
    void stopForSourceEnd(RecordingController* controller, const QString& trace, const QString& cause,
                          bool stopRequested);
    // Why a calibration run stopped the acquisition, as the operator reads it.
    static QString runStopCause(const IDataSourceController::RequestOrigin& origin);
    void forgetRequests()
    {
        m_acquisitionStopRequested = false;
        m_stopOrigin = IDataSourceController::RequestOrigin::operatorCommand();
        m_disconnectionRequested = false;
    }
};

void RecordingControllerPrivate::stopForSourceEnd(RecordingController* controller, const QString& trace,
                                                  const QString& cause, bool stopRequested)
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, trace);
    if (m_disconnectionRequested) {
        HALVOREN_LOG(m_logger, LogLevels::InfoToast,
                     RecordingController::tr("Enregistrement arrêté : %1")
                         .arg(RecordingController::tr("déconnexion de la source de données demandée")));
    } else if (stopRequested && !m_stopOrigin.isOperator()) {
        HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                     RecordingController::tr("Enregistrement arrêté : %1").arg(runStopCause(m_stopOrigin)));
    } else if (!stopRequested) {
        HALVOREN_LOG(m_logger, LogLevels::WarnToast, RecordingController::tr("Enregistrement arrêté : %1").arg(cause));
    }
    controller->stopRecording();
}

QString RecordingControllerPrivate::runStopCause(const IDataSourceController::RequestOrigin& origin)
{
    using Reason = IDataSourceController::RequestOrigin::Reason;
    QString run;
    switch (origin.run()) {
    case NoiseSensorCalibrationIdentifier:
        run = RecordingController::tr("de bruit du capteur");
        break;
    case SinusCalibrationIdentifier:
        run = RecordingController::tr("sinus");
        break;
    case MLSCalibrationIdentifier:
        run = RecordingController::tr("MLS");
        break;
    case PolarityCalibrationIdentifier:
        run = RecordingController::tr("de polarité");
        break;
    default:
        run = RecordingController::tr("en cours");
        break;
    }
    switch (origin.reason()) {
    case Reason::RunTakesItsWindow:
        return RecordingController::tr("l'étalonnage arrête l'acquisition pour acquérir sa propre fenêtre de temps");
    case Reason::RunMakesWayForRealTime:
        return RecordingController::tr("l'étalonnage %1 arrête l'acquisition différée pour s'exécuter en temps réel")
            .arg(run);
    case Reason::RunGivenUp:
    default:
        return RecordingController::tr("l'étalonnage %1 a été abandonné et son acquisition arrêtée").arg(run);
    }
}

RecordingController::RecordingController(QObject* parent)
    : QObject(parent)
    , d(new RecordingControllerPrivate)
{
}

RecordingController::~RecordingController() = default;

void RecordingController::setRecordDataController(RecordDataController* controller)
{
    d->m_recordDataController = controller;
    if (!controller)
        return;
    connect(controller, &RecordDataController::recordingStateChanged, this,
            &RecordingController::onRecordingStateChanged);
    connect(controller, &RecordDataController::recordingErrorStateChanged, this,
            &RecordingController::recordingErrorStateChanged);
}

void RecordingController::setDataSourceController(IDataSourceController* controller)
{
    d->m_dataSourceController = controller;
    if (!controller)
        return;
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this,
            &RecordingController::onDataSourceConnectionStateChanged);
    connect(controller, &IDataSourceController::dataSourceAcquisitionStateChanged, this,
            &RecordingController::onDataSourceAcquisitionStateChanged);
    connect(controller, &IDataSourceController::dataSourceStopRequested, this,
            [this](IDataSourceController::RequestOrigin origin) {
                d->m_acquisitionStopRequested = true;
                d->m_stopOrigin = origin;
            });
    connect(controller, &IDataSourceController::dataSourceDisconnectionRequested, this,
            [this] { d->m_disconnectionRequested = true; });
    connect(controller, &IDataSourceController::dataSourceCalibrationStateChanged, this,
            [this](const QVariantMap& args) {
                // A run ended by the lost link tells that loss itself, before or after the
                // link's own news.
                d->m_calibrationRunning =
                    args.value(CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_ON)).toInt() == CALIBRATION_ON
                    || args.value(CalibrationStateChangedArgs::LINK_LOST_KEY).toBool();
            });
}

void RecordingController::setSettings(HalvorenSettings* settings)
{
    if (!settings) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'utiliser les préférences car son pointeur vaut null"));
        return;
    }
    d->m_settings = settings;
}

void RecordingController::setFormat(const FormatType& format)
{
    d->m_format = format;
}

FormatType RecordingController::getFormat() const
{
    return d->m_format;
}

void RecordingController::setFolder(const QString& folder)
{
    d->m_folder = folder;
}

QString RecordingController::getFolder() const
{
    return d->m_folder;
}

void RecordingController::enableHealthStateRecording(const bool& enabled)
{
    d->m_enableHealthStateRecord = enabled;
}

bool RecordingController::isEnableHealthStateRecording() const
{
    return d->m_enableHealthStateRecord;
}

void RecordingController::updateSettings()
{
    if (!d->m_settings) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'utiliser les préférences car son pointeur vaut null"));
        return;
    }
    QString text = UnknownFormat;
    for (const auto& name : formatNames()) {
        if (name.second == d->m_format)
            text = name.first;
    }
    d->m_settings->saveRecordingFormat(text);
    d->m_settings->saveRecordingFolder(d->m_folder);
    d->m_settings->saveRecordingHealthStateEnable(d->m_enableHealthStateRecord);
    // Written off the window's thread: the operator sees that it runs and hears how it ended,
    // also when it is stored only later.
    HALVOREN_LOG(d->m_logger, LogLevels::InfoToast, tr("Enregistrement des préférences d'enregistrement en cours…"));
    const HalvorenLogger logger = d->m_logger;
    d->m_settings->save(this, [logger](bool stored, const QString& cause, bool retrying) {
        if (stored)
            HALVOREN_LOG(logger, LogLevels::InfoToast, tr("Préférences d'enregistrement enregistrées"));
        else if (retrying)
            HALVOREN_LOG(logger, LogLevels::WarnToast,
                         tr("Les préférences d'enregistrement ne sont pas encore enregistrées (%1) : elles "
                            "s'appliquent déjà et seront enregistrées dès que le fichier sera libre")
                             .arg(cause));
        else
            HALVOREN_LOG(logger, LogLevels::ErrorToast,
                         tr("Les préférences d'enregistrement n'ont pas pu être enregistrées (%1) : elles "
                            "s'appliquent déjà et seront essayées de nouveau au prochain changement de "
                            "préférences et à la fermeture du programme")
                             .arg(cause));
    });
}

void RecordingController::loadSettings()
{
    if (!d->m_settings) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'utiliser les préférences car son pointeur vaut null"));
        return;
    }
    const QString text = d->m_settings->getRecordingFormat();
    d->m_format = ZELVO_SINGLE_FILE;
    for (const auto& name : formatNames()) {
        if (name.first == text) {
            d->m_format = name.second;
            break;
        }
    }
    d->m_folder = d->m_settings->getRecordingFolder();
    d->m_enableHealthStateRecord = d->m_settings->getRecordingHealthStateEnable();
}

void RecordingController::startRecording()
{
    if (!d->m_recordDataController)
        return;
    if (d->m_recordDataController->isRecording()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                     QStringLiteral("Impossible de démarer l'enregistrement si il est déjà en cour"));
        return;
    }
    if (!canStartRecording()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible de démarrer l'enregistrement pendant un téléchargement de la mémoire de l'appareil"));
        // The switch that asked shows the recording as it stands: off.
        emit recordingStateChanged();
        return;
    }
    d->forgetRequests();
    if (d->m_settings && !d->m_settings->isRecordingFolderChosen()
        && HalvorenSettings::isDefaultRecordingFolder(d->m_folder))
        HALVOREN_LOG(d->m_logger, LogLevels::InfoToast,
                     tr("Aucun dossier d'enregistrement n'a été choisi : les données sont enregistrées dans %1 "
                        "(« Configurer l'enregistrement des données... » en choisit un autre)")
                         .arg(QDir::toNativeSeparators(d->m_folder)));
    d->m_recordDataController->setHealthStateRecordingEnabled(d->m_enableHealthStateRecord);
    d->m_recordDataController->setFormat(d->m_format);
    d->m_recordDataController->setFolder(d->m_folder);
    d->m_recordDataController->enableRecording(true);
}

void RecordingController::stopRecording()
{
    if (d->m_recordDataController && d->m_recordDataController->isRecording())
        d->m_recordDataController->enableRecording(false);
}

bool RecordingController::isRecording() const
{
    return d->m_recordDataController && d->m_recordDataController->isRecording();
}

bool RecordingController::canStartRecording() const
{
    // The end of a transfer is told while the source still names it one, so that the end
    // stops no recording: the transfer holds recordings back only while its stream runs.
    return !d->m_dataSourceController || !d->m_dataSourceController->isSourceTransferRunning()
           || d->m_dataSourceController->getDataSourceAcquisitionState() != ACQUISITION_ON;
}

bool RecordingController::isRecordingInError() const
{
    return d->m_recordDataController && d->m_recordDataController->isRecordingInError();
}

void RecordingController::onRecordingStateChanged()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 isRecording() ? QStringLiteral("RecordingController::onRecordingStateChanged : recording activated")
                               : QStringLiteral("RecordingController::onRecordingStateChanged : recording deactivated"));
    emit recordingStateChanged();
}

void RecordingController::onDataSourceConnectionStateChanged()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Changement de l'état de connexion de la source de données"));
    const bool disconnected =
        d->m_dataSourceController && d->m_dataSourceController->getDataSourceConnectedState() == DISCONNECTED;
    if (isRecording() && disconnected) {
        d->stopForSourceEnd(this, QStringLiteral("Source de données déconnectée : arrêt de l'enregistrement"),
                            tr("liaison avec la source de données perdue"), false);
    } else if (d->m_streamRunning && !d->m_calibrationRunning && d->m_dataSourceController
               && d->m_dataSourceController->isLinkLost()) {
        // Told once, where the operator looks, as a recording's end is; a calibration run tells
        // its own, and the source says why in the log.
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("La liaison avec la source de données a été perdue pendant l'acquisition : elle est arrêtée."));
    }
    if (disconnected) {
        d->m_streamRunning = false;
        d->m_calibrationRunning = false;
    }
    // Whatever the change, the requests made before it have had their answer.
    d->forgetRequests();
}

void RecordingController::onDataSourceAcquisitionStateChanged()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Changement de l'état d'acquisition de la source de données"));
    // A transfer of the source's own tells its end itself.
    d->m_streamRunning = d->m_dataSourceController
                         && d->m_dataSourceController->getDataSourceAcquisitionState() == ACQUISITION_ON
                         && !d->m_dataSourceController->isSourceTransferRunning();
    // A transfer of the source's own feeds no recording: one switched on before it would stay
    // on and record nothing.
    if (isRecording() && d->m_dataSourceController && !canStartRecording()) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("Enregistrement arrêté : %1")
                         .arg(tr("la source transfère sa mémoire, ce transfert n'est pas enregistré")));
        stopRecording();
    }
    // The end of a transfer of the source's own is not the end of a stream that was recorded.
    if (isRecording() && d->m_dataSourceController
        && d->m_dataSourceController->getDataSourceAcquisitionState() == ACQUISITION_OFF
        && !d->m_dataSourceController->isSourceTransferRunning()) {
        // The states are read as they stand, not as the event that woke us saw them: a link
        // lost in the meantime is the cause, even when its own event is still queued.
        const bool linkLost = d->m_dataSourceController->getDataSourceConnectedState() == DISCONNECTED;
        d->stopForSourceEnd(this, QStringLiteral("Acquisition stoppée : arrêt de l'enregistrement"),
                            linkLost ? tr("liaison avec la source de données perdue")
                                     : tr("acquisition terminée par la source de données"),
                            !linkLost && d->m_acquisitionStopRequested);
    }
    // A disconnection asked while acquiring stops the acquisition first: that request still
    // waits for the link to close.
    d->m_acquisitionStopRequested = false;
    emit recordingAvailabilityChanged();
}
