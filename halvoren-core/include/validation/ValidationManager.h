#ifndef HALVOREN_VALIDATIONMANAGER_H
#define HALVOREN_VALIDATIONMANAGER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "ICalibrationConfiguration.h"
#include "io/AnsweredTarget.h"
#include "validation/Validation.h"
#include "validation/ValidationConfiguration.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>

class CalibrationManager;
class HalvorenSettings;
class IDataManager;
class ImportFileNode;
class IDataSourceController;
class IDspPatternManager;
class IVisualizationController;
class SaveDataController;
class SavedValidationsScan;
class SelectionTreeWidgetItem;
class ValidationManagerPrivate;
class ValidationTreeWidgetItem;

// The keeper of validations: turns the last completed calibration run into validation
// records (one per channel it ran on, holding the span of data it announced), saves them as
// folders of the save folder, watches that folder, writes validation reports and tells the
// validation panel what it may do.
class HALVOREN_CORE_EXPORT ValidationManager : public QObject
{
    Q_OBJECT
public:
    explicit ValidationManager(QObject* parent = nullptr);
    ~ValidationManager() override;

    void setSettings(HalvorenSettings* settings);
    // The folder of the program's translations: a saved validation holds the words of the
    // language it was saved in, which the report and the questions give in the running one's.
    void setTranslationsFolder(const QString& folder);
    // Starts the watcher of the folder.
    void setSaveDirectoryPath(const QString& path);
    const QString& getSaveDirectoryPath() const;
    void setDataManager(IDataManager* dataManager);
    // The browser of the save folder: what it lists is what a report is asked about. The
    // folder's looks have it read again when the folder holds other validations.
    void setSaveDataController(SaveDataController* browser);
    // Must be a VisualizationController, whose plot images the records take.
    void setVisualizationController(IVisualizationController* visualizationController);
    // Must be a DspPatternManager, whose spectrum image the records take.
    void setDspPatternManager(IDspPatternManager* dspPatternManager);
    // The runs of this manager are the records' source.
    void setCalibrationManager(CalibrationManager* calibrationManager);
    // A change of data source ends what the last run can record.
    void setDataSourceController(IDataSourceController* controller);

    bool canRegister() const;
    bool canExecuteCalibration() const;
    // Saved validations are listed, and no save, report nor reading of the list is under way.
    bool canGenerateReport() const;
    // A save (from its first question to its last write) or a report is under way: a report
    // asked now would wait for it unseen, and leave out the record being saved.
    bool isSaveOrReportUnderWay() const;
    // The list of saved validations is being read again: a validation just saved, or saved
    // or removed by another program, is not in it yet.
    bool isListingUnderWay() const;

    // Why the last run cannot be recorded now, for the operator; empty when it can.
    QString saveRefusal() const;
    // One record per channel of the last completed run, over the span of its data, whatever
    // the view shows; none when saveRefusal() gives a reason. Nothing is written yet.
    QList<QSharedPointer<Validation> > createValidations(ValidationConfiguration configuration);
    // The next two reach the save folder off the window's thread and return at once; their
    // answers come by signal, on the window's thread. Saves and reports run one after another.
    // Looks for an earlier save the record would replace: earlierSaveLooked() tells whether
    // there is one, and its calibration and start, for the operator who decides whether to
    // replace it.
    void lookForEarlierSave(QSharedPointer<Validation> validation);
    // Writes the record's folder whole, replacing an earlier save of it, or leaves the save
    // folder as it was; saveWritten() tells which (with a message for the operator on failure).
    void createSave(QSharedPointer<Validation> validation);
    // The record being written, if any, stops before its next file, an earlier save left in
    // place; saveWritten(false) tells its end, without a message: the operator gave it up.
    void giveUpWriting();
    // Around the saves of one record, its questions and checks included (and around each
    // write): the save folder is looked at once they end, not while its files are being
    // replaced, where the saved record's files missing meanwhile are no change of it.
    void beginSaving();
    void endSaving();

    QString getActiveDspPatternName() const;
    QList<SelectionTreeWidgetItem*> getSaveAvailableNodesItemsRoot() const;

    // Full path of the report file.
    void setGenerateReportDirectoryPath(const QString& path);
    QString getGenerateReportDirectoryPath() const;
    // The report of the given saved validations, written to the report path off the window's
    // thread: reportGenerated() tells its end (with an error logged when the file could not
    // be written). The items are read before the call returns.
    void generateReport(QList<ValidationTreeWidgetItem*> items, const AnsweredTarget& answered = AnsweredTarget());
    void generateReport(const QList<QSharedPointer<ImportFileNode>>& savedValidations, const AnsweredTarget& answered);
    // The saved validations the items stand for, read now: the items may go before the report
    // is asked for.
    QList<QSharedPointer<ImportFileNode>> savedValidationsOf(const QList<ValidationTreeWidgetItem*>& items) const;

public Q_SLOTS:
    // One look at the save folder, read off the window's thread: its answer comes later,
    // savedValidationsChecked() telling it came.
    void checkForModifiedValidations();

Q_SIGNALS:
    void canExecuteCalibrationChanged();
    void canRegisterChanged();
    void canGenerateReportChanged();
    // The record to save changed: another run completed, or the saved record's files went.
    void canValidationBeSaved();
    // A look at the save folder ended and its answer is taken.
    void savedValidationsChecked();
    void earlierSaveLooked(bool exists, const QString& description);
    void saveWritten(bool written);
    void reportGenerated(const QString& path, bool written);

private Q_SLOTS:
    void onCalibrationStateChanged();
    void onCalibrationCompleted(const QString& name, const CalibrationConfiguration& configuration,
                                const QDateTime& start, const QDateTime& end);

private:
    // Emits canGenerateReportChanged() when canGenerateReport() changed.
    void tellReportOffer();
    // saveGeneration: the saves begun and ended when the look began.
    void onSavedValidationsScanned(const SavedValidationsScan& scan, quint64 saveGeneration);

    QScopedPointer<ValidationManagerPrivate> d;
    friend class ValidationManagerPrivate;
};

#endif // HALVOREN_VALIDATIONMANAGER_H
