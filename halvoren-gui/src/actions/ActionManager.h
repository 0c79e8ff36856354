#ifndef ACTIONMANAGER_H
#define ACTIONMANAGER_H

#include <QList>
#include <QObject>
#include <QScopedPointer>

class ActionManagerPrivate;
class CalibrationManager;
class ImportDataController;
class NodeAction;
class QAction;
class RecordingController;
class SaveDataController;
class ValidationManager;
class VisualizationController;

// Creates every operator command once and hands each its core collaborator. Menus, tool
// bars, docks and views take the shared instances from the getters, so a command shows the
// same text, key, check mark and enabled state wherever it appears.
class ActionManager : public QObject
{
    Q_OBJECT
public:
    explicit ActionManager(QObject* parent);
    ~ActionManager() override;

    void setImportDataController(ImportDataController* controller);
    void setRecordingController(RecordingController* controller);
    void setSaveDataController(SaveDataController* controller);
    void setValidationManager(ValidationManager* manager);
    void setCalibrationManager(CalibrationManager* manager);
    void setVisualizationController(VisualizationController* controller);

    QAction* openFileAction() const;
    QAction* loadSaveRepositoryAction() const;
    QAction* generateReportAction() const;
    QAction* removeSaveAction() const;
    QAction* activateRecordingAction() const;
    QAction* configureRecordingAction() const;
    QAction* openRecordingFolderAction() const;
    QAction* connectAction() const;
    QAction* selectDataSourceAction() const;
    QAction* startAcquisitionAction() const;
    QAction* stopAcquisitionAction() const;
    QAction* updateHealthStatesAction() const;
    QAction* globalSettingsAction() const;
    QAction* copyToClipboardAction() const;
    QAction* displaySamplesAction() const;
    QAction* upscaleCurvesAction() const;
    QAction* centerAmplitudesAction() const;
    QAction* exportAsImageAction() const;
    QAction* pauseVisuAction() const;
    QAction* printAction() const;
    QAction* removeSelectedGraphAction() const;
    QAction* selectAllGraphAction() const;
    QAction* synchronizeHorizontalAction() const;
    QAction* synchronizeVerticalAction() const;
    QAction* unselectAllGraphAction() const;
    QAction* zoomDefaultAction() const;
    QAction* zoomInHorizontalAction() const;
    QAction* zoomInVerticalAction() const;
    QAction* zoomOutHorizontalAction() const;
    QAction* zoomOutVerticalAction() const;
    QAction* removeAllSelectedlPlotMarkersAction() const;
    QAction* escapeAction() const;
    QAction* executeCalibrationAction() const;

    // Override unit and sensitivity, remove filter, create filter.
    QList<NodeAction*> nodeActions() const;
    // One checkable entry per available language, in ascending code order.
    QList<QAction*> i18nActions() const;

private:
    ActionManagerPrivate* d;
};

#endif // ACTIONMANAGER_H
