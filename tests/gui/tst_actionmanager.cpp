/*
 * Checks the action manager's commands against a table, then checks where the main window shows
 * them. One program is built for the whole run; its state is reset before each test and each table
 * row, and the window and the data source are dropped after it. The table therefore describes the
 * commands with no source loaded. The expected texts are French, so the language test, which
 * switches language for real, puts the former one back before the window's menus are compared.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"

#include "actions/ActionManager.h"
#include "actions/Nodes/NodeAction.h"
#include "actions/Settings/I18NAction.h"
#include "application/HalvorenApplication.h"
#include "i18n/I18NManager.h"
#include "mainwindow/MainWindow.h"

#include "DataSourceController.h"

#include <QImageReader>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>

using namespace Halvoren::Core::Log;

namespace {

using Getter = QAction* (ActionManager::*)() const;

} // namespace

// Lets a pointer to a getter travel as a test data column, which addColumn and QFETCH allow for
// registered types alone.
Q_DECLARE_METATYPE(Getter)

// Every operator command as the action manager builds it, and where the window shows it: its
// face (text, icon, key, check mark), one instance per command, the language entries.
class TestActionManager : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    // Valid between initTestCase() and cleanupTestCase(), while m_program holds the program.
    ActionManager* commands() const { return m_program->application()->getActionManager(); }
    DataSourceController* controller() const { return DataSourceController::instance(); }

    // Writes each separator as "--", so that one list comparison checks the entries, their order
    // and their grouping.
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
    void languageEntries();
    void windowShowsTheCommands();
};

// Building the program once spares each table row a new start. A failed check here makes Qt Test
// skip the test functions, which all go through commands().
void TestActionManager::initTestCase()
{
    m_program.reset(new ProgramFixture);
    QVERIFY(commands());
}

// Qt Test calls this before each row of commandTable() too, so no row depends on what the row
// before left.
void TestActionManager::init()
{
    m_program->resetState();
}

// Runs after a failed test as well, so a window opened by windowShowsTheCommands() is closed
// whatever the outcome.
void TestActionManager::cleanup()
{
    m_program->closeWindow();
    ProgramFixture::unloadDataSource();
}

// Ends the program at a known point; otherwise it would live until the test object itself is
// destroyed.
void TestActionManager::cleanupTestCase()
{
    m_program.reset();
}

// One row per command, giving the face it must have while no data source is loaded.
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
        // The texts hold accents, hence fromUtf8. An icon "open.png" becomes ":/icones/open.png",
        // while an empty name stays empty, which commandTable() reads as a command without a
        // picture.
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
    // Shares F5 with the start command. Qt triggers neither of two enabled actions that hold the
    // same key in the same context, so the two enabled states matter; without a source both are
    // off.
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
    // The keys are asked from Qt rather than written out, as the standard bindings differ between
    // platforms.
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
    // Zooming in time uses the platform's standard zoom keys, and zooming in amplitude the bare
    // plus and minus keys, so the two axes have separate keys.
    row("zoom in time", &ActionManager::zoomInHorizontalAction, "Zoomer horizontalement", "zoom_in_x.png",
        QKeySequence::keyBindings(QKeySequence::ZoomIn), false, false);
    row("zoom in amplitude", &ActionManager::zoomInVerticalAction, "Zoomer verticalement", "zoom_in_y.png",
        {QKeySequence(Qt::Key_Plus)}, false, false);
    // Unlike zooming in, which takes the whole list of standard bindings, this command has the
    // first one alone.
    row("zoom out time", &ActionManager::zoomOutHorizontalAction, "Dézoomer horizontalement", "zoom_out_x.png",
        {QKeySequence::keyBindings(QKeySequence::ZoomOut).value(0)}, false, false);
    row("zoom out amplitude", &ActionManager::zoomOutVerticalAction, "Dézoomer verticalement", "zoom_out_y.png",
        {QKeySequence(Qt::Key_Minus)}, false, false);
    row("remove markers", &ActionManager::removeAllSelectedlPlotMarkersAction,
        "Supprime tous les curseurs des courbes sélectionnées", "", none, false, false);
    // Has neither text nor picture: the key is its whole face.
    row("escape", &ActionManager::escapeAction, "", "", {QKeySequence(Qt::Key_Escape)}, false, false);
    row("calibration", &ActionManager::executeCalibrationAction, "Exécuter une calibration", "", none, false, false);
}

void TestActionManager::commandTable()
{
    QFETCH(Getter, getter);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(QList<QKeySequence>, keys);
    QFETCH(bool, checkable);
    QFETCH(bool, enabledWithoutSource);

    // Calls the row's getter on the manager through the member pointer.
    QAction* action = (commands()->*getter)();
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    // The lists are compared in order, so the main shortcut, which is the first, must match too.
    QCOMPARE(action->shortcuts(), keys);
    QCOMPARE(action->isCheckable(), checkable);
    // Holds because init() and cleanup() leave no data source behind for the next row.
    QCOMPARE(action->isEnabled(), enabledWithoutSource);
    // As the parent, the manager deletes the action with itself.
    QCOMPARE(action->parent(), commands());
    if (icon.isEmpty()) {
        QVERIFY(action->icon().isNull());
    } else {
        // The resource exists and decodes, and it is the command's picture.
        QImageReader reader(icon);
        // The picture is read directly from the resource first, so a missing or damaged file is
        // reported with the reader's own error instead of showing up as a difference between two
        // icons.
        const QImage picture = reader.read();
        QVERIFY2(!picture.isNull(), qPrintable(icon + QStringLiteral(": ") + reader.errorString()));
        QVERIFY(!action->icon().isNull());
        // Both icons are rendered at the picture's own size and brought to one pixel format, since
        // images of different formats do not compare equal even when they look the same.
        QCOMPARE(action->icon().pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                 QIcon(icon).pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32));
    }
}

void TestActionManager::gettersShareOneInstance()
{
    // Two calls must give the same pointer: a state set on the action in one place then shows
    // wherever it is used.
    QCOMPARE(commands()->startAcquisitionAction(), commands()->startAcquisitionAction());
    const QList<NodeAction*> nodes = commands()->nodeActions();
    QStringList nodeTexts;
    for (NodeAction* node : nodes)
        nodeTexts << node->text();
    // The order is part of the check, not just the presence of the three texts.
    QCOMPARE(nodeTexts, (QStringList{QStringLiteral("Surcharger l'unité et la sensibilité..."),
                                     QStringLiteral("Supprimer le filtre"), QStringLiteral("Filtrer le signal...")}));
}

void TestActionManager::languageEntries()
{
    I18NManager* languages = m_program->application()->getI18Manager();
    const QList<I18NLanguage> available = languages->availableLanguages();
    const QList<QAction*> entries = commands()->i18nActions();
    // The sizes are compared first because the loop below uses one index for both lists; a
    // mismatch ends the test before an index can run past the end.
    QCOMPARE(entries.size(), available.size());
    QVERIFY2(entries.size() >= 2, "the staged translations offer at least two languages");
    for (int i = 0; i < entries.size(); ++i) {
        // The cast gives null for an action of another class, which the next check catches before
        // the code is read.
        auto* entry = qobject_cast<I18NAction*>(entries.at(i));
        QVERIFY(entry);
        QCOMPARE(entry->getCode(), available.at(i).code);
        QVERIFY(entry->isCheckable());
    }

    const QString before = languages->getCurrentLanguage().code;
    auto* first = qobject_cast<I18NAction*>(entries.at(0));
    // Picks an entry that is not the current language, so that triggering it is a real change.
    // With entries A and B, current A gives B, and current B gives A.
    auto* other = qobject_cast<I18NAction*>(first->getCode() == before ? entries.at(1) : first);
    // The spy must exist before the trigger, as it records only what is emitted from then on.
    QSignalSpy changed(languages, &I18NManager::languageChanged);
    other->trigger();
    // Nothing waits for events in between, so the change must be announced during trigger()
    // itself, and once.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(languages->getCurrentLanguage().code, other->getCode());
    int checked = 0;
    for (QAction* entry : entries)
        checked += entry->isChecked() ? 1 : 0;
    // Exactly one entry is checked after the switch, so the former language has lost its mark; the
    // next line tells that the mark is on the new one.
    QCOMPARE(checked, 1);
    QVERIFY(other->isChecked());
    // The next test compares French texts with the window's, so the language is put back.
    languages->changeCurrentLanguage(before);
}

void TestActionManager::windowShowsTheCommands()
{
    MainWindow* window = m_program->startWindow();
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    QVERIFY(toolBar);
    // The first nine entries are compared, separator included; what follows them on the tool bar
    // is left open.
    QCOMPARE(texts(toolBar->actions()).mid(0, 9),
             (QStringList{"Ouvrir un fichier signal...", "Activer l'enregistrement", "Générer un rapport", "--",
                          "Sélectionner la source de données", "Connecter la source de données",
                          "Démarrer l'acquisition", "Arrêter l'acquisition", "Actualiser les statuts"}));
    // The menus are compared whole, unlike the tool bar, so an added, missing or moved entry fails
    // the test.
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
             QStringList{"Exécuter une calibration"});
    // Neither this command nor the marker removal stands in the four menus compared above. An
    // action's key works once the action belongs to a widget, so Escape needs to be added to the
    // window itself.
    QVERIFY(window->actions().contains(commands()->escapeAction()));
    QVERIFY(window->actions().contains(commands()->removeAllSelectedlPlotMarkersAction()));
    auto* languagesMenu = window->findChild<QMenu*>(QStringLiteral("menuLanguages"));
    // Compares the action pointers, not their texts: the menu must hold the manager's own entries,
    // in the same order, for the check mark to follow the language.
    QCOMPARE(languagesMenu->actions(), commands()->i18nActions());
    QVERIFY(languagesMenu->isEnabled());
}

HALVOREN_GUI_TEST_MAIN(TestActionManager)
#include "tst_actionmanager.moc"
