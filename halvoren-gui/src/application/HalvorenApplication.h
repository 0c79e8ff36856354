#ifndef HALVORENAPPLICATION_H
#define HALVORENAPPLICATION_H

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>

class ActionManager;
class CalibrationManager;
class ConnectionConfigurationManager;
class DataSourceController;
class DspPatternManager;
class EventDetector;
class HalvorenSettings;
class HealthStateValidatorManager;
class I18NManager;
class ImportDataController;
class RecordDataController;
class RecordingController;
class SaveDataController;
class SettingsFactory;
class ValidationManager;
class VisualizationController;

// The program's application object and wiring hub: initialize() builds every core
// manager once, in a fixed order, and the rest of the program reaches them through the
// getters (qobject_cast the application instance). It also runs the event detectors the
// main window installs.
class HalvorenApplication : public QApplication
{
    Q_OBJECT
public:
    // How long the application waits, when it ends, for the pool workers to finish.
    static const int WorkerShutdownTimeout = 10000; // ms

    HalvorenApplication(int& argc, char** argv);
    ~HalvorenApplication() override;

    // The running application object; null when the application is not a HalvorenApplication.
    static HalvorenApplication* instance();

    // Builds the system from the installation around the program's own folder.
    void initialize();
    // The same, as if the program lay in programFolder (tests and benchmarks use a
    // staged tree of their own).
    void initialize(const QString& programFolder);

    VisualizationController* getVisualizationController() const;
    ImportDataController* getImportDataController() const;
    SaveDataController* getSaveDataController() const;
    RecordDataController* getRecordDataController() const;
    RecordingController* getRecordingController() const;
    DspPatternManager* getDspPatternManager() const;
    CalibrationManager* getCalibrationManager() const;
    ValidationManager* getValidationManager() const;
    ConnectionConfigurationManager* getConnectionConfigurationManager() const;
    HealthStateValidatorManager* getHealthStateValidatorManager() const;
    I18NManager* getI18Manager() const;
    // The owner of every operator command.
    ActionManager* getActionManager() const;
    HalvorenSettings* getSettings() const;
    // Where the installation's folders were found at initialisation.
    QString programFolder() const;

    // Reports to receiver's slot (a SLOT() signature) whether each dispatch of an event of
    // that type reached target.
    void installEventDetector(QObject* target, QEvent::Type type, QObject* receiver, const char* slot);

    bool notify(QObject* receiver, QEvent* event) override;

private Q_SLOTS:
    void onParamAcquisitionChanged();
    void onLanguageChanged();

private:
    void checkLogFiles(const QString& logConfigurationFile) const;

    RecordingController* m_recordingController = nullptr;
    DataSourceController* m_dataSourceController = nullptr;
    ImportDataController* m_importDataController = nullptr;
    SaveDataController* m_saveDataController = nullptr;
    RecordDataController* m_recordDataController = nullptr;
    DspPatternManager* m_dspPatternManager = nullptr;
    HealthStateValidatorManager* m_healthStateValidatorManager = nullptr;
    VisualizationController* m_visualizationController = nullptr;
    I18NManager* m_i18nManager = nullptr;
    ConnectionConfigurationManager* m_connectionConfigurationManager = nullptr;
    SettingsFactory* m_settingsfactory = nullptr;
    QList<EventDetector*> m_eventDetectors;
    CalibrationManager* m_calibrationManager = nullptr;
    ValidationManager* m_validationManager = nullptr;
    ActionManager* m_actionManager = nullptr;
    QString m_programFolder;
    // The data source controller, then what initialize() made in the order made: they go
    // before the application itself.
    QList<QPointer<QObject>> m_parts;
};

#endif // HALVORENAPPLICATION_H
