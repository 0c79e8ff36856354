#ifndef HALVOREN_CALIBRATIONMANAGER_H
#define HALVOREN_CALIBRATIONMANAGER_H

#include "HalvorenCoreExport.h"
#include "ICalibrationConfiguration.h"

#include <QDateTime>
#include <QObject>
#include <QVector>
#include <QScopedPointer>
#include <QStringList>

class CalibrationManagerPrivate;
class HalvorenSettings;
class ICalibrationConfigurationWidget;
class IDataSourceController;

// Runs the device's calibrations, chosen by their display names, one at a time: each run is
// a queue of steps in a thread of its own that drives the data-source controller and reaches
// the program's views through the handlers registered here.
class HALVOREN_CORE_EXPORT CalibrationManager : public QObject
{
    Q_OBJECT
public:
    explicit CalibrationManager(QObject* parent = nullptr);
    ~CalibrationManager() override;

    void setDataSourceController(IDataSourceController* controller);
    void setSettings(HalvorenSettings* settings);

    // A receiver and a slot as Qt's SLOT macro writes it ("1show()"); the text must live as
    // long as the program. They apply to the runs started afterwards.
    void registerShowDSPHandler(QObject* receiver, const char* slot);
    void registerCenterViewHandler(QObject* receiver, const char* slot);

    // Display names in ascending order.
    QStringList getCalibrationList() const;
    // The source texts of the display names (their French words), in the context of this class.
    static QVector<const char*> operationSourceNames();
    CalibrationOperationIdentifier getTypeFromName(const QString& name) const;
    bool isCalibrationSupported(const QString& name) const;
    // The active driver's editor for that calibration, owned by the caller; null when none.
    ICalibrationConfigurationWidget* createConfigurationWidget(const QString& name) const;

    // False (with an error logged) when the run is refused: one is already active, or the
    // name is unknown.
    bool executeCalibration(const QString& name, const CalibrationConfiguration& configuration);
    // The cancel is handled in the run's thread before its next step; the run's canceled()
    // then returns the manager to idle, with calibrationStateChanged().
    void cancelCalibration();
    // True from the run's started() to its end, as announced by calibrationStateChanged().
    bool isCalibrationRunning() const;

    // Parameters kept per driver and calibration, under the calibration's untranslated name
    // so that they survive a change of language.
    CalibrationConfiguration loadCalibrationConfiguration(const QString& name);
    void saveCalibrationConfiguration(const QString& name, const CalibrationConfiguration& configuration);

    void getLastCalibration(QString& name, CalibrationConfiguration& configuration) const;

Q_SIGNALS:
    // A run started, finished, failed or was cancelled.
    void calibrationStateChanged();
    // A run went through to its end: the calibration and the parameters it started with, and
    // the span of its data as the device announced it (null bounds when it announced none).
    // Refused, failed and cancelled runs never come here.
    void calibrationCompleted(QString name, CalibrationConfiguration configuration, QDateTime start, QDateTime end);

private Q_SLOTS:
    void onCalibrationStarted();
    void onCalibrationFinished();
    void onCalibrationError();
    void onCalibrationCanceled();
    void onCalibrationRefused();

private:
    QScopedPointer<CalibrationManagerPrivate> d;
};

#endif // HALVOREN_CALIBRATIONMANAGER_H
