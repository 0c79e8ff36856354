#ifndef CALIBRATIONSCENARIOFIXTURE_H
#define CALIBRATIONSCENARIOFIXTURE_H

#include "FileContents.h"
#include "ScenarioFixture.h"

#include "ICalibrationConfiguration.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CalibrationManager;
class LogCapture;
class QImage;
class QMessageBox;
class QSignalSpy;
class ValidationWidget;

// The span a completed run announced, in ms since the epoch.
struct Span
{
    double start = 0.0;
    double end = 0.0;
};

struct SeedCodes
{
    QString network;
    QString station;
    QString location;
    QString channel;
    bool operator==(const SeedCodes& other) const
    {
        return network == other.network && station == other.station && location == other.location
               && channel == other.channel;
    }
};

// The share of a plot picture's canvas columns where the curve draws, the grid's dotted
// lines left out (a line whose pixels are dark for a quarter or more).
double curveCoverage(const QImage& picture);
// The codes of every record of a miniSEED file, read by libmseed.
QList<SeedCodes> recordCodes(const QString& path);
// The samples of a miniSEED file as ScenarioFixture::samplesOf gives a node's, decoded by
// libmseed.
ScenarioFixture::Samples recordSamples(const QString& path);
// The polarity run's instruction box, while it shows.
QMessageBox* instructionBox();
// The time just past the last sample the simulator sent on that channel, ms since the epoch.
double sentUntil(const Vr7Simulator& simulator, const QByteArray& channel);
// The span of the last run a spy on CalibrationManager::calibrationCompleted saw.
Span spanOf(const QSignalSpy& completed);

// What the calibration scenarios share: runs started from the validation dock, their
// validations saved and checked against what the simulated VR7 sent.
class CalibrationScenarioFixture : public ScenarioFixture
{
    Q_OBJECT

protected:
    ValidationWidget* validationDock() const;
    CalibrationManager* calibrations() const;
    // Starts the calibration from the dock's execute button with the given parameters and
    // waits for as many state changes (2 for a run that starts, 1 for one refused at once).
    void runFromTheDock(const QString& name, const CalibrationConfiguration& changes, int stateChanges);
    // Presses "Enregistrer" and waits for the dock to settle.
    void pressSave();
    // The only file of that name under the save folder.
    QString savedFile(const QString& fileName) const;
    // The report of every saved validation, as RTF text.
    QByteArray reportOfTheSaves();
    // Saves of the scenarios before are no concern of the next.
    void emptyTheSaveFolder();
    // A sine of 2 Hz, twice, run to its end on the simulated device; its announced span.
    Span completedSineRun();
    // The miniSEED file saved for the channel holds exactly the samples the simulator sent on
    // it in the span.
    void verifyRecordHoldsTheSpan(const Span& span, const QString& code = QStringLiteral("BDF"));
    // The last warning shown contains that text.
    void verifyRefused(const QString& reason, int warningsBefore);
    // A start the device left unanswered is told by its banner and by the run's end, once
    // each: nothing else at WARN or above.
    static void verifyToldByTheBannerAndOneLine(const LogCapture& log, const QString& banner);
};

#endif // CALIBRATIONSCENARIOFIXTURE_H
