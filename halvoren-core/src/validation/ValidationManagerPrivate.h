#ifndef HALVOREN_VALIDATIONMANAGERPRIVATE_H
#define HALVOREN_VALIDATIONMANAGERPRIVATE_H

#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"
#include "OverridingParameters.h"
#include "io/SaveDataController.h"
#include "log/LoggerFactory.h"
#include "utils/qt/OffWindowWork.h"
#include "validation/SavedValidationWords.h"
#include "validation/ValidationRecordWriter.h"
#include "validation/ValidationSource.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QThreadPool>

#include <memory>

class CalibrationManager;
class HalvorenSettings;
class IDataManager;
class IDataSourceController;
class IDspPatternManager;
class IVisualizationController;
class QTimer;

// What the validation manager keeps, and how it names a run's channels and notes its pictures.
class ValidationManagerPrivate
{
    Q_DECLARE_TR_FUNCTIONS(ValidationManager)

public:
    QString getNodeName(DataSourceNode node, IDataSourceNode::NodeType type) const;
    // The station or location code of the node's records: a node that stands for station
    // and location at once gives each apart.
    QString getSeedCode(DataSourceNode node, IDataSourceNode::NodeType type) const;
    // The channel's place in the run's source, read from its node and the node's parents.
    ValidationSource::Place placeOf(DataSourceNode node) const;
    QString computeValidationFileName(const ValidationSource::Place& place, double tStart) const;
    double getDefaultSensitivity(NodeIdentifier id) const;
    // The unit and sensitivity a picture is drawn in when the operator overrode the device's
    // (the record keeps the device's, as stored files expect); empty without an override.
    // The override is the one the run's own samples are drawn in, whatever node stands for
    // the channel now.
    QString overrideNote(const OverridingParameters& overriding, const QString& deviceUnit,
                         double deviceSensitivity) const;
    // The picture with these notes below it, and in its text for a reader of the file.
    QImage withNotes(const QImage& picture, const QStringList& notes) const;
    // The codes the run's place gives the records of the channel.
    ValidationRecordWriter::SeedCodes seedCodes(NodeIdentifier id) const;

    HalvorenLogger m_logger = Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("ValidationManager"));
    IDataManager* m_dataManager = nullptr;
    IDspPatternManager* m_dspPatternManager = nullptr;
    IVisualizationController* m_visualizationController = nullptr;
    CalibrationManager* m_calibrationManager = nullptr;
    QPointer<IDataSourceController> m_dataSourceController;
    QPointer<SaveDataController> m_browser;
    HalvorenSettings* m_settings = nullptr;
    // The last completed run, the run under way, and the data source in place: each change
    // of source counts one. A run that does not complete leaves the last completed one.
    ValidationSource m_source;
    ValidationSource m_runUnderWay;
    // A record of the last completed run was saved.
    bool m_sourceSaved = false;
    quint64 m_sourceGeneration = 0;
    // Each news of the link's state counts one: the link a run streamed over stays open
    // without any, and its news may come late, together (a closing and an opening read as
    // the state they found).
    quint64 m_linkGeneration = 0;
    // Each acquisition begun counts one: it releases the samples of the runs before it.
    quint64 m_acquisitionGeneration = 0;
    QTimer* m_validationWatcherTimer = nullptr;
    // The looks at the save folder, one at a time; another is asked for while one runs.
    QThreadPool m_scanner;
    bool m_scanning = false;
    bool m_scanAgain = false;
    // A save replaces its record's folder while the window goes on: a look at the save
    // folder that overlapped one (each start and end counts one) saw a passing state.
    int m_savingDepth = 0;
    quint64 m_saveGeneration = 0;
    bool m_isExistValidations = false;
    // The reports asked and not yet written.
    int m_reportsUnderWay = 0;
    // What canGenerateReport() last told, so that its signal says a change only.
    bool m_reportOffered = false;
    QString m_lastValidationFileName;
    QString m_saveDirectoryPath;
    QString m_generateReportDirectoryPath;
    SavedValidationWords m_words;
    // The record's writer while it writes, to give it up.
    std::weak_ptr<ValidationRecordWriter> m_writer;
    // The saves' looks, writes and the reports, one after another, off the window's thread;
    // the last member, so that it waits for its work before the others go.
    OffWindowWork m_diskWork;
};

#endif // HALVOREN_VALIDATIONMANAGERPRIVATE_H
