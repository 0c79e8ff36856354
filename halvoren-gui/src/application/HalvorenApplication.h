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
class EndSignalWatch;
class EventDetector;
class HalvorenApplicationPrivate;
class HalvorenSettings;
class HealthStateValidatorManager;
class I18NManager;
class ImportDataController;
class RecordDataController;
class RecordingController;
class SaveDataController;
class QTimer;
class ValidationManager;
class VisualizationController;

// The program's application object and wiring hub: initialize() builds every core
// manager once, in a fixed order, and the rest of the program reaches them through the
// getters (qobject_cast the application instance). It owns them, and ends them in an order
// of its own before it goes itself. It also runs the event detectors the main window
// installs. SIGTERM, SIGHUP and SIGINT end it as "Quitter" does, without a question
// (endWithoutQuestion()).
class HalvorenApplication : public QApplication
{
    Q_OBJECT
public:
    // How long the application waits, when it ends, for the pool workers to finish.
    static const int WorkerShutdownTimeout = 10000; // ms
    // How long an end without question lets the windows close (their saves end) before the
    // event loop ends regardless.
    static const int UnaskedEndTimeout = 45000; // ms

    HalvorenApplication(int& argc, char** argv);
    ~HalvorenApplication() override;

    // The running application object; null when the application is not a HalvorenApplication.
    static HalvorenApplication* instance();

    // Builds the system from the installation around the program's own folder.
    void initialize();
    // The same, as if the program lay in programFolder (tests and benchmarks use a
    // staged tree of their own).
    void initialize(const QString& programFolder);
    // Installs the translations of a language for as long as the program runs, or until
    // called again: initialize() calls it with the settings' language, the start before it
    // for the questions it asks first.
    void speakLanguage(const QString& translationsFolder, const QString& code);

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

    // Ends the program as its quit command does, but asks nothing: every window is closed,
    // what it waits for bounded, then the event loop ends with status 0. A signal asking the
    // program to end comes here.
    void endWithoutQuestion(const QString& cause);
    // Whether such an end of the running program is under way: nothing may ask the operator
    // anything any more. No program running: no.
    static bool isEndingWithoutQuestion();

    bool notify(QObject* receiver, QEvent* event) override;

private Q_SLOTS:
    void onParamAcquisitionChanged();
    void onLanguageChanged();

private:
    void onEndSignal(int signal);
    // One step of the end without question: closes the windows still shown, and ends the
    // loop once none is left or the time is up.
    void continueEnd();

    void checkLogFiles(const QString& logConfigurationFile) const;

    // The parts initialize() makes, and the order they end in.
    QScopedPointer<HalvorenApplicationPrivate> d;
    QList<EventDetector*> m_eventDetectors;
    QString m_programFolder;
    EndSignalWatch* m_endSignals = nullptr;
    // Runs the end without question's steps in whatever loop runs (a first start's dialog,
    // then the program's own) until the loop ends.
    QTimer* m_endSteps = nullptr;
    qint64 m_endDeadline = 0;
};

#endif // HALVORENAPPLICATION_H
