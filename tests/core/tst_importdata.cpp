#include "IndependentZelvoDecoder.h"
#include "LogCapture.h"
#include "RecordingFixtures.h"
#include "TestFileNode.h"
#include "ImportedFiles.h"
#include "TestSetup.h"

#include "DataManager.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "io/ImportDataController.h"
#include "io/ImportFileNode.h"
#include "io/ReaderFactory.h"
#include "io/mseed/ImportMSeedData.h"
#include "io/mseed/SaveMSeedData.h"
#include "io/mseed/WriterMSeed.h"
#include "io/zelvo/ImportZelvoData.h"
#include "io/zelvo/SaveZelvoData.h"
#include "signalfile/SignalFile.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "utils/qt/OperatorLocale.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <libmseed.h>

using namespace ImportedFiles;
using namespace Halvoren::Core::Log;

// The import controller: files joined in the order given, each read in a thread that ends
// with its reader, none left behind when the program quits, each given to the reader that
// knows its content.

// Reads the files that start with "HELD" or "DONE": a held reader keeps reading until its
// thread is asked to stop, as one reading a long file; the other ends at once. Neither builds
// a tree. The points a reader reaches are told through semaphores, its life by a count.
class ScriptedReader : public ImportData
{
    Q_OBJECT
public:
    ScriptedReader() { ++living; }
    ~ScriptedReader() override { --living; }

    static bool fileMatch(const QString& path)
    {
        QFile file(path);
        const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
        return start == "HELD" || start == "DONE";
    }
    void initialize(const QFileInfo& fileInfo) override
    {
        QFile file(fileInfo.filePath());
        m_held = file.open(QIODevice::ReadOnly) && file.read(4) == "HELD";
    }
    void setCompleteName(QString) override {}
    void setNodeIdentifier(unsigned int) override {}
    DataSourceNode getNode() override { return {}; }
    QList<QSharedPointer<IDataSourceNode> > getAcquirableNodes() override { return {}; }
    void readInfo() override { read(); }
    void read() override
    {
        if (m_held) {
            reading.release();
            while (!QThread::currentThread()->isInterruptionRequested())
                QThread::yieldCurrentThread();
        }
        emit fileAtEnd();
        if (!m_held)
            ended.release();
    }

    static std::atomic<int> living;
    static QSemaphore reading;
    static QSemaphore ended;

private:
    bool m_held = false;
};

std::atomic<int> ScriptedReader::living{0};
QSemaphore ScriptedReader::reading;
QSemaphore ScriptedReader::ended;

namespace {
class ScriptedImportController : public ImportDataController
{
public:
    explicit ScriptedImportController(QObject* parent) : ImportDataController(parent)
    {
        readerFactory().registerReader<ScriptedReader>();
    }
};

// The program quitting while a file is imported: the controller goes with the application
// object's children, once no application is left to deliver an event. Started as a process of
// its own; its exit code is the count of readers left.
int quitWhileReading(int argc, char** argv, bool held)
{
    auto* app = new QCoreApplication(argc, argv);
    QTemporaryDir dir;
    auto* controller = new ScriptedImportController(app);
    controller->loadNodes(writeFile(dir, QStringLiteral("scripted"), held ? "HELD" : "DONE"));
    QSemaphore& reached = held ? ScriptedReader::reading : ScriptedReader::ended;
    if (!reached.tryAcquire(1, 30000)) {
        std::fprintf(stderr, "the reader never reached its point\n");
        return 100;
    }
    delete app;
    if (ScriptedReader::living != 0)
        std::fprintf(stderr, "%d reader(s) left after the application\n", ScriptedReader::living.load());
    return ScriptedReader::living;
}
}

class TestImportData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A week of day files given at once: the files join the imported ones in the order they
    // were given, whichever reader ends first, so that their channels are numbered, and
    // plotted, by day. A file that cannot be read holds back none of the later ones.
    void filesJoinInTheOrderGiven()
    {
        QTemporaryDir dir;
        // A long miniSEED day, whose tree takes a pass over all its records, before signal files
        // whose header tells everything.
        QByteArray records;
        for (const QByteArray& record : packRecords({"XX", "TST", "00", "BDF"}, rampSamples(2000000, 0)))
            records += record;
        const QString first = writeFile(dir, QStringLiteral("XX.TST.00.BDF.2026.349"), records);
        const QString damaged = writeFile(dir, QStringLiteral("TST.2026.350.00c"), QByteArray("ELVO") + QByteArray(20, '\x7f'));
        QStringList later;
        for (const int number : {351, 352}) {
            const QString path = dir.filePath(QStringLiteral("TST.2026.%1.00c").arg(number));
            const QByteArray name = path.toUtf8();
            QVector<float> samples(100, 1.0f);
            int nameLength = name.size();
            int year = 2026, month = 12, day = number - 334, hour = 0, minute = 0, debug = 0, error = 0, count = 100;
            float second = 0.0f, sensitivity = 1.0f, frequency = 100.0f;
            QCOMPARE(ecrSigElvo(&debug, name.constData(), &nameLength, &year, &month, &day, &hour, &minute, &second,
                                &error, "TST", "BDF", "Pa", &count, &sensitivity, &frequency, samples.data()),
                     0);
            later << path;
        }
        LogCapture log;
        ImportDataController controller;
        for (const QString& path : QStringList{first, damaged} + later)
            controller.loadNodes(path);
        QTRY_COMPARE_WITH_TIMEOUT(controller.getImportDataNodes().size(), 3, 60000);
        QStringList names;
        for (const DataSourceNode& root : controller.getImportDataNodes())
            names << root->getName();
        QCOMPARE(names, (QStringList{"XX.TST.00.BDF.2026.349", "TST.2026.351.00c", "TST.2026.352.00c"}));
    }

    // Each file is read in a thread of its own, which ends with its reader without waiting for
    // this thread's event loop: once the program quits, that loop never runs again.
    void readerThreadEndsWithItsReader()
    {
        ImportDataController controller;
        controller.loadNodes(QDir(mseedDir()).filePath(QStringLiteral("Steim2-AllDifferences-BE.mseed")));
        const QList<QThread*> threads = controller.findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(threads.size(), 1);
        // No event of this thread is delivered while it waits.
        QVERIFY(threads.first()->wait(30000));
        // The tree the reader announced before it went still joins.
        QTRY_COMPARE_WITH_TIMEOUT(controller.getImportDataNodes().size(), 1, 5000);
    }

    // Quitting with a file still read, or read but its thread not yet ended, leaves no reader:
    // the controller, among the application object's children, goes when no application is
    // left to deliver a deferred deletion.
    void quittingWhileImportingLeavesNoReader_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("reader still reading") << QStringLiteral("held");
        QTest::newRow("reader ended, its thread not yet") << QStringLiteral("ended");
    }

    void quittingWhileImportingLeavesNoReader()
    {
        QFETCH(QString, state);
        QProcess program;
        program.setProgram(QCoreApplication::applicationFilePath());
        program.setArguments({QStringLiteral("--quit-while-reading"), state});
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void controllerChoosesByContent()
    {
        QTemporaryDir dir;
        LogCapture log;
        ImportDataController controller;
        const QString text = dir.filePath(QStringLiteral("notes.mseed"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("neither a signal file nor miniSEED\n");
        file.close();
        const QString empty = dir.filePath(QStringLiteral("empty.mseed"));
        QFile emptyFile(empty);
        QVERIFY(emptyFile.open(QIODevice::WriteOnly));
        emptyFile.close();
        const QString image = dir.filePath(QStringLiteral("picture.mseed"));
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(image, "PNG"));
        for (const QString& path : {text, empty, image}) {
            controller.loadNodes(path);
            QVERIFY(log.contains(LogLevels::ErrorToast,
                                 QStringLiteral("Fichier %1 non importé : ce n'est ni un fichier miniSEED ni un fichier Zelvo lisible").arg(path)));
        }
        // A path that names no file is told for what it is.
        const QString absent = dir.filePath(QStringLiteral("absent.mseed"));
        controller.loadNodes(absent);
        QVERIFY(log.contains(LogLevels::ErrorToast, QStringLiteral("Fichier %1 non importé : il n'existe pas").arg(absent)));
        controller.loadNodes(dir.path());
        QVERIFY(log.contains(LogLevels::ErrorToast,
                             QStringLiteral("%1 non importé : c'est un dossier, pas un fichier").arg(dir.path())));
        QCOMPARE(log.count(LogLevels::ErrorToast), 5);
        QVERIFY(controller.getImportDataNodes().isEmpty());

        controller.loadNodes(QDir(mseedDir()).filePath(QStringLiteral("Steim2-AllDifferences-BE.mseed")));
        QTRY_COMPARE_WITH_TIMEOUT(controller.getImportDataNodes().size(), 1, 5000);
        const DataSourceNode root = controller.getImportDataNodes().first();
        QCOMPARE(root->getName(), QStringLiteral("Steim2-AllDifferences-BE.mseed"));
        QCOMPARE(root->getNodes().size(), 1);
    }
};

int main(int argc, char** argv)
{
    TestSetup::prepareEnvironment();
    // That process destroys its application object itself, so it makes it.
    if (argc > 2 && qstrcmp(argv[1], "--quit-while-reading") == 0)
        return quitWhileReading(argc, argv, qstrcmp(argv[2], "held") == 0);
    QApplication app(argc, argv);
    TestSetup setup;
    TestImportData test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_importdata.moc"
