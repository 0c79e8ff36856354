#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "NestedLoopProbe.h"
#include "ProgramFixture.h"
#include "SlowDisk.h"
#include "TestSetup.h"
#include "application/HalvorenApplication.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"

#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "IDataSourceDriver.h"
#include "Recording/RecordingController.h"
#include "calibration/CalibrationManager.h"
#include "io/ImportDataController.h"
#include "io/RecordDataController.h"
#include "io/SaveDataController.h"
#include "model/pattern/DspPatternManager.h"
#include "validation/ValidationManager.h"
#include "visualization/VisualizationController.h"

#include <QDir>
#include <QScopedPointer>
#include <QtTest>

// The application ends while its managers' threads still work on a slow disk: their last
// news come back as the application goes, and must find it whole, as the program's entry
// ends it.
namespace {
// Outlives the application, whose end waits on it.
QScopedPointer<SlowDisk>& slowSaveFolder()
{
    static QScopedPointer<SlowDisk> disk;
    return disk;
}

// The parts of the program that went once the application had already gone.
QStringList& partsGoneAfterTheApplication()
{
    static QStringList parts;
    return parts;
}
} // namespace

class TestApplicationEnd : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

private slots:
    void initTestCase() { m_program.reset(new ProgramFixture); }
    void cleanupTestCase() { m_program.reset(); }

    // The window goes first, as the program's entry ends, its device still connected and
    // slow to say it let go: the window's end waits for nothing, so no key the operator
    // presses meanwhile can reach a window half gone. The source goes with the application.
    void windowEndsWithoutWaitingForTheSource()
    {
        DataSourceDriverManager drivers;
        drivers.initialize(m_program->installation().path(QStringLiteral("plugins")));
        auto* driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
        QVERIFY(driver);
        auto* window = new MainWindow;
        ProgramStart::showMainWindow(*window);
        DataSourceController* controller = DataSourceController::instance();
        controller->createDataSource(QStringLiteral("FakeDriver"), false,
                                     Configuration{{QStringLiteral("port"), QStringLiteral("COM1")}});
        auto* source = qobject_cast<IFakeDataSourceControl*>(driver->lastDataSource());
        QVERIFY(source);
        source->changeConnectionState(CONNECTED);
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceConnectedState(), CONNECTED, 5000);
        source->setAnswering(false);
        controller->setShutdownTimeout(2000);

        const NestedLoopProbe probe;
        delete window;
        QVERIFY(!probe.fired());
        QVERIFY(controller->isDataSourceActive());
    }

    void applicationEndsWhileTheSaveFolderIsRead()
    {
        ValidationManager* validations = m_program->application()->getValidationManager();
        const QString saveFolder = validations->getSaveDirectoryPath();
        QVERIFY(QDir().mkpath(saveFolder));
        slowSaveFolder().reset(new SlowDisk(saveFolder, 0, 0, 3000));
        // A look already under way asks for this one once it is back.
        validations->checkForModifiedValidations();
        QTRY_VERIFY_WITH_TIMEOUT(slowSaveFolder()->slowedCalls() > 0, 20000);
        // The application goes now, the folder still being read.
        HalvorenApplication* application = m_program->application();
        const QList<QObject*> parts = {application->getValidationManager(),   application->getImportDataController(),
                                       application->getSaveDataController(),  application->getRecordDataController(),
                                       application->getRecordingController(), application->getVisualizationController(),
                                       application->getCalibrationManager(),  application->getDspPatternManager(),
                                       DataSourceController::instance()};
        for (QObject* part : parts) {
            QVERIFY(part);
            const QString name = QString::fromLatin1(part->metaObject()->className());
            connect(part, &QObject::destroyed, [name] {
                if (!QCoreApplication::instance())
                    partsGoneAfterTheApplication() << name;
            });
        }
    }
};

int main(int argc, char** argv)
{
    TestSetup::prepareEnvironment();
    int result = 0;
    {
        HalvorenApplication app(argc, argv);
        TestSetup setup;
        TestApplicationEnd test;
        result = QTest::qExec(&test, argc, argv);
        // As the program's entry ends: its loop quits, then the application goes.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
    }
    slowSaveFolder().reset();
    // Their threads' last news need the application: posted to it half gone, they crash it or
    // are dropped with what they would have freed.
    if (!partsGoneAfterTheApplication().isEmpty()) {
        qWarning("Gone after the application: %s", qPrintable(partsGoneAfterTheApplication().join(QStringLiteral(", "))));
        return 1;
    }
    return result;
}

#include "tst_applicationend.moc"
