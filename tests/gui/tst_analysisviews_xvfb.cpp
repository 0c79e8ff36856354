#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "TestSources.h"
#include "Vr7Simulator.h"

#include "calibration/ExecuteCalibrationDialog.h"
#include "healthState/HealthStateWidget.h"
#include "validation/ValidationSelectionDialog.h"
#include "validation/ValidationWidget.h"

#include "calibration/CalibrationManager.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "IFakeDataSourceControl.h"
#include "io/SaveDataController.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "utils/qt/OperatorLocale.h"
#include "validation/ValidationManager.h"
#include "visualization/VisualizationController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTreeWidget>

// The health-state, validation and calibration views on a real X server, filled as an
// operator sees them at work; their pictures are left in <build>/screenshots for review.

namespace {

const double t0 = 1709622240000.0; // 2024-03-05 07:04:00 UTC

} // namespace

class TestAnalysisViewsXvfb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
            TestSources::installDrivers(installation, TestSources::FakeDriver | TestSources::Vr7Driver);
        }));
        QVERIFY(QDir().mkpath(QStringLiteral(HALVOREN_SCREENSHOT_DIR)));
    }

    void cleanupTestCase()
    {
        ProgramFixture::unloadDataSource();
        m_simulator.reset();
        m_program.reset();
    }

    void healthStateAndValidationViewsAtWork()
    {
        HealthStateWidget health;
        health.setHealthStateValidatorManager(m_program->application()->getHealthStateValidatorManager());
        health.setGeometry(0, 0, 520, 360);
        health.show();
        ValidationWidget validation;
        validation.setDataSourceController(DataSourceController::instance());
        validation.setValidationManager(m_program->application()->getValidationManager());
        validation.setCalibrationManager(m_program->application()->getCalibrationManager());
        // Beside the health states, so that the screen shows both whole.
        validation.setGeometry(560, 0, 300, 480);
        validation.show();

        const QList<NodeIdentifier> stations = offerFakeDevices();
        QCOMPARE(stations.size(), 2);
        m_fake->sendHealthState(packet(stations[0], 12.345, "VR7SIM000042"));
        m_fake->sendHealthState(packet(stations[1], 9.876, "VR7SIM000043"));
        QTRY_COMPARE(health.findChild<QTreeWidget*>()->topLevelItemCount(), 2);
        health.findChild<QTreeWidget*>()->expandAll();
        // A refresh answered by the first device only: the second one's column stays gray.
        DataSourceController::instance()->updateHealthStates();
        m_fake->sendHealthState(packet(stations[0], 12.340, "VR7SIM000042"));
        QTRY_COMPARE(health.findChild<QTreeWidget*>()->topLevelItem(1)->child(1)->text(1), QStringLiteral("12,340 V"));
        // Its next periodic log, once the view has painted the answer.
        QCoreApplication::processEvents();
        m_fake->sendHealthState(packet(stations[0], 12.338, "VR7SIM000042"));
        QTRY_COMPARE(health.findChild<QTreeWidget*>()->topLevelItem(1)->child(1)->text(1), QStringLiteral("12,338 V"));
        // Taken from the screen: the view repaints only the cells a packet changed, and the
        // picture must show them as fresh as the tree holds them.
        saveScreen(&health, QStringLiteral("healthstate"));

        QTRY_VERIFY(validation.findChild<QPushButton*>(QStringLiteral("savePushButton"))->isEnabled());
        // A validation records a run that went through to its end, over the channels' data.
        QVERIFY(TestSources::completeCalibrationRun(m_fake, m_program->application()->getCalibrationManager(),
                                                    t0 + 500, t0 + 3500, {{QStringLiteral("Frequency"), 500}}));
        QVERIFY(TestSources::feedAcquiredChannels(m_fake, t0, m_program->application()->getVisualizationController()));
        ScriptedPrompter prompter;
        validation.findChild<QTextEdit*>()->setPlainText(QStringLiteral("Réponse conforme au modèle IDC."));
        validation.findChild<QCheckBox*>(QStringLiteral("validateCheckBox"))->click();
        validation.findChild<QPushButton*>(QStringLiteral("savePushButton"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(validation.findChild<QLabel*>(QStringLiteral("validationStateLabel"))->text(),
                                  QStringLiteral("La validation a été enregistrée"), 30000);
        m_program->application()->getValidationManager()->checkForModifiedValidations();
        QTRY_VERIFY(validation.findChild<QPushButton*>(QStringLiteral("generateReportPushButton"))->isEnabled());
        save(&validation, QStringLiteral("validation"));

        SaveDataController* browser = m_program->application()->getSaveDataController();
        QSignalSpy rescanned(browser, &SaveDataController::saveNodesLoaded);
        browser->loadSaveNodes();
        QVERIFY(rescanned.wait(10000));
        ValidationSelectionDialog selection;
        selection.setTopLevelItems(m_program->application()->getValidationManager()->getSaveAvailableNodesItemsRoot());
        selection.initialize();
        QTreeWidget* tree = selection.findChild<QTreeWidget*>();
        QVERIFY(tree->topLevelItemCount() > 0);
        tree->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
        selection.show();
        save(&selection, QStringLiteral("validationselection"));
    }

    void calibrationDialogOverTheSimulatedVr7()
    {
        ProgramFixture::unloadDataSource();
        m_simulator.reset(new Vr7Simulator);
        QVERIFY(m_simulator->listenTcp());
        QVERIFY(TestSources::connectVr7(m_simulator->tcpPort()));

        ExecuteCalibrationDialog dialog;
        dialog.setCalibrationManager(m_program->application()->getCalibrationManager());
        dialog.findChild<QComboBox*>()->setCurrentText(QStringLiteral("Bruit capteur ouvert"));
        dialog.show();
        save(&dialog, QStringLiteral("calibrationdialog"));
        dialog.findChild<QComboBox*>()->setCurrentText(QStringLiteral("Sinus"));
        save(&dialog, QStringLiteral("calibrationdialog-driver-editor"));

        // The panel with the parameters of the calibration the device is asked to run.
        ValidationWidget validation;
        validation.setDataSourceController(DataSourceController::instance());
        validation.setValidationManager(m_program->application()->getValidationManager());
        validation.setCalibrationManager(m_program->application()->getCalibrationManager());
        validation.setCalibrationParameters(QStringLiteral("Bruit capteur ouvert"),
                                            {{"StartDate", QDateTime(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC)},
                                             {"Duration", QTime(0, 30)}});
        validation.resize(300, 480);
        validation.show();
        save(&validation, QStringLiteral("validation-calibration"));
    }

private:
    // A measure as the VR7 driver gives it: in the interface's words, and in the C locale for
    // the rules.
    static void insertMeasure(Category& category, const QString& key, double value, int decimals, const QString& unit)
    {
        category.healthStates.insert(key, OperatorLocale::fixed(value, decimals) + unit);
        category.sourceValues.insert(key, QString::number(value, 'f', decimals) + unit);
    }

    static HealthStatePacket packet(NodeIdentifier id, double voltage, const QString& serial)
    {
        HealthStatePacket result;
        result.nodeId = id;
        Category control{QStringLiteral("Contrôle"), {}};
        insertMeasure(control, QStringLiteral("Tension d'alimentation"), voltage, 3, QStringLiteral(" V"));
        insertMeasure(control, QStringLiteral("Température"), 21.5, 1, QStringLiteral(" °C"));
        result.categories = {{QStringLiteral("Système"), {{QStringLiteral("Numéro de série"), serial},
                                                         {QStringLiteral("Version"), QStringLiteral("2.4.1")}}},
                             control};
        return result;
    }

    static void save(QWidget* widget, const QString& name)
    {
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        // A widget added to a shown layout appears at the next turn of the event loop.
        QCoreApplication::processEvents();
        keep(widget->grab().toImage(), name);
    }

    // What the X server shows of the window, as the view last painted it.
    static void saveScreen(QWidget* widget, const QString& name)
    {
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QVERIFY(widget->screen());
        const QImage shown = widget->screen()->grabWindow(widget->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        keep(shown, name);
        // Painted afresh, the view looks the same: no changed cell was left unpainted.
        QCOMPARE(shown, widget->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    static void keep(const QImage& picture, const QString& name)
    {
        QVERIFY(!Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR), name).isEmpty());
        QVERIFY(Screenshots::sampledColours(picture, 5) > 5);
    }

    // Two devices, each with a listened station; the first one's two channels are selected,
    // fed and covered by the plots' view. Returns the stations' identifiers.
    QList<NodeIdentifier> offerFakeDevices()
    {
        m_fake = TestSources::connectFakeSource();
        QList<DataSourceNode> devices;
        for (const char* name : {"VR7", "VR8"})
            devices << TestSources::device(QLatin1String(name), QStringLiteral("NX"),
                                           QStringLiteral("SX_") + QLatin1String(name), IDataSourceNode::HEALTHSTATE,
                                           {"BDF", "LDO"});
        if (!TestSources::offer(m_fake, devices))
            return {};
        m_devices = devices;
        const IDataManager* manager = DataSourceController::instance()->getDataManager();
        QList<NodeIdentifier> stations;
        for (SelectionTreeWidgetItem* root : manager->getDataSourceAvailableNodesItemsRoot()) {
            QTreeWidgetItem* station = root->child(0)->child(0);
            station->setCheckState(0, Qt::PartiallyChecked);
            station->setCheckState(0, Qt::Checked);
            const AcquisitionNodes listened = manager->getNodesToVisualizes(IDataSourceNode::HEALTHSTATE);
            for (NodeIdentifier id : listened.keys()) {
                if (!stations.contains(id))
                    stations << id;
            }
        }
        if (!TestSources::feedAcquiredChannels(m_fake, t0, m_program->application()->getVisualizationController()))
            return {};
        return stations;
    }

    QScopedPointer<ProgramFixture> m_program;
    QScopedPointer<Vr7Simulator> m_simulator;
    IFakeDataSourceControl* m_fake = nullptr;
    QList<DataSourceNode> m_devices;
};

HALVOREN_GUI_TEST_MAIN(TestAnalysisViewsXvfb)

#include "tst_analysisviews_xvfb.moc"
