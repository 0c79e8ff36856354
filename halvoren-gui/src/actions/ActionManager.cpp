/*
 * Creates the program's commands once, keeps them alive as children of one manager and passes them
 * the controllers they work on. The constructor builds the commands, links the escape command to
 * two others, fills the group lists and adds one entry per available language. Controllers arrive
 * afterwards through the setters, which forward the pointer to the commands concerned; until then
 * the stored pointers are null. The accessors return those same instances on each call, so state
 * set on a command shows wherever it is used.
 */
#include "ActionManager.h"

#include "ConnectDataSourceAction.h"
#include "SelectDataSourceAction.h"
#include "StartAcquisitionAction.h"
#include "StopAcquisitionAction.h"
#include "UpdateHealthStatesAction.h"
#include "Calibration/ExecuteCalibrationAction.h"
#include "Files/GenerateReportAction.h"
#include "Files/LoadSaveRepositoryAction.h"
#include "Files/OpenFileAction.h"
#include "Files/RemoveSaveAction.h"
#include "Nodes/CreateFilterAction.h"
#include "Nodes/OverrideUnitAndSensitivityAction.h"
#include "Nodes/RemoveFilterAction.h"
#include "Records/ActivateRecordingAction.h"
#include "Records/ConfigureRecordingAction.h"
#include "Records/OpenRecordingFolderAction.h"
#include "Settings/GlobalSettingsAction.h"
#include "Settings/I18NAction.h"
#include "Visualization/CenterAmplitudesVisualizationAction.h"
#include "Visualization/CopyToClipboardVisualizationAction.h"
#include "Visualization/DisplaySamplesVisualizationAction.h"
#include "Visualization/EscapeVisualizationAction.h"
#include "Visualization/ExportAsImageVisualizationAction.h"
#include "Visualization/PauseVisualizationAction.h"
#include "Visualization/PrintVisualizationAction.h"
#include "Visualization/RemoveAllSelectedlPlotMarkersVisualizationAction.h"
#include "Visualization/RemoveSelectedGraphVisualizationAction.h"
#include "Visualization/SelectAllGraphVisualizationAction.h"
#include "Visualization/SynchronizeHorizontalVisualizationAction.h"
#include "Visualization/SynchronizeVerticalVisualizationAction.h"
#include "Visualization/UnselectAllGraphVisualizationAction.h"
#include "Visualization/UpscaleCurvesVisualizationAction.h"
#include "Visualization/ZoomDefaultVisualizationAction.h"
#include "Visualization/ZoomInHorizontalVisualizationAction.h"
#include "Visualization/ZoomInVerticalVisualizationAction.h"
#include "Visualization/ZoomOutHorizontalVisualizationAction.h"
#include "Visualization/ZoomOutVerticalVisualizationAction.h"

#include "application/HalvorenApplication.h"
#include "i18n/I18NManager.h"

#include "log/LoggerFactory.h"

#include <QActionGroup>

using namespace Halvoren::Core::Log;

// Holds the command pointers and the group lists behind ActionManager. It is a QObject only to be
// deleted with its parent manager; it has no Q_OBJECT macro, so text is translated through
// ActionManager::tr, since its own tr would look in the QObject context.
class ActionManagerPrivate : public QObject
{
public:
    // Each command gets the manager as its parent, not this object, so nothing here deletes a
    // command. The constructor runs while ActionManager is still setting its own pointer to this
    // object, so a command's constructor must not call the manager's accessors: they would read
    // that pointer before it is set. Members are initialized in the order of their declaration
    // below, whatever the order of this list.
    explicit ActionManagerPrivate(ActionManager* manager)
        : QObject(manager)
        , m_logger(LoggerFactory::instance().getLogger(QStringLiteral("ActionManager")))
        , m_openFileAction(new OpenFileAction(manager))
        , m_loadSaveRepositoryAction(new LoadSaveRepositoryAction(manager))
        , m_removeSaveAction(new RemoveSaveAction(manager))
        , m_generateReportAction(new GenerateReportAction(manager))
        , m_activateRecordingAction(new ActivateRecordingAction(manager))
        , m_configureRecordingAction(new ConfigureRecordingAction(manager))
        , m_openRecordingFolderAction(new OpenRecordingFolderAction(manager))
        , m_selectDataSourceAction(new SelectDataSourceAction(manager))
        , m_connectAction(new ConnectDataSourceAction(manager))
        , m_startAcquisitionAction(new StartAcquisitionAction(manager))
        , m_stopAcquisitionAction(new StopAcquisitionAction(manager))
        , m_updateHealthStatesAction(new UpdateHealthStatesAction(manager))
        , m_overrideUnitAndSensitivityAction(new OverrideUnitAndSensitivityAction(manager))
        , m_removeFilterAction(new RemoveFilterAction(manager))
        , m_createFilterAction(new CreateFilterAction(manager))
        , m_globalSettingsAction(new GlobalSettingsAction(manager))
        , m_copyToClipboardAction(new CopyToClipboardVisualizationAction(manager))
        , m_displaySamplesAction(new DisplaySamplesVisualizationAction(manager))
        , m_upscaleCurvesAction(new UpscaleCurvesVisualizationAction(manager))
        , m_centerAmplitudesAction(new CenterAmplitudesVisualizationAction(manager))
        , m_exportAsImageAction(new ExportAsImageVisualizationAction(manager))
        , m_pauseVisuAction(new PauseVisualizationAction(manager))
        , m_printAction(new PrintVisualizationAction(manager))
        , m_removeSelectedGraphAction(new RemoveSelectedGraphVisualizationAction(manager))
        , m_selectAllGraphAction(new SelectAllGraphVisualizationAction(manager))
        , m_synchronizeHorizontalAction(new SynchronizeHorizontalVisualizationAction(manager))
        , m_synchronizeVerticalAction(new SynchronizeVerticalVisualizationAction(manager))
        , m_unselectAllGraphAction(new UnselectAllGraphVisualizationAction(manager))
        , m_zoomDefaultAction(new ZoomDefaultVisualizationAction(manager))
        , m_zoomInHorizontalAction(new ZoomInHorizontalVisualizationAction(manager))
        , m_zoomInVerticalAction(new ZoomInVerticalVisualizationAction(manager))
        , m_zoomOutHorizontalAction(new ZoomOutHorizontalVisualizationAction(manager))
        , m_zoomOutVerticalAction(new ZoomOutVerticalVisualizationAction(manager))
        , m_removeAllSelectedlPlotMarkersAction(new RemoveAllSelectedlPlotMarkersVisualizationAction(manager))
        , m_escapeAction(new EscapeVisualizationAction(manager))
        , m_executeCalibrationAction(new ExecuteCalibrationAction(manager))
        , m_i18nActionGroup(new QActionGroup(manager))
    {
        // These three commands have no accessor of their own in the manager; nodeActions() hands
        // them out together.
        m_nodeActions = {m_overrideUnitAndSensitivityAction, m_removeFilterAction, m_createFilterAction};
        // The escape command receives the very instances that the accessors return, not copies, so
        // what it does to them shows everywhere they are used. Both exist by now, as the
        // initializer list has finished.
        m_escapeAction->setRemoveAllSelectedlPlotMarkersVisualizationAction(m_removeAllSelectedlPlotMarkersAction);
        m_escapeAction->setZoomDefaultVisualizationAction(m_zoomDefaultAction);
        // setVisualizationController() walks this list and nothing else, so a new visualization
        // command must be added here as well as to the fields, or it never gets its controller.
        // The order of the entries does not matter to that loop. The pause and escape commands are
        // listed too, although their fields have more specific types.
        m_visualizationActions = {m_copyToClipboardAction,
                                  m_displaySamplesAction,
                                  m_upscaleCurvesAction,
                                  m_centerAmplitudesAction,
                                  m_exportAsImageAction,
                                  m_pauseVisuAction,
                                  m_printAction,
                                  m_removeSelectedGraphAction,
                                  m_selectAllGraphAction,
                                  m_synchronizeHorizontalAction,
                                  m_synchronizeVerticalAction,
                                  m_unselectAllGraphAction,
                                  m_zoomDefaultAction,
                                  m_zoomInHorizontalAction,
                                  m_zoomInVerticalAction,
                                  m_zoomOutHorizontalAction,
                                  m_zoomOutVerticalAction,
                                  m_removeAllSelectedlPlotMarkersAction,
                                  m_escapeAction};
        // Comes last because it uses the logger and the language group, both of which must be
        // initialized first.
        buildLanguageEntries(manager);
    }

    // Adds one command per language to the group. It does not clear the group first, so a second
    // call would list each language twice. The languages are read once, at construction; one that
    // becomes available later gets no entry.
    void buildLanguageEntries(ActionManager* manager)
    {
        // Either the application object or its language manager may be null; both cases end in the
        // same branch below.
        HalvorenApplication* application = HalvorenApplication::instance();
        const I18NManager* languages = application ? application->getI18Manager() : nullptr;
        // Without languages the group stays empty and i18nActions() returns an empty list, while
        // the other commands are built as usual.
        if (!languages) {
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         ActionManager::tr("Impossible de construire le menu des langues car le manager des langues vaut null"));
            return;
        }
        // Languages are matched by code, not by displayed name. With a current code of "fr" and
        // the codes "fr" and "en" available, the first entry is set checked and the second
        // unchecked; a current code missing from the list leaves them all unchecked.
        const QString currentCode = languages->getCurrentLanguage().code;
        // A const local keeps the range-based loop from detaching the list.
        const QList<I18NLanguage> available = languages->availableLanguages();
        for (const I18NLanguage& language : available) {
            // The manager owns the entry; QActionGroup only refers to the actions added to it.
            auto* entry = new I18NAction(manager);
            entry->setLanguage(language.name, language.code);
            // Set before the entry joins the group, so that the group, exclusive by default, takes
            // the checked entry as its current one and unchecks it when another is chosen.
            entry->setChecked(language.code == currentCode);
            m_i18nActionGroup->addAction(entry);
        }
    }

    HalvorenLogger m_logger;
    // Borrowed pointers, null until the matching setter runs; nothing here deletes them. The
    // calibration manager has no field, as its setter only passes it on.
    ImportDataController* m_importDataController = nullptr;
    RecordingController* m_recordingController = nullptr;
    SaveDataController* m_saveDataController = nullptr;
    VisualizationController* m_visualizationController = nullptr;
    ValidationManager* m_validationManager = nullptr;

    // Kept under their own types because the setters below call functions specific to each
    // command.
    OpenFileAction* m_openFileAction;
    LoadSaveRepositoryAction* m_loadSaveRepositoryAction;
    RemoveSaveAction* m_removeSaveAction;
    GenerateReportAction* m_generateReportAction;
    ActivateRecordingAction* m_activateRecordingAction;
    ConfigureRecordingAction* m_configureRecordingAction;
    OpenRecordingFolderAction* m_openRecordingFolderAction;
    // Plain QAction pointers are enough here: after construction these commands are only returned
    // by their accessors.
    QAction* m_selectDataSourceAction;
    QAction* m_connectAction;
    QAction* m_startAcquisitionAction;
    QAction* m_stopAcquisitionAction;
    QAction* m_updateHealthStatesAction;
    NodeAction* m_overrideUnitAndSensitivityAction;
    NodeAction* m_removeFilterAction;
    NodeAction* m_createFilterAction;
    QAction* m_globalSettingsAction;
    VisualizationAction* m_copyToClipboardAction;
    VisualizationAction* m_displaySamplesAction;
    VisualizationAction* m_upscaleCurvesAction;
    VisualizationAction* m_centerAmplitudesAction;
    VisualizationAction* m_exportAsImageAction;
    // Needs its own type for the calibration manager, which it receives besides the visualization
    // controller.
    PauseVisualizationAction* m_pauseVisuAction;
    VisualizationAction* m_printAction;
    VisualizationAction* m_removeSelectedGraphAction;
    VisualizationAction* m_selectAllGraphAction;
    VisualizationAction* m_synchronizeHorizontalAction;
    VisualizationAction* m_synchronizeVerticalAction;
    VisualizationAction* m_unselectAllGraphAction;
    VisualizationAction* m_zoomDefaultAction;
    VisualizationAction* m_zoomInHorizontalAction;
    VisualizationAction* m_zoomInVerticalAction;
    VisualizationAction* m_zoomOutHorizontalAction;
    VisualizationAction* m_zoomOutVerticalAction;
    VisualizationAction* m_removeAllSelectedlPlotMarkersAction;
    // Needs its own type for the two links made in the constructor.
    EscapeVisualizationAction* m_escapeAction;
    ExecuteCalibrationAction* m_executeCalibrationAction;
    // Both lists hold the same pointers as the fields above and own nothing.
    QList<NodeAction*> m_nodeActions;
    QList<VisualizationAction*> m_visualizationActions;
    QActionGroup* m_i18nActionGroup;
};

// The language entries are read here, so the application's language manager must be ready before
// the manager is created.
ActionManager::ActionManager(QObject* parent)
    : QObject(parent)
    , d(new ActionManagerPrivate(this))
{
}

// The private part and every command are children of the manager.
ActionManager::~ActionManager() = default;

// Like the other setters, passes the pointer on as it is, null included; a later call replaces the
// earlier one.
void ActionManager::setImportDataController(ImportDataController* controller)
{
    d->m_importDataController = controller;
    d->m_openFileAction->setImportDataController(controller);
}

// Three commands share this controller; replacing it means updating them all, which is why callers
// go through the manager.
void ActionManager::setRecordingController(RecordingController* controller)
{
    d->m_recordingController = controller;
    d->m_activateRecordingAction->setRecordingController(controller);
    d->m_configureRecordingAction->setRecordingController(controller);
    d->m_openRecordingFolderAction->setRecordingController(controller);
}

void ActionManager::setSaveDataController(SaveDataController* controller)
{
    d->m_saveDataController = controller;
    d->m_loadSaveRepositoryAction->setSaveDataController(controller);
    d->m_removeSaveAction->setSaveDataController(controller);
}

void ActionManager::setValidationManager(ValidationManager* manager)
{
    d->m_validationManager = manager;
    d->m_generateReportAction->setValidationManager(manager);
}

// Calibration concerns the pause command too, so it is reached by two setters: this one and
// setVisualizationController().
void ActionManager::setCalibrationManager(CalibrationManager* manager)
{
    d->m_executeCalibrationAction->setCalibrationManager(manager);
    d->m_pauseVisuAction->setCalibrationManager(manager);
}

// Covers the commands of the list filled in the constructor, pause and escape included. qAsConst
// keeps the loop from detaching the list.
void ActionManager::setVisualizationController(VisualizationController* controller)
{
    d->m_visualizationController = controller;
    for (VisualizationAction* action : qAsConst(d->m_visualizationActions))
        action->setVisualizationController(controller);
}

// The accessors return the commands as QAction pointers that stay owned by the manager, so callers
// must not delete them. They are const, yet the command returned can be modified.
QAction* ActionManager::openFileAction() const { return d->m_openFileAction; }
QAction* ActionManager::loadSaveRepositoryAction() const { return d->m_loadSaveRepositoryAction; }
QAction* ActionManager::generateReportAction() const { return d->m_generateReportAction; }
QAction* ActionManager::removeSaveAction() const { return d->m_removeSaveAction; }
QAction* ActionManager::activateRecordingAction() const { return d->m_activateRecordingAction; }
QAction* ActionManager::configureRecordingAction() const { return d->m_configureRecordingAction; }
QAction* ActionManager::openRecordingFolderAction() const { return d->m_openRecordingFolderAction; }
QAction* ActionManager::connectAction() const { return d->m_connectAction; }
QAction* ActionManager::selectDataSourceAction() const { return d->m_selectDataSourceAction; }
QAction* ActionManager::startAcquisitionAction() const { return d->m_startAcquisitionAction; }
QAction* ActionManager::stopAcquisitionAction() const { return d->m_stopAcquisitionAction; }
QAction* ActionManager::updateHealthStatesAction() const { return d->m_updateHealthStatesAction; }
QAction* ActionManager::globalSettingsAction() const { return d->m_globalSettingsAction; }
QAction* ActionManager::copyToClipboardAction() const { return d->m_copyToClipboardAction; }
QAction* ActionManager::displaySamplesAction() const { return d->m_displaySamplesAction; }
QAction* ActionManager::upscaleCurvesAction() const { return d->m_upscaleCurvesAction; }
QAction* ActionManager::centerAmplitudesAction() const { return d->m_centerAmplitudesAction; }
QAction* ActionManager::exportAsImageAction() const { return d->m_exportAsImageAction; }
QAction* ActionManager::pauseVisuAction() const { return d->m_pauseVisuAction; }
QAction* ActionManager::printAction() const { return d->m_printAction; }
QAction* ActionManager::removeSelectedGraphAction() const { return d->m_removeSelectedGraphAction; }
QAction* ActionManager::selectAllGraphAction() const { return d->m_selectAllGraphAction; }
QAction* ActionManager::synchronizeHorizontalAction() const { return d->m_synchronizeHorizontalAction; }
QAction* ActionManager::synchronizeVerticalAction() const { return d->m_synchronizeVerticalAction; }
QAction* ActionManager::unselectAllGraphAction() const { return d->m_unselectAllGraphAction; }
QAction* ActionManager::zoomDefaultAction() const { return d->m_zoomDefaultAction; }
QAction* ActionManager::zoomInHorizontalAction() const { return d->m_zoomInHorizontalAction; }
QAction* ActionManager::zoomInVerticalAction() const { return d->m_zoomInVerticalAction; }
QAction* ActionManager::zoomOutHorizontalAction() const { return d->m_zoomOutHorizontalAction; }
QAction* ActionManager::zoomOutVerticalAction() const { return d->m_zoomOutVerticalAction; }
QAction* ActionManager::removeAllSelectedlPlotMarkersAction() const { return d->m_removeAllSelectedlPlotMarkersAction; }
QAction* ActionManager::escapeAction() const { return d->m_escapeAction; }
QAction* ActionManager::executeCalibrationAction() const { return d->m_executeCalibrationAction; }

// Returns a copy of the list: changing it leaves the manager's own list alone, but the commands in
// it are the shared instances.
QList<NodeAction*> ActionManager::nodeActions() const
{
    return d->m_nodeActions;
}

// Entries come in the order they were added, that of availableLanguages().
QList<QAction*> ActionManager::i18nActions() const
{
    return d->m_i18nActionGroup->actions();
}
