#include "DiskSituation.h"
#include "FailingDisk.h"
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "RecordingDataManager.h"
#include "RecordingFixtures.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "dialogs/ConfigureRecordingDialog.h"
#include "../core/VisualizationTestDataManager.h"

#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"

#include "actions/ActionManager.h"
#include "actions/CreateDataSourceAction.h"
#include "actions/Calibration/ExecuteCalibrationAction.h"
#include "actions/Files/GenerateReportAction.h"
#include "actions/Files/RemoveSaveAction.h"
#include "actions/Nodes/NodeAction.h"
#include "actions/Settings/I18NAction.h"
#include "actions/StartAcquisitionAction.h"
#include "actions/Visualization/ExportAsImageVisualizationAction.h"
#include "application/HalvorenApplication.h"
#include "i18n/I18NManager.h"
#include "mainwindow/MainWindow.h"

#include "ConnectionConfigurationManager.h"
#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "IDataSourceDriver.h"
#include "Recording/RecordingController.h"
#include "calibration/CalibrationManager.h"
#include "io/RecordDataController.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "validation/ValidationManager.h"
#include "visualization/IVisualization.h"
#include "visualization/VisualizationController.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

#include <cmath>

using namespace Halvoren::Core::Log;

namespace {

// The time-series view as the core sees it: hands out prepared page images and records the
// sizes it was asked for.
class TestVisualization : public IVisualization
{
public:
    bool isMarkersExist(QList<NodeIdentifier>) override { return markers; }
    QList<QImage> createImage(int width, int height) override
    {
        requests << QSize(width, height);
        return images;
    }
    QImage createImage(NodeIdentifier, int, int) override { return images.value(0); }
    QImage createSpanImage(NodeIdentifier, double, double) override { return images.value(0); }

    bool markers = false;
    QList<QImage> images;
    QList<QSize> requests;
};

QImage titledImage(int width, int height, QColor colour, const QString& title)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setText(QStringLiteral("title"), title);
    return image;
}

using Getter = QAction* (ActionManager::*)() const;

} // namespace

Q_DECLARE_METATYPE(Getter)

// Every operator command as the action manager builds it: its face (text, icon, key,
// check mark), its enabled state over the source's state and the plot selection, and what
// it does to the core, the files and the desktop.
class TestActionManager : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    IFakeDriverControl* m_driver = nullptr;

    ActionManager* commands() const { return m_program->application()->getActionManager(); }
    DataSourceController* controller() const { return DataSourceController::instance(); }
    IFakeDataSourceControl* fakeSource() const
    {
        return qobject_cast<IFakeDataSourceControl*>(m_driver->lastDataSource());
    }

    void createSource()
    {
        controller()->createDataSource(QStringLiteral("FakeDriver"), false,
                                       Configuration{{QStringLiteral("port"), QStringLiteral("COM1")}});
        QVERIFY(controller()->isDataSourceActive());
        QVERIFY(fakeSource());
    }
    void setSourceState(ConnectionState connection, AcquisitionState acquisition)
    {
        fakeSource()->changeConnectionState(connection);
        fakeSource()->changeAcquisitionState(acquisition);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), connection, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), acquisition, 5000);
    }
    bool waitForCommand(const QString& prefix)
    {
        return QTest::qWaitFor(
            [this, prefix] {
                for (const QString& command : fakeSource()->receivedCommands())
                    if (command.startsWith(prefix))
                        return true;
                return false;
            },
            5000);
    }

    static QStringList texts(const QList<QAction*>& actions)
    {
        QStringList result;
        for (QAction* entry : actions)
            result << (entry->isSeparator() ? QStringLiteral("--") : entry->text());
        return result;
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void commandTable_data();
    void commandTable();
    void gettersShareOneInstance();
    void acquisitionCommandsFollowTheSource_data();
    void acquisitionCommandsFollowTheSource();
    void f5StartsAnIdleSourceAndStopsAnAcquiringOne();
    void acquisitionCommandsWaitForADeviceThatTakesThem();
    void deferredStartSendsItsWindow();
    void connectCommandFollowsTheLink();
    void recentConnectionRecreatesTheSource();
    void recentEntryConnectsOnlyWhenItAndTheConfigurationAsk_data();
    void recentEntryConnectsOnlyWhenItAndTheConfigurationAsk();
    void languageEntries();
    void windowShowsTheCommands();
    void plotCommandsFollowTheSelection();
    void synchronisationFollowsThePlotsShown();
    void escapeClearsMarkersThenZoom();
    void pauseFollowsZoomAndAcquisitionMode();
    void copyPutsTheSelectedPlotsOnTheClipboard();
    void exportWritesACleanlyNamedImage_data();
    void exportWritesACleanlyNamedImage();
    void exportReportsAFailedWrite_data();
    void exportReportsAFailedWrite();
    void exportOnEveryDisk_data();
    void exportOnEveryDisk();
    void printPutsEachPageImageOnItsPage_data();
    void printPutsEachPageImageOnItsPage();
    void reportIsOpenedOnlyOnceWritten();
    void calibrationIsAnnouncedOnlyWhenAccepted();
    void openFileOffersAllFilesFirst();
    void removingSavedValidationsAsksWithTheirCount_data();
    void removingSavedValidationsAsksWithTheirCount();
    void recordingSwitchShowsItsState();
};

void TestActionManager::initTestCase()
{
    qRegisterMetaType<QList<NodeIdentifier>>("QList<NodeIdentifier>");
    m_program.reset(new ProgramFixture);
    DataSourceDriverManager drivers;
    drivers.initialize(m_program->installation().path(QStringLiteral("plugins")));
    m_driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
    QVERIFY(m_driver);
    QVERIFY(commands());
}

void TestActionManager::init()
{
    m_program->resetState();
}

void TestActionManager::cleanup()
{
    m_program->closeWindow();
    controller()->destroyActiveDataSource();
}

void TestActionManager::cleanupTestCase()
{
    m_program.reset();
}

void TestActionManager::commandTable_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QList<QKeySequence>>("keys");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("enabledWithoutSource");

    const QList<QKeySequence> none;
    auto row = [](const char* name, Getter getter, const char* text, const char* icon, QList<QKeySequence> keys,
                  bool checkable, bool enabled) {
        QTest::newRow(name) << getter << QString::fromUtf8(text)
                            << (icon[0] ? QStringLiteral(":/icones/") + QLatin1String(icon) : QString()) << keys
                            << checkable << enabled;
    };
    row("open file", &ActionManager::openFileAction, "Ouvrir un fichier signal...", "open.png", none, false, true);
    row("reload saves", &ActionManager::loadSaveRepositoryAction, "Recharger le répertoire de sauvegarde",
        "refresh.png", none, false, true);
    row("remove saves", &ActionManager::removeSaveAction,
        "Supprimer les validations sélectionnées (les fichiers concernés seront définitivement supprimés)",
        "supress-validation.png", none, false, true);
    row("report", &ActionManager::generateReportAction, "Générer un rapport", "report.png", none, false, true);
    row("recording", &ActionManager::activateRecordingAction, "Activer l'enregistrement", "activate-recording.png",
        none, true, true);
    row("configure recording", &ActionManager::configureRecordingAction,
        "Configurer l'enregistrement des données...", "recording-config.png", none, false, true);
    row("recording folder", &ActionManager::openRecordingFolderAction,
        "Ouvrir le répertoire de l'enregistrement des données", "folder_explore.png", none, false, true);
    row("select source", &ActionManager::selectDataSourceAction, "Sélectionner la source de données", "setting.png",
        none, false, true);
    row("connect", &ActionManager::connectAction, "Connecter la source de données", "connect.png", none, true, false);
    row("start", &ActionManager::startAcquisitionAction, "Démarrer l'acquisition", "start.png",
        {QKeySequence(Qt::Key_F5)}, false, false);
    row("stop", &ActionManager::stopAcquisitionAction, "Arrêter l'acquisition", "stop.png", {QKeySequence(Qt::Key_F5)},
        false, false);
    row("health states", &ActionManager::updateHealthStatesAction, "Actualiser les statuts", "refresh.png", none,
        false, false);
    row("global settings", &ActionManager::globalSettingsAction, "Préférences globales...", "", none, false, true);
    row("copy", &ActionManager::copyToClipboardAction, "Copier vers le presse-papier", "clipboard_sign.png", none,
        false, false);
    row("samples", &ActionManager::displaySamplesAction, "Afficher les échantillons", "chart_point.png", none, true,
        true);
    row("upscale", &ActionManager::upscaleCurvesAction, "Activer le sur-échantillonage", "upscale.png", none, true,
        true);
    row("centre", &ActionManager::centerAmplitudesAction, "Centrer les amplitudes", "center.png", none, true, true);
    row("export", &ActionManager::exportAsImageAction, "Enregistrer dans une image...", "picture_save.png", none,
        false, false);
    row("pause", &ActionManager::pauseVisuAction, "Figer le défilement automatique", "pause.png",
        {QKeySequence(Qt::Key_Space)}, true, true);
    row("print", &ActionManager::printAction, "Imprimer...", "print.png", QKeySequence::keyBindings(QKeySequence::Print),
        false, false);
    row("remove plots", &ActionManager::removeSelectedGraphAction, "Supprimer les graphiques sélectionnés",
        "clear_graphs.png", none, false, true);
    row("select all", &ActionManager::selectAllGraphAction, "Sélectionner tous les graphiques", "select_all.png", none,
        false, true);
    row("sync time", &ActionManager::synchronizeHorizontalAction, "Synchroniser les axes de temps", "sync_x.png", none,
        true, false);
    row("sync amplitude", &ActionManager::synchronizeVerticalAction, "Synchroniser les axes des ordonnées",
        "sync_y.png", none, true, false);
    row("unselect all", &ActionManager::unselectAllGraphAction, "Annuler la sélection de tous les graphiques",
        "select_none.png", none, false, true);
    row("default zoom", &ActionManager::zoomDefaultAction, "Revenir au zoom par défaut", "zoom-fit.png", none, false,
        false);
    row("zoom in time", &ActionManager::zoomInHorizontalAction, "Zoomer horizontalement", "zoom_in_x.png",
        QKeySequence::keyBindings(QKeySequence::ZoomIn), false, false);
    row("zoom in amplitude", &ActionManager::zoomInVerticalAction, "Zoomer verticalement", "zoom_in_y.png",
        {QKeySequence(Qt::Key_Plus)}, false, false);
    row("zoom out time", &ActionManager::zoomOutHorizontalAction, "Dézoomer horizontalement", "zoom_out_x.png",
        {QKeySequence::keyBindings(QKeySequence::ZoomOut).value(0)}, false, false);
    row("zoom out amplitude", &ActionManager::zoomOutVerticalAction, "Dézoomer verticalement", "zoom_out_y.png",
        {QKeySequence(Qt::Key_Minus)}, false, false);
    row("remove markers", &ActionManager::removeAllSelectedlPlotMarkersAction,
        "Supprime tous les curseurs des courbes sélectionnées", "", none, false, false);
    row("escape", &ActionManager::escapeAction, "", "", {QKeySequence(Qt::Key_Escape)}, false, false);
    row("calibration", &ActionManager::executeCalibrationAction, "Executer une calibration", "", none, false, false);
}

void TestActionManager::commandTable()
{
    QFETCH(Getter, getter);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(QList<QKeySequence>, keys);
    QFETCH(bool, checkable);
    QFETCH(bool, enabledWithoutSource);

    QAction* action = (commands()->*getter)();
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcuts(), keys);
    QCOMPARE(action->isCheckable(), checkable);
    QCOMPARE(action->isEnabled(), enabledWithoutSource);
    QCOMPARE(action->parent(), commands());
    if (icon.isEmpty()) {
        QVERIFY(action->icon().isNull());
    } else {
        // The resource exists and decodes, and it is the command's picture.
        QImageReader reader(icon);
        const QImage picture = reader.read();
        QVERIFY2(!picture.isNull(), qPrintable(icon + QStringLiteral(": ") + reader.errorString()));
        QVERIFY(!action->icon().isNull());
        QCOMPARE(action->icon().pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                 QIcon(icon).pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32));
    }
}

void TestActionManager::gettersShareOneInstance()
{
    QCOMPARE(commands()->startAcquisitionAction(), commands()->startAcquisitionAction());
    const QList<NodeAction*> nodes = commands()->nodeActions();
    QStringList nodeTexts;
    for (NodeAction* node : nodes)
        nodeTexts << node->text();
    QCOMPARE(nodeTexts, (QStringList{QStringLiteral("Surcharger l'unité et la sensibilité..."),
                                     QStringLiteral("Supprimer le filtre"), QStringLiteral("Filtrer le signal...")}));
}

void TestActionManager::acquisitionCommandsFollowTheSource_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("connection");
    QTest::addColumn<int>("acquisition");
    QTest::addColumn<bool>("connect");
    QTest::addColumn<bool>("connectChecked");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<bool>("calibration");

    QTest::newRow("no source") << false << int(DISCONNECTED) << int(ACQUISITION_OFF) << false << false << false
                               << false << false << false;
    QTest::newRow("disconnected") << true << int(DISCONNECTED) << int(ACQUISITION_OFF) << true << false << false
                                  << false << false << false;
    QTest::newRow("connecting") << true << int(INITIALISING_CONNECTION) << int(ACQUISITION_OFF) << true << true
                                << false << false << false << false;
    QTest::newRow("connected idle") << true << int(CONNECTED) << int(ACQUISITION_OFF) << true << true << true << false
                                    << true << true;
    QTest::newRow("acquiring") << true << int(CONNECTED) << int(ACQUISITION_ON) << true << true << false << true
                               << true << true;
}

void TestActionManager::acquisitionCommandsFollowTheSource()
{
    QFETCH(bool, active);
    QFETCH(int, connection);
    QFETCH(int, acquisition);

    if (active) {
        createSource();
        setSourceState(ConnectionState(connection), AcquisitionState(acquisition));
    }
    QFETCH(bool, connect);
    QFETCH(bool, connectChecked);
    QFETCH(bool, start);
    QFETCH(bool, stop);
    QFETCH(bool, refresh);
    QFETCH(bool, calibration);
    // The state getters answer before the controller's queued state signals land.
    QTRY_COMPARE_WITH_TIMEOUT(commands()->connectAction()->isChecked(), connectChecked, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), start, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(commands()->stopAcquisitionAction()->isEnabled(), stop, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(commands()->updateHealthStatesAction()->isEnabled(), refresh, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(commands()->executeCalibrationAction()->isEnabled(), calibration, 5000);
    QCOMPARE(commands()->connectAction()->isEnabled(), connect);
    QVERIFY(commands()->globalSettingsAction()->isEnabled());

    // Gone again: everything that needs a source is off.
    controller()->destroyActiveDataSource();
    QVERIFY(!commands()->startAcquisitionAction()->isEnabled());
    QVERIFY(!commands()->stopAcquisitionAction()->isEnabled());
    QVERIFY(!commands()->updateHealthStatesAction()->isEnabled());
    QVERIFY(!commands()->connectAction()->isEnabled());
}

void TestActionManager::f5StartsAnIdleSourceAndStopsAnAcquiringOne()
{
    MainWindow* window = m_program->startWindow();
    createSource();
    fakeSource()->setAnswering(false);
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);

    QTest::keyClick(window, Qt::Key_F5);
    QVERIFY(waitForCommand(QStringLiteral("startAcquisition")));
    QVERIFY(!fakeSource()->receivedCommands().join(';').contains(QStringLiteral("stopAcquisition")));

    setSourceState(CONNECTED, ACQUISITION_ON);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->stopAcquisitionAction()->isEnabled(), 5000);
    QVERIFY(!commands()->startAcquisitionAction()->isEnabled());
    QTest::keyClick(window, Qt::Key_F5);
    QVERIFY(waitForCommand(QStringLiteral("stopAcquisition")));

    // Not connected: F5 reaches nobody.
    setSourceState(DISCONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(!commands()->stopAcquisitionAction()->isEnabled(), 5000);
    const int before = fakeSource()->receivedCommands().size();
    QTest::keyClick(window, Qt::Key_F5);
    QCoreApplication::processEvents();
    QCOMPARE(fakeSource()->receivedCommands().size(), before);
}

// A device whose firmware is missing is connected to its loader: nothing can be acquired
// or refreshed there until a device that takes them is connected.
void TestActionManager::acquisitionCommandsWaitForADeviceThatTakesThem()
{
    createSource();
    fakeSource()->setSourceProperty(IDataSource::AcquisitionAvailableProperty, false);
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isChecked(), 5000);
    QVERIFY(!commands()->startAcquisitionAction()->isEnabled());
    QVERIFY(!commands()->updateHealthStatesAction()->isEnabled());
    QVERIFY(commands()->connectAction()->isEnabled());

    // Programmed since, and connected anew.
    setSourceState(DISCONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(!commands()->connectAction()->isChecked(), 5000);
    fakeSource()->setSourceProperty(IDataSource::AcquisitionAvailableProperty, true);
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->updateHealthStatesAction()->isEnabled(), 5000);
}

void TestActionManager::deferredStartSendsItsWindow()
{
    createSource();
    fakeSource()->setAnswering(false);
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);
    auto* start = qobject_cast<StartAcquisitionAction*>(commands()->startAcquisitionAction());
    QVERIFY(start);

    const QDateTime begin(QDate(2026, 12, 14), QTime(10, 30), Qt::UTC);
    start->setAcquisitionMode(DIFFERED_TIME_ACQ_MODE);
    start->setStartTime(begin);
    start->setDurationTime(QTime(1, 0));
    start->trigger();
    QVERIFY(waitForCommand(QStringLiteral("startAcquisition")));
    const ParamAcquisitionData sent = controller()->getCurrentAcquisitionData();
    QCOMPARE(sent.mode, DIFFERED_TIME_ACQ_MODE);
    QCOMPARE(sent.startDateTime, begin);
    QCOMPARE(sent.durationTime, 3600000.0);

    // Back to real time for the next start.
    start->setAcquisitionMode(REAL_TIME_ACQ_MODE);
}

void TestActionManager::connectCommandFollowsTheLink()
{
    createSource();
    QAction* connectCommand = commands()->connectAction();
    QVERIFY(connectCommand->isEnabled());
    QVERIFY(!connectCommand->isChecked());

    connectCommand->trigger();
    QVERIFY(waitForCommand(QStringLiteral("connect")));
    QTRY_VERIFY_WITH_TIMEOUT(connectCommand->isChecked(), 5000);

    // While connecting or connected, a click disconnects.
    connectCommand->trigger();
    QVERIFY(waitForCommand(QStringLiteral("disconnect")));
    QTRY_VERIFY_WITH_TIMEOUT(!connectCommand->isChecked(), 5000);
}

void TestActionManager::recentConnectionRecreatesTheSource()
{
    ConnectionConfigurationManager* recent = m_program->application()->getConnectionConfigurationManager();
    recent->addConfiguration(QStringLiteral("FakeDriver"), QStringLiteral("2.1.0"), QStringLiteral("Fake COM7"),
                             Configuration{{QStringLiteral("port"), QStringLiteral("COM7")}});
    recent->addConfiguration(QStringLiteral("FakeDriver"), QStringLiteral("2.1.0"), QStringLiteral("Fake COM8"),
                             Configuration{{QStringLiteral("port"), QStringLiteral("COM8")}});
    MainWindow* window = m_program->startWindow();
    QMenu* recentMenu = nullptr;
    for (QMenu* menu : window->findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("Sources de données récentes"))
            recentMenu = menu;
    QVERIFY(recentMenu);
    QCOMPARE(recentMenu->actions().size(), 2);
    QVERIFY(recentMenu->actions().at(1)->text().contains(QStringLiteral("COM7")));

    recentMenu->actions().at(1)->trigger();
    QVERIFY(controller()->isDataSourceActive());
    QVERIFY(commands()->connectAction()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(recentMenu->actions().size() == 2
                                 && recentMenu->actions().at(0)->text().contains(QStringLiteral("COM7")),
                             5000);
}

void TestActionManager::recentEntryConnectsOnlyWhenItAndTheConfigurationAsk_data()
{
    QTest::addColumn<bool>("useAutoConnect");
    QTest::addColumn<bool>("configurationAutoConnect");

    QTest::newRow("both ask") << true << true;
    QTest::newRow("entry declines") << false << true;
    QTest::newRow("configuration declines") << true << false;
}

void TestActionManager::recentEntryConnectsOnlyWhenItAndTheConfigurationAsk()
{
    QFETCH(bool, useAutoConnect);
    QFETCH(bool, configurationAutoConnect);

    ConnectionConfigurationManager* recent = m_program->application()->getConnectionConfigurationManager();
    recent->addConfiguration(QStringLiteral("FakeDriver"), QStringLiteral("2.1.0"), QStringLiteral("Fake COM9"),
                             Configuration{{QStringLiteral("port"), QStringLiteral("COM9")},
                                           {QStringLiteral("autoConnect"), configurationAutoConnect}});
    CreateDataSourceAction entry(QStringLiteral("FakeDriver: Fake COM9"), nullptr);
    entry.setConnectionConfigurationManager(recent);
    entry.setConfiguration(recent->getConnectionConfigurationInfos().first());
    entry.setUseAutoConnect(useAutoConnect);

    entry.trigger();
    QVERIFY(controller()->isDataSourceActive());
    // A later command takes the same way to the source: once it is there, a connection
    // request would be there before it.
    controller()->sendNewManualCommand("QSTAT");
    QVERIFY(waitForCommand(QStringLiteral("sendManualCommand")));
    const bool connects = useAutoConnect && configurationAutoConnect;
    QCOMPARE(fakeSource()->receivedCommands().contains(QStringLiteral("connectDataSource")), connects);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), connects ? CONNECTED : DISCONNECTED,
                              5000);
    QTRY_COMPARE_WITH_TIMEOUT(commands()->connectAction()->isChecked(), connects, 5000);
}

void TestActionManager::languageEntries()
{
    I18NManager* languages = m_program->application()->getI18Manager();
    const QList<I18NLanguage> available = languages->availableLanguages();
    const QList<QAction*> entries = commands()->i18nActions();
    QCOMPARE(entries.size(), available.size());
    QVERIFY2(entries.size() >= 2, "the staged translations offer at least two languages");
    for (int i = 0; i < entries.size(); ++i) {
        auto* entry = qobject_cast<I18NAction*>(entries.at(i));
        QVERIFY(entry);
        QCOMPARE(entry->getCode(), available.at(i).code);
        QVERIFY(entry->isCheckable());
    }

    const QString before = languages->getCurrentLanguage().code;
    auto* first = qobject_cast<I18NAction*>(entries.at(0));
    auto* other = qobject_cast<I18NAction*>(first->getCode() == before ? entries.at(1) : first);
    QSignalSpy changed(languages, &I18NManager::languageChanged);
    other->trigger();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(languages->getCurrentLanguage().code, other->getCode());
    int checked = 0;
    for (QAction* entry : entries)
        checked += entry->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QVERIFY(other->isChecked());
    languages->changeCurrentLanguage(before);
}

void TestActionManager::windowShowsTheCommands()
{
    MainWindow* window = m_program->startWindow();
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    QVERIFY(toolBar);
    QCOMPARE(texts(toolBar->actions()).mid(0, 9),
             (QStringList{"Ouvrir un fichier signal...", "Activer l'enregistrement", "Générer un rapport", "--",
                          "Sélectionner la source de données", "Connecter la source de données",
                          "Démarrer l'acquisition", "Arrêter l'acquisition", "Actualiser les statuts"}));
    QCOMPARE(texts(window->findChild<QMenu*>(QStringLiteral("menuFile"))->actions()),
             (QStringList{"Ouvrir un fichier signal...", "Activer l'enregistrement", "Générer un rapport",
                          "Préférences globales...", "Quitter"}));
    QCOMPARE(texts(window->findChild<QMenu*>(QStringLiteral("menuDataSource"))->actions()),
             (QStringList{"Sélectionner la source de données", "Sources de données récentes",
                          "Connecter la source de données", "Démarrer l'acquisition", "Arrêter l'acquisition",
                          "Actualiser les statuts"}));
    QCOMPARE(texts(window->findChild<QMenu*>(QStringLiteral("menuView"))->actions()),
             (QStringList{"Sélectionner tous les graphiques", "Annuler la sélection de tous les graphiques",
                          "Supprimer les graphiques sélectionnés", "--", "Synchroniser les axes de temps",
                          "Synchroniser les axes des ordonnées", "Figer le défilement automatique",
                          "Afficher les échantillons", "Activer le sur-échantillonage", "Centrer les amplitudes",
                          "--", "Zoomer horizontalement", "Dézoomer horizontalement", "Zoomer verticalement",
                          "Dézoomer verticalement", "Revenir au zoom par défaut", "--", "Imprimer...",
                          "Enregistrer dans une image...", "Copier vers le presse-papier"}));
    QCOMPARE(texts(window->findChild<QMenu*>(QStringLiteral("menuCalibration"))->actions()),
             QStringList{"Executer une calibration"});
    QVERIFY(window->actions().contains(commands()->escapeAction()));
    QVERIFY(window->actions().contains(commands()->removeAllSelectedlPlotMarkersAction()));
    auto* languagesMenu = window->findChild<QMenu*>(QStringLiteral("menuLanguages"));
    QCOMPARE(languagesMenu->actions(), commands()->i18nActions());
    QVERIFY(languagesMenu->isEnabled());
}

namespace {

// A visualization controller of its own over a scripted selection, the plot commands of a
// manager of their own bound to it, and a stand-in for the time-series view.
struct PlotCommands
{
    PlotCommands()
    {
        controller.setDataManager(&data);
        controller.setVisualization(&view);
        commands.setVisualizationController(&controller);
    }
    void show(NodeIdentifier id, VisualizationTestDataManager::Origin origin)
    {
        data.addNode(id, origin);
        data.select();
    }

    VisualizationTestDataManager data;
    TestVisualization view;
    VisualizationController controller;
    ActionManager commands{nullptr};
};

} // namespace

void TestActionManager::plotCommandsFollowTheSelection()
{
    PlotCommands plots;
    const QList<QAction*> followSelection{plots.commands.copyToClipboardAction(), plots.commands.exportAsImageAction(),
                                          plots.commands.printAction(), plots.commands.escapeAction(),
                                          plots.commands.removeAllSelectedlPlotMarkersAction(),
                                          plots.commands.zoomDefaultAction(), plots.commands.zoomInHorizontalAction(),
                                          plots.commands.zoomOutHorizontalAction(),
                                          plots.commands.zoomInVerticalAction(),
                                          plots.commands.zoomOutVerticalAction()};
    const QList<QAction*> alwaysEnabled{plots.commands.removeSelectedGraphAction(),
                                        plots.commands.selectAllGraphAction(),
                                        plots.commands.unselectAllGraphAction()};

    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.unselectAll();
    for (QAction* action : followSelection)
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));

    plots.controller.setSelectedPlotWidget(1);
    for (QAction* action : followSelection)
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));

    plots.commands.unselectAllGraphAction()->trigger();
    QVERIFY(plots.controller.isSelectedPlotWidgetEmpty());
    for (QAction* action : followSelection)
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    for (QAction* action : alwaysEnabled)
        QVERIFY(action->isEnabled());

    plots.commands.selectAllGraphAction()->trigger();
    QVERIFY(!plots.controller.isSelectedPlotWidgetEmpty());
    QVERIFY(plots.commands.printAction()->isEnabled());
}

void TestActionManager::synchronisationFollowsThePlotsShown()
{
    PlotCommands plots;
    QAction* time = plots.commands.synchronizeHorizontalAction();
    QAction* amplitude = plots.commands.synchronizeVerticalAction();
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    QVERIFY(!time->isEnabled());
    QVERIFY(!amplitude->isEnabled());

    // A live plot joins without any change of the selection: the toggles follow it.
    plots.show(2, VisualizationTestDataManager::Live);
    QVERIFY(time->isEnabled());
    QVERIFY(amplitude->isEnabled());
    time->trigger();
    QVERIFY(plots.controller.isSynchronizedHorizontal());
    QVERIFY(time->isChecked());

    // The live plot goes: nothing left to synchronise, the flag itself is kept.
    plots.data.dropNode(2);
    plots.data.select();
    QVERIFY(!time->isEnabled());
    QVERIFY(!time->isChecked());
    QVERIFY(plots.controller.isSynchronizedHorizontal());
}

void TestActionManager::escapeClearsMarkersThenZoom()
{
    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    plots.data.addSamples(1, 0, 1.0, QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    plots.controller.addZoom(1, QRectF(2000, 2, 3000, 3));
    const int zoomed = plots.controller.getZoomStack(1).size();
    QSignalSpy markersRemoved(&plots.controller, &IVisualizationController::plotMarkersRemoved);

    // First the markers, the zoom stays.
    plots.view.markers = true;
    plots.commands.escapeAction()->trigger();
    QCOMPARE(markersRemoved.count(), 1);
    QCOMPARE(plots.controller.getZoomStack(1).size(), zoomed);

    // No marker left: the default zoom comes back.
    plots.view.markers = false;
    plots.commands.escapeAction()->trigger();
    QCOMPARE(markersRemoved.count(), 1);
    QVERIFY(plots.controller.getZoomStack(1).size() < zoomed);
}

void TestActionManager::pauseFollowsZoomAndAcquisitionMode()
{
    PlotCommands plots;
    QAction* pause = plots.commands.pauseVisuAction();
    QVERIFY(!pause->isChecked());

    Q_EMIT plots.controller.zoomAdded();
    QVERIFY(pause->isChecked());
    Q_EMIT plots.controller.zoomAdded();
    QVERIFY(pause->isChecked());

    ParamAcquisitionData deferred;
    deferred.mode = DIFFERED_TIME_ACQ_MODE;
    plots.controller.setParamAcquisition(deferred);
    QVERIFY(!pause->isEnabled());
    QVERIFY(!pause->isChecked());

    plots.controller.setParamAcquisition(ParamAcquisitionData());
    QVERIFY(pause->isEnabled());
    pause->trigger();
    QVERIFY(pause->isChecked());
    plots.controller.setParamAcquisition(ParamAcquisitionData());
    QVERIFY(!pause->isChecked());
}

void TestActionManager::copyPutsTheSelectedPlotsOnTheClipboard()
{
    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);

    // Two plots stacked by the view: the clipboard holds exactly its picture.
    QImage stacked(120, 80, QImage::Format_RGB32);
    stacked.fill(Qt::white);
    for (int y = 40; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            stacked.setPixel(x, y, qRgb(10, 20, 30));
    plots.view.images = {stacked};
    plots.commands.copyToClipboardAction()->trigger();
    QCOMPARE(plots.view.requests, QList<QSize>{QSize(0, 0)});
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), stacked);

    // Nothing rendered: the clipboard keeps what it held.
    plots.view.images.clear();
    plots.commands.copyToClipboardAction()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), stacked);
}

void TestActionManager::exportWritesACleanlyNamedImage_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("png") << "plot.png" << "plot.png" << QByteArray("png");
    QTest::newRow("jpg") << "plot.jpg" << "plot.jpg" << QByteArray("jpeg");
    QTest::newRow("no suffix") << "plot" << "plot.png" << QByteArray("png");
    QTest::newRow("unknown suffix") << "plot.v2" << "plot.v2.png" << QByteArray("png");
}

void TestActionManager::exportWritesACleanlyNamedImage()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);

    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    plots.view.images = {titledImage(64, 48, Qt::darkGreen, QStringLiteral("VR7/NX.SX\nLKO 2026-12-14"))};

    QTemporaryDir folder;
    ScriptedPrompter prompter;
    prompter.answerFile(folder.filePath(answer));
    plots.commands.exportAsImageAction()->trigger();

    const QList<ScriptedPrompter::Prompt> asked = prompter.prompts(ScriptedPrompter::Kind::SaveFile);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Export de la visualistion"));
    QCOMPARE(asked.first().text, QStringLiteral("VR7_NX_SX_LKO 2026-12-14"));
    QImageReader reader(folder.filePath(written));
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.read().size(), QSize(64, 48));
}

void TestActionManager::exportReportsAFailedWrite_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing folder") << "missing" << "fichier ou dossier introuvable";
    QTest::newRow("disk filling during the write") << "fills" << "taille de fichier maximale atteinte";
}

void TestActionManager::exportReportsAFailedWrite()
{
    QFETCH(QString, disk);
    QFETCH(QString, cause);
    QCOMPARE(ExportAsImageVisualizationAction::fileNameFromTitle(QStringLiteral("VR7/NX.SX\nLKO\r\t")),
             QStringLiteral("VR7_NX_SX_LKO__"));

    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    // Noise: its picture is larger than what the filling disk takes.
    QImage image = titledImage(256, 256, Qt::red, QStringLiteral("x"));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, QRandomGenerator::global()->generate());
    plots.view.images = {image};
    QTemporaryDir temporary;
    const QString folder = temporary.filePath(QStringLiteral("images"));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray former("image d'avant");
    QVERIFY(FailingDisk::write(folder + QStringLiteral("/serie.png"), former));
    const QString path = folder + (disk == "missing" ? QStringLiteral("/missing/serie.png") : QStringLiteral("/serie.png"));

    LogCapture log;
    ScriptedPrompter prompter;
    prompter.answerFile(path);
    {
        QScopedPointer<FailingDisk::SizeLimit> limit(disk == "fills" ? new FailingDisk::SizeLimit(16384) : nullptr);
        plots.commands.exportAsImageAction()->trigger();
    }
    QCOMPARE(log.count(LogLevels::Error) + log.count(LogLevels::ErrorToast), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, path));
    QVERIFY2(log.contains(LogLevels::ErrorToast, cause), qPrintable(log.entries().last().message));
    QCOMPARE(FailingDisk::read(folder + QStringLiteral("/serie.png")), former);
    QCOMPARE(FailingDisk::entries(folder), QStringList{QStringLiteral("serie.png")});
}

void TestActionManager::exportOnEveryDisk_data()
{
    DiskSituation::addRows(DiskSituation::AlsoNodes);
}

void TestActionManager::exportOnEveryDisk()
{
    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    plots.view.images = {titledImage(64, 48, Qt::red, QStringLiteral("x"))};
    QTemporaryDir temporary;
    const DiskSituation disk(temporary.path(), QStringLiteral("serie.png"), QByteArray("image d'avant"));
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    LogCapture log;
    ScriptedPrompter prompter;
    prompter.answerFile(disk.path());
    disk.run([&plots] { plots.commands.exportAsImageAction()->trigger(); });
    QStringList told;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level == LogLevels::Error || entry.level == LogLevels::ErrorToast)
            told << entry.message;
    }
    disk.verify(told.isEmpty(), told, [](const QByteArray& content) { return content.startsWith("\x89PNG"); });
}

void TestActionManager::printPutsEachPageImageOnItsPage_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("images");
    QTest::addColumn<bool>("nullLast");
    QTest::addColumn<int>("pages");

    QTest::newRow("portrait, three pages") << int(QPageLayout::Portrait) << 3 << false << 3;
    QTest::newRow("landscape, one page") << int(QPageLayout::Landscape) << 1 << false << 1;
    QTest::newRow("null last image") << int(QPageLayout::Portrait) << 2 << true << 2;
}

void TestActionManager::printPutsEachPageImageOnItsPage()
{
    QFETCH(int, orientation);
    QFETCH(int, images);
    QFETCH(bool, nullLast);
    QFETCH(int, pages);

    PlotCommands plots;
    plots.show(1, VisualizationTestDataManager::File);
    plots.controller.setSelectedPlotWidget(1);
    for (int i = 0; i < images; ++i)
        plots.view.images << titledImage(200, 300, QColor::fromHsv(i * 90, 200, 200), QStringLiteral("page"));
    if (nullLast)
        plots.view.images << QImage();

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("plots.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Orientation(orientation));

    ScriptedPrompter prompter;
    prompter.answerDialog([&printer](QDialog* dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
        if (!preview)
            return int(QDialog::Rejected);
        Q_EMIT preview->paintRequested(&printer);
        return int(QDialog::Accepted);
    });
    plots.commands.printAction()->trigger();

    // An A4 page at the default image resolution, less 30 px on each side.
    const QImage probe(1000, 1400, QImage::Format_RGB32);
    const double ratio = double(probe.width()) / probe.widthMM();
    const QSize portrait(int(std::floor(0.5 + 210 * ratio - 60)), int(std::floor(0.5 + 297 * ratio - 60)));
    QCOMPARE(plots.view.requests.size(), 1);
    QCOMPARE(plots.view.requests.first(), orientation == QPageLayout::Landscape ? portrait.transposed() : portrait);

    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QCOMPARE(content.count("/Type /Page\n") + content.count("/Type /Page\r"), pages);
}

void TestActionManager::reportIsOpenedOnlyOnceWritten()
{
    auto* report = qobject_cast<GenerateReportAction*>(commands()->generateReportAction());
    QVERIFY(report);
    ValidationManager* validations = m_program->application()->getValidationManager();
    QTemporaryDir folder;

    ScriptedPrompter prompter;
    const QString path = folder.filePath(QStringLiteral("rapport.rtf"));
    prompter.answerFile(path);
    report->writeReport({});
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("{\\rtf1"));
    QCOMPARE(prompter.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(validations->getGenerateReportDirectoryPath(), path);

    // The next report starts from that path; an unwritable one is reported and not opened.
    LogCapture log;
    const QString unwritable = folder.filePath(QStringLiteral("missing/rapport.rtf"));
    prompter.answerFile(unwritable);
    report->writeReport({});
    QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::SaveFile).last().text, path);
    QCOMPARE(prompter.openedUrls().size(), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, unwritable));

    // Cancelled: nothing written, nothing opened.
    report->writeReport({});
    QCOMPARE(prompter.openedUrls().size(), 1);
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("pas de nom de fichier de rapport")));
}

void TestActionManager::calibrationIsAnnouncedOnlyWhenAccepted()
{
    auto* calibration = qobject_cast<ExecuteCalibrationAction*>(commands()->executeCalibrationAction());
    QVERIFY(calibration);
    createSource();
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(calibration->isEnabled(), 5000);

    QSignalSpy announced(calibration, &ExecuteCalibrationAction::calibrationParameterChanged);
    calibration->startCalibration(QStringLiteral("Pas une calibration"), {});
    QCOMPARE(announced.count(), 0);
    QVERIFY(calibration->isEnabled());

    // Disconnected: unavailable.
    setSourceState(DISCONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(!calibration->isEnabled(), 5000);
}

void TestActionManager::openFileOffersAllFilesFirst()
{
    ScriptedPrompter prompter;
    commands()->openFileAction()->trigger();
    const QList<ScriptedPrompter::Prompt> asked = prompter.prompts(ScriptedPrompter::Kind::OpenFile);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Ouvrir un fichier signal..."));
    // SDS day files have no suffix: the first choice shows every file.
    QCOMPARE(asked.first().filter.split(QStringLiteral(";;")),
             (QStringList{"Tous (*)", "Zelvo (*.00c *.00a *.00 *.a *.bra)", "mini SEED (*.seed *.mseed)"}));
}

void TestActionManager::removingSavedValidationsAsksWithTheirCount_data()
{
    QTest::addColumn<bool>("overridden");
    QTest::addColumn<bool>("filtered");

    // An overridden validation shows a unit and a sensitivity line, a filtered one a filter
    // line: information lines, not validations.
    QTest::newRow("plain") << false << false;
    QTest::newRow("overridden") << true << false;
    QTest::newRow("filtered") << false << true;
    QTest::newRow("both") << true << true;
}

void TestActionManager::removingSavedValidationsAsksWithTheirCount()
{
    QFETCH(bool, overridden);
    QFETCH(bool, filtered);

    auto* remove = qobject_cast<RemoveSaveAction*>(commands()->removeSaveAction());
    QVERIFY(remove);
    // A year holding two validations of one day, and a second year holding one.
    QTreeWidget tree;
    tree.setSelectionMode(QAbstractItemView::MultiSelection);
    const auto node = [](QTreeWidgetItem* parent, const QString& name) {
        return new SelectionTreeWidgetItem(parent, {name}, nullptr);
    };
    auto* year = new SelectionTreeWidgetItem({QStringLiteral("2026")}, nullptr);
    auto* otherYear = new SelectionTreeWidgetItem({QStringLiteral("2025")}, nullptr);
    tree.addTopLevelItems({year, otherYear});
    SelectionTreeWidgetItem* day = node(year, QStringLiteral("14"));
    SelectionTreeWidgetItem* first = node(day, QStringLiteral("BDF"));
    for (SelectionTreeWidgetItem* validation : {first, node(day, QStringLiteral("LKO")), node(otherYear, QStringLiteral("BDF"))}) {
        OverridingParameters overriding;
        overriding.isOverriddenUnit = overridden;
        overriding.unit = QStringLiteral("hPa");
        overriding.isOverriddenSensitivity = overridden;
        overriding.sensitivity = 2.5e-3;
        validation->setOverridingParameters(overriding);
        FilteringParameters filtering;
        filtering.isFilteringEnabled = filtered;
        filtering.filterType = LowPass;
        filtering.fmax = 5.0;
        validation->setFilteringParameter(filtering);
        QCOMPARE(validation->childCount(), (overridden ? 2 : 0) + (filtered ? 1 : 0));
    }
    remove->setTreeWidget(&tree);

    ScriptedPrompter prompter;
    remove->trigger();
    QVERIFY2(prompter.prompts(ScriptedPrompter::Kind::Question).isEmpty(), "nothing selected, nothing asked");

    // The year and one of its own validations: two validations, counted once each.
    year->setSelected(true);
    first->setSelected(true);
    prompter.answerMessage(QMessageBox::No);
    remove->trigger();
    const QList<ScriptedPrompter::Prompt> asked = prompter.prompts(ScriptedPrompter::Kind::Question);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().text.startsWith(QStringLiteral("2 validation(s)")), qPrintable(asked.first().text));

    otherYear->setSelected(true);
    remove->trigger();
    QVERIFY2(prompter.prompts(ScriptedPrompter::Kind::Question).last().text.startsWith(QStringLiteral("3 validation(s)")),
             qPrintable(prompter.prompts(ScriptedPrompter::Kind::Question).last().text));
    remove->setTreeWidget(nullptr);
}

void TestActionManager::recordingSwitchShowsItsState()
{
    QTemporaryDir dir;
    // A file where the record folder should be: nothing can be written under it.
    const QString folder = dir.filePath(QStringLiteral("recording"));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    RecordingDataManager data;
    const RecordingFixtures::Tree tree = RecordingFixtures::deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QStringLiteral("00"), QStringLiteral("PDF"));
    data.setAcquiredNodes(IDataSourceNode::NodeFeatures(IDataSourceNode::DATA | IDataSourceNode::HEALTHSTATE),
                          {{1, tree.channel}});
    RecordDataController recordData;
    recordData.setDataManager(&data);
    RecordingController recording;
    recording.setRecordDataController(&recordData);
    recording.setFormat(MSEED_SINGLE_FILE);
    recording.setFolder(folder);
    ActionManager manager(nullptr);
    manager.setRecordingController(&recording);
    QAction* recordSwitch = manager.activateRecordingAction();
    QAction* configure = manager.configureRecordingAction();
    const QImage normal = recordSwitch->icon().pixmap(32).toImage();
    LogCapture log;

    recordSwitch->trigger();
    QVERIFY(recording.isRecording());
    QVERIFY(recordSwitch->isChecked());
    QVERIFY(!configure->isEnabled());

    // Files that cannot be written: the switch shows the recording in error, then well again.
    const double start = RecordingFixtures::utcMs(QStringLiteral("2024-05-02T05:30:00"));
    recordData.dataRecord(RecordingFixtures::packet(1, start, 100));
    QTRY_VERIFY_WITH_TIMEOUT(recording.isRecordingInError(), 5000);
    QVERIFY(recordSwitch->toolTip().contains(QStringLiteral("erreur")));
    QVERIFY(recordSwitch->icon().pixmap(32).toImage() != normal);
    QVERIFY(QFile::remove(folder));
    recordData.dataRecord(RecordingFixtures::packet(1, start + 1000.0, 100));
    QTRY_VERIFY_WITH_TIMEOUT(!recording.isRecordingInError(), 5000);
    QCOMPARE(recordSwitch->icon().pixmap(32).toImage(), normal);

    recordSwitch->trigger();
    QVERIFY(!recording.isRecording());
    QVERIFY(!recordSwitch->isChecked());
    QVERIFY(configure->isEnabled());

    // The configuration dialog shows the controller's values; cancelled it changes nothing,
    // accepted it hands the operator's choice back.
    QTemporaryDir other;
    ScriptedPrompter prompter;
    QString shownFolder;
    prompter.answerDialog([&shownFolder, &other](QDialog* dialog) {
        auto* configuration = qobject_cast<ConfigureRecordingDialog*>(dialog);
        shownFolder = configuration->getFolder();
        configuration->setFolder(other.path());
        return int(QDialog::Rejected);
    });
    configure->trigger();
    QCOMPARE(shownFolder, recording.getFolder());
    QCOMPARE(recording.getFolder(), folder);
    prompter.answerDialog([&other](QDialog* dialog) {
        auto* configuration = qobject_cast<ConfigureRecordingDialog*>(dialog);
        configuration->setFolder(other.path());
        configuration->setFormat(MSEED_SDS);
        return int(QDialog::Accepted);
    });
    configure->trigger();
    QCOMPARE(recording.getFolder(), other.path());
    QCOMPARE(recording.getFormat(), MSEED_SDS);
}

HALVOREN_GUI_TEST_MAIN(TestActionManager)
#include "tst_actionmanager.moc"
