/*
 * Runs calibrations from the validation dock against the simulator, then checks the saved files
 * with libmseed and not with the program's own reader. The usual path is completedSineRun, which
 * returns the span of the run, then pressSave, then verifyRecordHoldsTheSpan with that span. The
 * methods that look for a saved file search the whole save folder, so emptyTheSaveFolder has to
 * come first where earlier saves would be found too. Spies are set up before the action they
 * watch, because a signal sent earlier would be lost.
 */
#include "CalibrationScenarioFixture.h"

#include "LogCapture.h"
#include "ProgramFixture.h"

#include "actions/ActionManager.h"
#include "actions/Files/GenerateReportAction.h"
#include "application/HalvorenApplication.h"
#include "calibration/CalibrationManager.h"
#include "io/SaveDataController.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationManager.h"
#include "validation/ValidationSelectionDialog.h"
#include "validation/ValidationWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <libmseed.h>

#include <algorithm>
#include <cmath>

using namespace Halvoren::Core::Log;

// The share, from 0 to 1, of the plot's columns that a curve crosses. Rows dark over at least a
// quarter of the area are taken as grid lines in a first pass, so that the second can tell a
// curve's pixel from theirs. In a 1000 by 500 picture the area is 700 by 350: a row needs 175 dark
// pixels to be grid, a column 88. An empty picture gives 0.
double curveCoverage(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Clear of the information column on the left and of the time axis below.
    const QRect area(image.width() / 4, image.height() / 20, image.width() * 7 / 10, image.height() * 7 / 10);
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
    QVector<bool> gridRow(image.height()), gridColumn(image.width());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int count = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            count += dark(x, y);
        // A curve that keeps to one row over a quarter of the width is taken for grid as well, so
        // the measure suits curves that move.
        gridRow[y] = count * 4 >= area.width();
    }
    int columns = 0;
    int drawn = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        int count = 0;
        bool curve = false;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            count += dark(x, y);
            curve = curve || (dark(x, y) && !gridRow[y]);
        }
        // A vertical grid line is dark whatever the curve does, so it is left out of both counts.
        if (count * 4 >= area.height())
            continue;
        ++columns;
        drawn += curve;
    }
    return columns > 0 ? double(drawn) / columns : 0.0;
}

// The codes of every record of a miniSEED file, read by libmseed.
QList<SeedCodes> recordCodes(const QString& path)
{
    QList<SeedCodes> codes;
    MSFileParam* file = nullptr;
    MSRecord* record = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // Record length 0 has libmseed detect it, and the samples are not unpacked, as only the header
    // is used. The end of the file and a read error both end the loop, so a damaged file gives the
    // codes read up to there.
    while (ms_readmsr_r(&file, &record, name.constData(), 0, nullptr, nullptr, 1, 0, 0) == MS_NOERROR) {
        codes << SeedCodes{QString::fromLatin1(record->network), QString::fromLatin1(record->station),
                           QString::fromLatin1(record->location), QString::fromLatin1(record->channel)};
    }
    // A call with a null name closes the file and frees the record that the reader kept between
    // calls.
    ms_readmsr_r(&file, &record, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    return codes;
}

// The samples of a miniSEED file as ScenarioFixture::samplesOf gives a node's, decoded by
// libmseed.
ScenarioFixture::Samples recordSamples(const QString& path)
{
    ScenarioFixture::Samples samples;
    MSFileParam* file = nullptr;
    MSRecord* record = nullptr;
    const QByteArray name = QFile::encodeName(path);
    while (ms_readmsr_r(&file, &record, name.constData(), 0, nullptr, nullptr, 1, 1, 0) == MS_NOERROR) {
        // Each record counts as one chain, and the rate kept is that of the last record.
        ++samples.chains;
        samples.rate = record->samprate;
        for (int i = 0; i < record->numsamples; ++i) {
            // libmseed gives the start in microseconds, hence the division to get milliseconds.
            const double time = double(record->starttime) / 1000.0 + i * 1000.0 / record->samprate;
            // The key is the sample's number on a grid counted from the epoch: at 20 Hz,
            // 1394620200050 ms gives 27892404001. Samples can thus be compared whatever records
            // they came in. One more than 1 ms from its grid point is counted as off the grid.
            const qint64 index = std::llround(time * record->samprate / 1000.0);
            if (std::fabs(time - index * 1000.0 / record->samprate) > 1.0)
                ++samples.offGrid;
            // Stays 0 for a record whose samples are of none of the three numeric types.
            double value = 0.0;
            if (record->sampletype == 'i')
                value = static_cast<const qint32*>(record->datasamples)[i];
            else if (record->sampletype == 'f')
                value = static_cast<const float*>(record->datasamples)[i];
            else if (record->sampletype == 'd')
                value = static_cast<const double*>(record->datasamples)[i];
            samples.values.insert(index, value);
        }
    }
    ms_readmsr_r(&file, &record, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    return samples;
}

// The polarity run's instruction box, while it shows.
QMessageBox* instructionBox()
{
    // The window title is all that tells this box from others, so it must stay the same as the
    // program's.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && box->windowTitle() == QStringLiteral("Étalonnage de la polarité"))
            return box;
    }
    return nullptr;
}

// The time just past the last sample the simulator sent on that channel, ms since the epoch.
double sentUntil(const Vr7Simulator& simulator, const QByteArray& channel)
{
    // A record of 100 samples at 20 Hz reaches 5000 ms past its start. The largest end is kept, so
    // the order of sending doesn't matter; damaged records are left out, and 0 means that none
    // counted.
    double until = 0.0;
    for (const Vr7SimulatorRecord& record : simulator.sentRecords()) {
        if (record.channel == channel && record.sampleRate > 0 && !record.damaged)
            until = std::max(until, record.startTimeMs + record.samples.size() * 1000.0 / record.sampleRate);
    }
    return until;
}

// Arguments 2 and 3 of the signal are the start and the end of the run. The latest emission is
// used.
Span spanOf(const QSignalSpy& completed)
{
    if (completed.isEmpty())
        return {};
    return {double(completed.last().at(2).toDateTime().toMSecsSinceEpoch()),
            double(completed.last().at(3).toDateTime().toMSecsSinceEpoch())};
}

ValidationWidget* CalibrationScenarioFixture::validationDock() const
{
    return m_program->window()->findChild<ValidationWidget*>();
}

CalibrationManager* CalibrationScenarioFixture::calibrations() const
{
    return m_program->application()->getCalibrationManager();
}

Span CalibrationScenarioFixture::completedSineRun()
{
    // Must exist before the run, whose end may be signalled while runFromTheDock still waits.
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    runFromTheDock(QStringLiteral("Sinus"),
                   {{SinusCalibrationParameter::FREQUENCY_KEY, 2000}, {SinusCalibrationParameter::REPEAT_KEY, 2}}, 2);
    // The QTest macros leave by a plain return, which a function returning a Span can't contain,
    // so a lambda takes it. A failure is recorded but the function goes on, and spanOf copes with
    // an empty spy.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 10000); }();
    const Span span = spanOf(completed);
    [&] { QVERIFY(span.end > span.start); }();
    return span;
}

void CalibrationScenarioFixture::verifyRecordHoldsTheSpan(const Span& span, const QString& code)
{
    // The dash after the code keeps out a longer code that starts with the same letters. With
    // several matches the last one listed is kept.
    QString mseed;
    for (const QString& file : filesUnder(m_program->application()->getValidationManager()->getSaveDirectoryPath()))
        if (QFileInfo(file).suffix() == QLatin1String("mseed") && QFileInfo(file).fileName().startsWith(code + '-'))
            mseed = file;
    QVERIFY(!mseed.isEmpty());
    const Samples saved = recordSamples(mseed);
    const QString fault = compareWithSent(code, saved);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Every sample of the span, and none outside it.
    const qint64 first = std::llround(std::ceil(span.start * saved.rate / 1000.0));
    // The start is rounded up and the end down, so only samples inside the span count: 1010 to
    // 1290 ms at 20 Hz gives 21 to 25, that is 1050 to 1250 ms.
    const qint64 last = std::llround(std::floor(span.end * saved.rate / 1000.0));
    // The right first and last keys together with the right count leave no room for a gap.
    QCOMPARE(saved.values.firstKey(), first);
    QCOMPARE(saved.values.lastKey(), last);
    QCOMPARE(qint64(saved.values.size()), last - first + 1);
}

// The caller counts the warnings before the action; exactly one more is allowed, and it must
// contain the reason.
void CalibrationScenarioFixture::verifyRefused(const QString& reason, int warningsBefore)
{
    const auto warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning);
    QCOMPARE(warnings.size(), warningsBefore + 1);
    QVERIFY2(warnings.last().text.contains(reason), qPrintable(warnings.last().text));
    QCOMPARE(child<QLabel>(validationDock(), "validationStateLabel")->text(),
             QStringLiteral("La validation n'a pas été enregistrée"));
}

void CalibrationScenarioFixture::verifyToldByTheBannerAndOneLine(const LogCapture& log, const QString& banner)
{
    // Two messages in all from Warn upwards, one of them the banner and the other the error line,
    // so any third message fails the check.
    QStringList told;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level >= LogLevels::Warn)
            told << entry.message;
    }
    QVERIFY2(told.size() == 2, qPrintable(told.join(QLatin1Char('\n'))));
    QCOMPARE(log.count(LogLevels::ErrorToast, banner), 1);
    QCOMPARE(log.count(LogLevels::Error, QStringLiteral("La source de données a refusé ou interrompu l'étalonnage")),
             1);
}

void CalibrationScenarioFixture::emptyTheSaveFolder()
{
    QDir saves(m_program->application()->getValidationManager()->getSaveDirectoryPath());
    // Removes the folder itself along with its contents, so it is made again at once for the next
    // save.
    QVERIFY(saves.removeRecursively());
    QVERIFY(saves.mkpath(QStringLiteral(".")));
}

// With one state change expected, this returns as soon as it comes, perhaps with the run still
// going. With more, it also waits for the manager to say that nothing runs.
void CalibrationScenarioFixture::runFromTheDock(const QString& name, const CalibrationConfiguration& changes,
                                             int stateChanges)
{
    ValidationWidget* validation = validationDock();
    QVERIFY(validation);
    chooseCalibration(validation, name, changes);
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QSignalSpy state(calibrations(), &CalibrationManager::calibrationStateChanged);
    QTest::mouseClick(execute, Qt::LeftButton);
    // A run that awaits its slow channels' closing records lasts about half a minute on its
    // own; the thread sanitizer makes it longer.
    QTRY_VERIFY_WITH_TIMEOUT(state.size() >= stateChanges, 90000);
    if (stateChanges > 1)
        QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 90000);
}

void CalibrationScenarioFixture::pressSave()
{
    // Returns when the label no longer says that the save is under way, whether it succeeded or
    // was refused; the caller checks which.
    auto* save = child<QPushButton>(validationDock(), "savePushButton");
    QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 20000);
    save->click();
    // The save goes on off the window's thread; its end sets the label.
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(validationDock(), "validationStateLabel")->text()
                                 != QStringLiteral("Enregistrement de la validation en cours"),
                             30000);
}

// Takes a full name such as "validation.ini" or a bare suffix such as "mseed". No match and
// several matches both give an empty string.
QString CalibrationScenarioFixture::savedFile(const QString& fileName) const
{
    QStringList found;
    for (const QString& file : filesUnder(m_program->application()->getValidationManager()->getSaveDirectoryPath()))
        if (QFileInfo(file).fileName() == fileName || QFileInfo(file).suffix() == fileName)
            found << file;
    return found.size() == 1 ? found.first() : QString();
}

// Scans the saves again, ticks every top-level entry and returns the bytes of the report written
// from them, or nothing when the scan or the report doesn't end in time.
QByteArray CalibrationScenarioFixture::reportOfTheSaves()
{
    ValidationManager* validations = m_program->application()->getValidationManager();
    SaveDataController* browser = m_program->application()->getSaveDataController();
    QSignalSpy rescanned(browser, &SaveDataController::saveNodesLoaded);
    browser->loadSaveNodes();
    // wait() counts only a signal sent after it is called, so this relies on the scan ending from
    // the event loop.
    if (!rescanned.wait(10000))
        return QByteArray();
    ValidationSelectionDialog choice;
    choice.setTopLevelItems(validations->getSaveAvailableNodesItemsRoot());
    choice.initialize();
    auto* tree = choice.findChild<QTreeWidget*>(QStringLiteral("validationTreeWidget"));
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
    const QString report = m_folder->filePath(QStringLiteral("rapport.rtf"));
    // With any former report gone, the bytes read at the end can only come from this one. The file
    // answer is given before writeReport, so it is ready when the path is asked for.
    QFile::remove(report);
    m_prompter->answerFile(report);
    QSignalSpy generated(validations, &ValidationManager::reportGenerated);
    qobject_cast<GenerateReportAction*>(commands()->generateReportAction())->writeReport(choice.getCheckedValidation());
    if (!generated.wait(30000))
        return QByteArray();
    return contentsOf(report);
}

