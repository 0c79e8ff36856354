#ifndef HALVORENAPPLICATION_H
#define HALVORENAPPLICATION_H

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QScopedPointer>

class ActionManager;
class CalibrationManager;
class ConnectionConfigurationManager;
class DspPatternManager;
class EventDetector;
class HalvorenApplicationPrivate;
class HalvorenSettings;
class HealthStateValidatorManager;
class I18NManager;
class ImportDataController;
class RecordDataController;
class RecordingController;
class SaveDataController;
class ValidationManager;
class VisualizationController;

// The program's application object and wiring hub: initialize() builds every core
// manager once, in a fixed order, and the rest of the program reaches them through the
// getters (qobject_cast the application instance). It owns them, and ends them in an order
// of its own before it goes itself. It also runs the event detectors the main window
// installs.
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

    // The parts initialize() makes, and the order they end in.
    QScopedPointer<HalvorenApplicationPrivate> d;
    QList<EventDetector*> m_eventDetectors;
    QString m_programFolder;
};

#endif // HALVORENAPPLICATION_H
