#include "validation/ValidationManager.h"
#include "validation/ValidationManagerPrivate.h"

#include "IDataManager.h"
#include "IDataSourceController.h"
#include "ValidationTreeWidgetItem.h"
#include "calibration/CalibrationManager.h"
#include "data/DataContainer.h"
#include "io/ImportFileNode.h"
#include "io/SaveDataController.h"
#include "log/LoggerFactory.h"
#include "model/pattern/DspPatternManager.h"
#include "settings/HalvorenSettings.h"
#include "utils/qt/OffWindowWork.h"
#include "utils/rtf/CRTFDocument.h"
#include "validation/Report.h"
#include "validation/SavedValidationReportReader.h"
#include "validation/SavedValidationWords.h"
#include "validation/SavedValidationsScan.h"
#include "validation/ValidationRecordWriter.h"
#include "validation/ValidationSource.h"
#include "visualization/VisualizationController.h"
#include "utils/timeConversion/UtcText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Halvoren::Core::Log;
using namespace ValidationRecordFiles;

namespace
{
const int watcherInterval = 5000;
}

// ---------------------------------------------------------------------------------------

ValidationManager::ValidationManager(QObject* parent)
    : QObject(parent)
    , d(new ValidationManagerPrivate)
{
    d->m_scanner.setMaxThreadCount(1);
}

ValidationManager::~ValidationManager()
{
    // A look under way calls back into this manager.
    d->m_scanner.waitForDone();
}

void ValidationManager::setSettings(HalvorenSettings* settings)
{
    if (!settings) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible d'utiliser les préférences car son pointeur vaut null"));
        return;
    }
    d->m_settings = settings;
    d->m_generateReportDirectoryPath = settings->getGenerateRapportFileName();
}

void ValidationManager::setTranslationsFolder(const QString& folder)
{
    d->m_words.setTranslationsFolder(folder);
}

void ValidationManager::setSaveDirectoryPath(const QString& path)
{
    d->m_saveDirectoryPath = path;
    if (!d->m_validationWatcherTimer) {
        d->m_validationWatcherTimer = new QTimer(this);
        connect(d->m_validationWatcherTimer, &QTimer::timeout, this, &ValidationManager::checkForModifiedValidations);
    }
    d->m_validationWatcherTimer->start(watcherInterval);
}

const QString& ValidationManager::getSaveDirectoryPath() const { return d->m_saveDirectoryPath; }

void ValidationManager::setDataManager(IDataManager* dataManager) { d->m_dataManager = dataManager; }

void ValidationManager::setSaveDataController(SaveDataController* browser)
{
    d->m_browser = browser;
    if (browser)
        connect(browser, &SaveDataController::saveNodesLoaded, this, &ValidationManager::tellReportOffer);
}

void ValidationManager::setVisualizationController(IVisualizationController* visualizationController)
{
    d->m_visualizationController = visualizationController;
    if (!visualizationController)
        return;
    connect(visualizationController, &IVisualizationController::visualizedPlotsChanged, this,
            &ValidationManager::canExecuteCalibrationChanged);
    connect(visualizationController, &IVisualizationController::visualizedPlotsChanged, this,
            &ValidationManager::canRegisterChanged);
    // The record is the last completed run's, whatever the view shows: neither the plots
    // shown nor their views make it stale.
}

void ValidationManager::setDspPatternManager(IDspPatternManager* dspPatternManager)
{
    d->m_dspPatternManager = dspPatternManager;
}

void ValidationManager::setCalibrationManager(CalibrationManager* calibrationManager)
{
    d->m_calibrationManager = calibrationManager;
    if (!calibrationManager)
        return;
    connect(calibrationManager, &CalibrationManager::calibrationStateChanged, this,
            &ValidationManager::onCalibrationStateChanged);
    connect(calibrationManager, &CalibrationManager::calibrationCompleted, this,
            &ValidationManager::onCalibrationCompleted);
}

void ValidationManager::setDataSourceController(IDataSourceController* controller)
{
    d->m_dataSourceController = controller;
    if (!controller)
        return;
    connect(controller, &IDataSourceController::dataSourceChanged, this, [this] { ++d->m_sourceGeneration; });
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this, [this] { ++d->m_linkGeneration; });
    connect(controller, &IDataSourceController::paramAcquisitionChanged, this,
            [this] { ++d->m_acquisitionGeneration; });
}

void ValidationManager::onCalibrationStateChanged()
{
    if (!d->m_calibrationManager || !d->m_calibrationManager->isCalibrationRunning() || !d->m_dataManager)
        return;
    // The channels the calibration was sent to, as they are now.
    QList<ValidationSource::Channel> channels;
    const AcquisitionNodes nodes = d->m_dataManager->getDataSourceAcquiredNodes(IDataSourceNode::DATA);
    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it)
        channels.append({it.key(), it.value(), d->m_dataManager->getCompleteName(it.key()), d->placeOf(it.value())});
    d->m_runUnderWay.begin(channels, d->m_sourceGeneration, d->m_linkGeneration);
}

void ValidationManager::onCalibrationCompleted(const QString& name, const CalibrationConfiguration& configuration,
                                               const QDateTime& start, const QDateTime& end)
{
    if (!d->m_runUnderWay.isBegun())
        return;
    // A sine excites its frequency, given in mHz; the other runs a broad band.
    const double frequency =
        configuration.value(SinusCalibrationParameter::FREQUENCY_KEY).toDouble() / 1000.0;
    d->m_runUnderWay.complete(start, end, std::max(0.0, frequency), d->m_acquisitionGeneration);
    // Only the last completed run can be recorded: one the operator did not save goes.
    if (d->m_source.isComplete() && d->m_source.hasSpan() && !d->m_sourceSaved)
        HALVOREN_LOG(d->m_logger, LogLevels::InfoToast,
                     tr("L'étalonnage précédent (%1 - %2 UTC) n'a pas été enregistré : il ne peut plus l'être, "
                        "l'étalonnage qui vient de se terminer le remplace.")
                         .arg(UtcText::toMillisecond(d->m_source.tStart()), UtcText::toMillisecond(d->m_source.tEnd())));
    d->m_source = d->m_runUnderWay;
    d->m_sourceSaved = false;
    // The last save was the former run's: its files going leave the new record as it is.
    d->m_lastValidationFileName.clear();
    d->m_runUnderWay.clear();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Étalonnage %1 terminé : données de %2 à %3 sur %4 voies")
                     .arg(name, UtcText::toMillisecond(d->m_source.tStart()), UtcText::toMillisecond(d->m_source.tEnd()))
                     .arg(d->m_source.channels().size()));
    Q_EMIT canValidationBeSaved();
}

QString ValidationManager::saveRefusal() const
{
    const bool linkClosed = d->m_linkGeneration != d->m_source.linkGeneration()
        || (d->m_dataSourceController && d->m_dataSourceController->getDataSourceConnectedState() != CONNECTED);
    return d->m_source.refusal(d->m_dataManager, d->m_sourceGeneration, linkClosed, d->m_acquisitionGeneration);
}

bool ValidationManager::canRegister() const
{
    if (!d->m_visualizationController || !d->m_dataManager)
        return false;
    const QList<NodeIdentifier> ids = d->m_visualizationController->getVisualizedNodeIds();
    for (NodeIdentifier id : ids) {
        if (d->m_dataManager->isDataSourceAcquiredNode(id))
            return true;
    }
    return false;
}

bool ValidationManager::canExecuteCalibration() const { return canRegister(); }

bool ValidationManager::canGenerateReport() const
{
    return d->m_isExistValidations && !isSaveOrReportUnderWay() && !isListingUnderWay();
}

bool ValidationManager::isSaveOrReportUnderWay() const { return d->m_savingDepth > 0 || d->m_reportsUnderWay > 0; }

bool ValidationManager::isListingUnderWay() const { return d->m_browser && d->m_browser->isReading(); }

void ValidationManager::tellReportOffer()
{
    if (d->m_reportOffered == canGenerateReport())
        return;
    d->m_reportOffered = canGenerateReport();
    Q_EMIT canGenerateReportChanged();
}

QList<QSharedPointer<Validation> > ValidationManager::createValidations(ValidationConfiguration configuration)
{
    QList<QSharedPointer<Validation> > validations;
    if (!d->m_dataManager || !d->m_visualizationController) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de créer les validations : le gestionnaire de données ou le contrôleur de "
                        "visualisation vaut null"));
        return validations;
    }
    const QString refusal = saveRefusal();
    if (!refusal.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, refusal);
        return validations;
    }
    auto* visualizationController = qobject_cast<VisualizationController*>(d->m_visualizationController);
    auto* dspPatternManager = qobject_cast<DspPatternManager*>(d->m_dspPatternManager);
    const double tStart = d->m_source.tStart();
    const double tEnd = d->m_source.tEnd();
    // The pictures are drawn from the run's samples under the run's names, as the data are,
    // whatever the views show or the source's tree holds now: each record's spectra are those
    // of the run's channels in the unit of its own.
    QList<SpanChannel> drawn;
    for (const ValidationSource::Channel& channel : d->m_source.channels())
        drawn.append({channel.id, channel.name, d->m_dataManager->getData(channel.id)});

    for (int i = 0; i < drawn.size(); ++i) {
        const ValidationSource::Channel& channel = d->m_source.channels().at(i);
        const NodeIdentifier id = channel.id;
        const PDataContainer container = drawn.at(i).data;
        QString unit;
        OverridingParameters overriding;
        bool filtered = false;
        if (container) {
            container->lockForRead();
            unit = container->defaultUnit();
            overriding = container->overridingParameters();
            filtered = container->isFiltered();
            container->unlock();
        }
        const double sensitivity = d->getDefaultSensitivity(id);
        configuration.insert(ValidationParameter::Sensitivity, sensitivity);
        configuration.insert(ValidationParameter::Unit, unit);

        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Sauvegarde des données de la voie %1 sur la plage de temps %2 - %3")
                         .arg(id)
                         .arg(UtcText::toMillisecond(tStart), UtcText::toMillisecond(tEnd)));

        QSharedPointer<Validation> validation(new Validation);
        validation->setValidationConfiguration(configuration);
        validation->setNodeIdentifier(id);
        validation->setData(container);
        validation->setTStart(tStart);
        validation->setTEnd(tEnd);
        validation->setFileName(d->computeValidationFileName(channel.place, tStart));
        QList<SpanChannel> spectra = drawn;
        spectra.move(i, 0);
        const QImage spectrum = dspPatternManager
            ? dspPatternManager->createSpanImage(spectra, tStart, tEnd, d->m_source.excitedFrequency())
            : QImage();
        const QImage plot = visualizationController
            ? visualizationController->createSpanImage(drawn.at(i), tStart, tEnd)
            : QImage();
        QStringList notes;
        const QString overridden = d->overrideNote(overriding, unit, sensitivity);
        if (!overridden.isEmpty())
            notes << overridden;
        // The spectrum picture says it of each of its curves itself.
        validation->setDspImage(d->withNotes(spectrum, notes));
        if (filtered)
            notes << tr("Courbe tracée à travers le filtre d'affichage choisi par l'opérateur");
        validation->setVisuImage(d->withNotes(plot, notes));
        validations.append(validation);
    }
    return validations;
}

void ValidationManager::lookForEarlierSave(QSharedPointer<Validation> validation)
{
    if (!validation) {
        Q_EMIT earlierSaveLooked(false, QString());
        return;
    }
    const QString fileName = validation->getFileName();
    // A save is told apart by its start minute, which both records share.
    const double start = validation->getTStart();
    const auto exists = std::make_shared<bool>(false);
    const auto saved = std::make_shared<ValidationConfiguration>();
    // The save folder may lie on a slow disk: it is looked at off the window's thread.
    d->m_diskWork.start(
        [fileName, exists, saved] {
            QFile file(fileName);
            *exists = file.exists();
            if (*exists && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                QTextStream stream(&file);
                stream >> *saved;
            }
        },
        [this, exists, saved, start] {
            if (!*exists) {
                Q_EMIT earlierSaveLooked(false, QString());
                return;
            }
            const QString type =
                d->m_words.calibrationName(saved->value(ValidationParameter::CalibrationType).toString());
            Q_EMIT earlierSaveLooked(true, tr("étalonnage %1 commencé le %2 UTC")
                                               .arg(type.isEmpty() ? tr("inconnu") : type,
                                                    UtcText::toMinute(start)));
        });
}

void ValidationManager::giveUpWriting()
{
    if (const std::shared_ptr<ValidationRecordWriter> writer = d->m_writer.lock())
        writer->giveUp();
}

void ValidationManager::createSave(QSharedPointer<Validation> validation)
{
    if (!validation) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de sauvegarder une validation null"));
        Q_EMIT saveWritten(false);
        return;
    }
    const QString fileName = validation->getFileName();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Création de la sauvegarde %1").arg(fileName));
    if (!d->m_dataManager) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de sauvegarder la validation %1 : le gestionnaire de données vaut null").arg(fileName));
        Q_EMIT saveWritten(false);
        return;
    }

    const NodeIdentifier id = validation->getNodeIdentifier();
    // The record's own data, held since it was made, whatever the source holds now.
    const PDataContainer container = validation->getData();
    int chains = 0;
    if (container) {
        container->lockForRead();
        chains = container->count();
        container->unlock();
    }
    if (chains < 1) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("Impossible de sauvegarder une validation (%1) qui ne contient pas de donnée")
                         .arg(d->m_dataManager->getCompleteName(id)));
        Q_EMIT saveWritten(false);
        return;
    }

    const auto writer = std::make_shared<ValidationRecordWriter>();
    const ValidationRecordWriter::SeedCodes codes = d->seedCodes(id);
    const auto written = std::make_shared<bool>(false);
    d->m_writer = writer;
    beginSaving();
    // The save folder may lie on a slow disk, or be held by another program: the record is
    // written off the window's thread.
    d->m_diskWork.start([writer, validation, codes, written] { *written = writer->write(validation, codes); },
                        [this, writer, validation, written, fileName] {
                            const bool givenUp = writer->wasGivenUp();
                            if (!givenUp && *written) {
                                d->m_lastValidationFileName =
                                    QDir::cleanPath(QFileInfo(writer->mseedFileName()).absoluteFilePath());
                                if (validation->getTStart() == d->m_source.tStart()
                                    && validation->getTEnd() == d->m_source.tEnd())
                                    d->m_sourceSaved = true;
                                // The list is read again before the save is told over: a report
                                // asked from then on waits for the list that holds it.
                                d->m_dataManager->updateSavePath();
                            }
                            endSaving();
                            if (givenUp) {
                                HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                                             QStringLiteral("Sauvegarde de la validation %1 abandonnée").arg(fileName));
                                Q_EMIT saveWritten(false);
                                return;
                            }
                            if (!*written) {
                                HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                                             tr("Échec de la sauvegarde de la validation %1 : %2")
                                                 .arg(fileName, writer->errorString()));
                                Q_EMIT saveWritten(false);
                                return;
                            }
                            Q_EMIT saveWritten(true);
                        });
}

QString ValidationManager::getActiveDspPatternName() const
{
    return d->m_dspPatternManager ? d->m_dspPatternManager->getActiveDspPatternName() : QString();
}

QList<SelectionTreeWidgetItem*> ValidationManager::getSaveAvailableNodesItemsRoot() const
{
    return d->m_dataManager ? d->m_dataManager->getSaveAvailableNodesItemsRoot() : QList<SelectionTreeWidgetItem*>();
}

void ValidationManager::setGenerateReportDirectoryPath(const QString& path)
{
    if (d->m_settings && path != d->m_generateReportDirectoryPath)
        d->m_settings->saveGenerateRapportFileName(path);
    d->m_generateReportDirectoryPath = path;
}

QString ValidationManager::getGenerateReportDirectoryPath() const { return d->m_generateReportDirectoryPath; }

void ValidationManager::beginSaving()
{
    ++d->m_savingDepth;
    ++d->m_saveGeneration;
    tellReportOffer();
}

void ValidationManager::endSaving()
{
    --d->m_savingDepth;
    ++d->m_saveGeneration;
    tellReportOffer();
    // The folder is looked at again once the saves are done: a validation just saved is
    // offered for a report at once, not at the next periodic look.
    if (d->m_savingDepth == 0)
        checkForModifiedValidations();
}

void ValidationManager::checkForModifiedValidations()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("On entre dans la détection de modification de validation"));
    // The save folder may lie on a slow disk: it is read off the window's thread. A save
    // under way asks for it again at its end.
    if (d->m_scanning || d->m_savingDepth > 0) {
        d->m_scanAgain = true;
        return;
    }
    d->m_scanning = true;
    d->m_scanAgain = false;
    auto scan = std::make_shared<SavedValidationsScan>(d->m_saveDirectoryPath, d->m_lastValidationFileName);
    const quint64 saveGeneration = d->m_saveGeneration;
    // The manager waits for this run before it goes, so it outlives the call back.
    d->m_scanner.start([this, scan, saveGeneration] {
        scan->run();
        QMetaObject::invokeMethod(
            this, [this, scan, saveGeneration] { onSavedValidationsScanned(*scan, saveGeneration); },
            Qt::QueuedConnection);
    });
}

void ValidationManager::onSavedValidationsScanned(const SavedValidationsScan& scan, quint64 saveGeneration)
{
    d->m_scanning = false;
    // The folder, or the last save, changed while it was read, or a save replaced a folder
    // meanwhile: what was read is no answer.
    if (d->m_scanAgain || scan.saveFolder() != d->m_saveDirectoryPath
        || scan.lastFileName() != d->m_lastValidationFileName || saveGeneration != d->m_saveGeneration) {
        checkForModifiedValidations();
        return;
    }
    if (d->m_isExistValidations != scan.anyFound()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("L'état de l'existance de mofication a changé vers %1").arg(scan.anyFound() ? 1 : 0));
        d->m_isExistValidations = scan.anyFound();
        tellReportOffer();
    }
    // Another program saved or removed validations: the list is read again to show them.
    if (d->m_browser && d->m_browser->getSaveDirectoryPath() == scan.saveFolder() && !d->m_browser->isReading()) {
        const QStringList listed = d->m_browser->listedFiles();
        if (QSet<QString>(listed.cbegin(), listed.cend()) != QSet<QString>(scan.files().cbegin(), scan.files().cend())) {
            d->m_browser->loadSaveNodes();
            tellReportOffer();
        }
    }
    // Only the saved record's own files gone make it to be saved again: before any save
    // there is nothing of it to miss.
    if (!scan.lastFileName().isEmpty() && !scan.lastFound())
        Q_EMIT canValidationBeSaved();
    Q_EMIT savedValidationsChecked();
}

void ValidationManager::generateReport(QList<ValidationTreeWidgetItem*> items, const AnsweredTarget& answered)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Génération d'un rapport contenant %1 validations").arg(items.size()));
    // The items are read now: the report is written after the call returns.
    generateReport(savedValidationsOf(items), answered);
}

QList<QSharedPointer<ImportFileNode>> ValidationManager::savedValidationsOf(
    const QList<ValidationTreeWidgetItem*>& items) const
{
    QList<QSharedPointer<ImportFileNode> > nodes;
    for (ValidationTreeWidgetItem* item : qAsConst(items)) {
        const DataSourceNode saveNode = item ? item->getSaveNode() : DataSourceNode();
        if (!saveNode) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("L'item %1 n'a pas de node valide !").arg(item ? item->text(0) : QString()));
            continue;
        }
        const QSharedPointer<ImportFileNode> node = saveNode.dynamicCast<ImportFileNode>();
        if (!node) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Impossible de caster en file node la node de l'item"));
            continue;
        }
        nodes.append(node);
    }
    return nodes;
}

void ValidationManager::generateReport(const QList<QSharedPointer<ImportFileNode>>& nodes,
                                       const AnsweredTarget& answered)
{
    // The saved validations are read and the document written off the window's thread: the save
    // folder may lie on a slow disk, and a report another program holds is waited for. The
    // document is written beside the report, which it replaces only once whole.
    const QString reportPath = d->m_generateReportDirectoryPath;
    const auto document = std::make_shared<CRTFDocument>();
    const auto written = std::make_shared<bool>(false);
    // The manager's words outlive the work: the manager waits for it before it goes.
    const SavedValidationReportReader reader(d->m_words);
    // The validations another program removed since they were listed: left out, and told.
    const auto gone = std::make_shared<QStringList>();
    ++d->m_reportsUnderWay;
    tellReportOffer();
    d->m_diskWork.start(
        [reader, nodes, reportPath, answered, document, written, gone] {
            Report report;
            for (const QSharedPointer<ImportFileNode>& node : nodes) {
                if (!QFileInfo::exists(node->getCompleteFileName())) {
                    gone->append(QDir::toNativeSeparators(QFileInfo(node->getCompleteFileName()).path()));
                    continue;
                }
                report.addValidation(reader.entryOf(node));
            }
            // None left: no report at all, rather than an empty one taken for the one asked.
            if (!nodes.isEmpty() && gone->size() == nodes.size())
                return;
            if (document->Open(reportPath, answered)) {
                report.exportToDoc(*document);
                *written = document->Close();
            }
        },
        [this, reportPath, document, written, gone, nodes] {
            --d->m_reportsUnderWay;
            tellReportOffer();
            const QString goneNames = gone->join(QStringLiteral(", "));
            if (!gone->isEmpty() && gone->size() == nodes.size()) {
                HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                             tr("Aucun rapport n'a été écrit : les validations choisies ne sont plus dans le dossier "
                                "de sauvegarde, supprimées par un autre programme (%1)")
                                 .arg(goneNames));
            } else {
                if (!gone->isEmpty())
                    HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                                 tr("%n validation(s) choisie(s) ne sont plus dans le dossier de sauvegarde, "
                                    "supprimées par un autre programme, et manquent au rapport %1 : %2",
                                    nullptr, gone->size())
                                     .arg(reportPath, goneNames));
                // A file held by another program never refuses a write here: the system's cause is the one.
                if (!*written)
                    HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast,
                                 tr("Impossible de générer le document %1 : %2").arg(reportPath, document->errorString()));
            }
            // The list shows what the folder holds.
            if (!gone->isEmpty() && d->m_dataManager)
                d->m_dataManager->updateSavePath();
            Q_EMIT reportGenerated(reportPath, *written);
        },
        QDir::toNativeSeparators(reportPath));
}
