#include "DiskSituation.h"
#include "FileContents.h"
#include "LogCapture.h"
#include "SimulatedVr7Memory.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

using namespace Halvoren::Core::Log;
using SimulatedVr7Memory::utcMs;

// The memory download of the VR7 data source against the simulated VR7's flash memory.

namespace {

const int PacketHeaderLength = 8;

// The raw records the simulator sent intact for these channels, whose last sample is not
// before `fromMs`.
QByteArray expectedRecords(const Vr7Simulator& simulator, const QList<QByteArray>& channels, double fromMs)
{
    QByteArray records;
    for (const Vr7SimulatorRecord& record : simulator.sentRecords()) {
        const double lastSampleMs = record.startTimeMs + (record.samples.size() - 1) * 1000.0 / record.sampleRate;
        if (channels.contains(record.channel) && lastSampleMs >= fromMs && !record.damaged)
            records += record.packet.mid(PacketHeaderLength);
    }
    return records;
}

// What the operator was shown.
QStringList toasts(const LogCapture& capture)
{
    QStringList texts;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::InfoToast || entry.level == LogLevels::WarnToast || entry.level == LogLevels::ErrorToast)
            texts << entry.message;
    }
    return texts;
}

// Limits the size any file of this process may grow to, as a disk that fills does (a write
// past it fails with EFBIG where a full disk gives ENOSPC); a negative size lifts the limit.
void limitFileSize(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

class TestVR7Download : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fileHoldsTheChosenChannelsOfTheWindow_data();
    void fileHoldsTheChosenChannelsOfTheWindow();
    void stopKeepsTheRecordsReceived();
    void lostLinkEndsTheDownload();
    void disconnectionEndsTheDownloadAsAsked();
    void failedDownloadKeepsTheFormerFile_data();
    void failedDownloadKeepsTheFormerFile();
    void endTellsWhatTheFileHolds_data();
    void endTellsWhatTheFileHolds();
    void refusedDownloadWarnsAndSendsNothing();
    void downloadWithoutChannelIsRefusedBeforeAnythingIsSent();
    void windowRunningIntoTheFutureIsAnnounced();
    void clockStepDuringADownloadIsTold_data();
    void clockStepDuringADownloadIsTold();
    void unwritableFileIsRefusedBeforeAnythingIsSent_data();
    void unwritableFileIsRefusedBeforeAnythingIsSent();
    void fillingDiskEndsTheDownloadWithItsCause();
    void downloadOnEveryDisk_data();
    void downloadOnEveryDisk();

private:
    // A download of the pressure's two minutes from 00:01:00 into path, once its records
    // flow: the device sends a record per tick, so that the download can be ended while it
    // streams.
    bool startStreamingDownload(const QString& path);
    // A source connected to a device that sends a record per tick.
    bool connectForASlowDownload();
    // Whether the source was available at each availableStateChanged from now on.
    const QList<bool>& availabilityTold();

    QScopedPointer<VR7SourceFixture> m_fixture;
    QList<bool> m_availability;
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestVR7Download::init()
{
    m_folder.reset(new QTemporaryDir);
    m_fixture.reset(new VR7SourceFixture);
    SimulatedVr7Memory::fill(m_fixture->simulator->state(), utcMs(0, 0), utcMs(10, 0),
                             SimulatedVr7Memory::PressureEnvironmentAndLog);
}

void TestVR7Download::cleanup()
{
    m_fixture.reset();
    m_folder.reset();
}

const QList<bool>& TestVR7Download::availabilityTold()
{
    m_availability.clear();
    VR7DataSource* source = m_fixture->source.data();
    connect(source, &VR7DataSource::availableStateChanged, this,
            [this, source] { m_availability << source->isAvailable(); });
    return m_availability;
}

void TestVR7Download::fileHoldsTheChosenChannelsOfTheWindow_data()
{
    QTest::addColumn<quint32>("noiseSeed");
    QTest::newRow("clean line") << 0u;
    // Noise in front of every answer, packet and the end marker.
    QTest::newRow("noisy line") << 4420u;
}

void TestVR7Download::fileHoldsTheChosenChannelsOfTheWindow()
{
    QFETCH(quint32, noiseSeed);
    m_fixture->simulator->state().noiseSeed = noiseSeed;
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    const QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    const QList<bool>& available = availabilityTold();
    QSignalSpy windowFinished(m_fixture->simulator.data(), &Vr7Simulator::windowFinished);
    LogCapture capture;
    const int first = m_fixture->simulator->receivedSentences().size();
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(utcMs(1, 1), Qt::UTC);
    m_fixture->source->downloadData({"BDF", "LKO"}, start, 4000.0, path);

    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}), 5000);
    QCOMPARE(windowFinished.count(), 1);
    // Busy from the request (the device's time asked, the window judged), then the download's
    // start and its end.
    QCOMPARE(available.size(), 3);
    QVERIFY(!available.first());
    QVERIFY(m_fixture->source->isAvailable());
    // The device's time first, which the window is judged by.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_fixture->sentencesSince(first),
        QList<QByteArray>({"PVR7QPPS", "HELLO", "SELECT ???", "TIME 2014,6,1,0,1,1 2014,6,1,0,1,5", "BYE"}), 5000);
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Téléchargement des données demandé pour les canaux BDF,LKO sur "
                                                             "la plage de temps  [01/06/2014 00:01:01.000 - 01/06/2014 "
                                                             "00:01:05.000]")));
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Fin du téléchargement des données")));
    // Line noise is no damaged record.
    QCOMPARE(capture.count(LogLevels::InfoToast,
                           QStringLiteral("Téléchargement terminé : 4 enregistrements écrits dans %1 (BDF : 3 du 01/06/2014 "
                                          "00:01:00.000 au 01/06/2014 00:01:05.990, LKO : 1 du 01/06/2014 00:00:00.000 "
                                          "au 01/06/2014 00:03:19.000)")
                               .arg(path)),
             1);

    // The pressure records of 00:01:00 (which holds the window's first second), 00:01:02
    // and 00:01:04 and the temperature record of 00:00:00; the atmospheric pressure and
    // log records are left out.
    const QByteArray file = contentsOf(path);
    QCOMPARE(file.size(), 4 * 512);
    QCOMPARE(file, expectedRecords(*m_fixture->simulator, {"BDF", "LKO"}, static_cast<double>(start.toMSecsSinceEpoch())));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList({"memory.mseed"}));
}

bool TestVR7Download::connectForASlowDownload()
{
    m_fixture->simulator->state().windowRecordsPerTick = 1;
    m_fixture->simulator->state().streamTickMs = 20;
    return m_fixture->createTcpSource() && m_fixture->connectSource();
}

bool TestVR7Download::startStreamingDownload(const QString& path)
{
    if (!connectForASlowDownload())
        return false;
    m_fixture->source->downloadData({"BDF"}, QDateTime::fromMSecsSinceEpoch(utcMs(1, 0), Qt::UTC), 120000.0, path);
    return QTest::qWaitFor([this] { return m_fixture->simulator->sentRecords().size() > 4; }, 5000);
}

void TestVR7Download::stopKeepsTheRecordsReceived()
{
    const QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    QVERIFY(startStreamingDownload(path));
    QTRY_VERIFY_WITH_TIMEOUT(expectedRecords(*m_fixture->simulator, {"BDF"}, utcMs(1, 0)).size() >= 3 * 512, 5000);
    m_fixture->source->stopAcquisition();
    QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->simulator->receivedSentences().last(), QByteArray("BYE"), 5000);

    // Kept under a name of their own: only a whole window takes the chosen file's place.
    QVERIFY(!QFile::exists(path));
    const QByteArray file = contentsOf(m_folder->filePath(QStringLiteral("memory (partiel).mseed")));
    QVERIFY(file.size() >= 2 * 512);
    QCOMPARE(file.size() % 512, 0);
    QVERIFY(expectedRecords(*m_fixture->simulator, {"BDF"}, utcMs(1, 0)).startsWith(file));
}

void TestVR7Download::lostLinkEndsTheDownload()
{
    const QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    LogCapture capture;
    QVERIFY(startStreamingDownload(path));
    m_fixture->simulator->closeConnection();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    QCOMPARE(m_fixture->source->getConnectionState(), DISCONNECTED);
    QVERIFY(capture.contains(LogLevels::WarnToast, QStringLiteral("Téléchargement interrompu, liaison avec le VR7 perdue")));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(contentsOf(m_folder->filePath(QStringLiteral("memory (partiel).mseed"))).size() % 512, 0);

    // Nothing is left behind: the source connects again.
    QVERIFY(m_fixture->connectSource());
    QVERIFY(m_fixture->source->isAvailable());
}

void TestVR7Download::disconnectionEndsTheDownloadAsAsked()
{
    const QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    LogCapture capture;
    QVERIFY(startStreamingDownload(path));
    // Records of the channel have come, not only of the slower ones: a slow machine may
    // have taken none of them yet.
    QTRY_VERIFY_WITH_TIMEOUT(expectedRecords(*m_fixture->simulator, {"BDF"}, utcMs(1, 0)).size() >= 3 * 512, 5000);
    // The link closes on the operator's request, the stream still running.
    m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);

    QStringList failures;
    QString told;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level >= LogLevels::Warn)
            failures << entry.message;
        if (entry.message.startsWith(QStringLiteral("Téléchargement arrêté à la demande : ")))
            told = entry.message;
    }
    QCOMPARE(failures.join(QLatin1Char('\n')), QString());
    // A download stopped short keeps its records under a name of its own.
    const QString partial = m_folder->filePath(QStringLiteral("memory (partiel).mseed"));
    QVERIFY(!QFile::exists(path));
    const QByteArray file = contentsOf(partial);
    QVERIFY(file.size() >= 512);
    QCOMPARE(file.size() % 512, 0);
    QVERIFY2(told.startsWith(QStringLiteral("Téléchargement arrêté à la demande : %1 enregistrements écrits dans le "
                                            "fichier partiel %2 (BDF : %1 du ")
                                 .arg(file.size() / 512)
                                 .arg(partial)),
             qPrintable(told));
    QVERIFY2(told.endsWith(QStringLiteral(" ; les données restent dans le VR7 : téléchargez de nouveau la plage")),
             qPrintable(told));
    QCOMPARE(capture.count(LogLevels::InfoToast, told), 1);
}

void TestVR7Download::failedDownloadKeepsTheFormerFile_data()
{
    QTest::addColumn<bool>("unanswered");
    QTest::addColumn<QString>("error");
    // The banner: the cause when the device fell silent.
    QTest::addColumn<QString>("banner");

    QTest::newRow("greeting unanswered")
        << true << "Échec de l'ouverture de la transaction SEEDLink"
        << "Téléchargement non lancé : le VR7 n'a pas répondu à la commande SeedLink HELLO";
}

void TestVR7Download::failedDownloadKeepsTheFormerFile()
{
    QFETCH(bool, unanswered);
    QFETCH(QString, error);
    QFETCH(QString, banner);

    QVERIFY(m_fixture->createTcpSource(300));
    QVERIFY(m_fixture->connectSource());
    QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    {
        QFile former(path);
        QVERIFY(former.open(QIODevice::WriteOnly));
        former.write("former download");
    }
    if (unanswered)
        m_fixture->simulator->state().answerOverrides.insert("HELLO", QByteArray());
    else
        path = m_folder->filePath(QStringLiteral("missing/memory.mseed"));
    const int first = m_fixture->simulator->receivedSentences().size();
    LogCapture capture;
    m_fixture->source->downloadData({"BDF"}, QDateTime::fromMSecsSinceEpoch(utcMs(1, 0), Qt::UTC), 4000.0, path);

    QVERIFY(capture.contains(LogLevels::Error, error));
    // In the banner: the click on the memory page changed nothing else the operator sees.
    QCOMPARE(capture.count(LogLevels::WarnToast, banner), 1);
    QVERIFY(!capture.contains(-1, QStringLiteral("Erreur détectée lors du téléchargement des données")));
    QCOMPARE(contentsOf(m_folder->filePath(QStringLiteral("memory.mseed"))), QByteArray("former download"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList({"memory.mseed"}));
    QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF);
    QVERIFY(m_fixture->source->isAvailable());
    // After the question of the device's time, which the window is judged by.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->sentencesSince(first).value(unanswered ? 2 : 1), QByteArray("BYE"), 5000);
    QCOMPARE(m_fixture->sentencesSince(first).size(), unanswered ? 3 : 2);
    QCOMPARE(m_fixture->sentencesSince(first).first(), QByteArray("PVR7QPPS"));
}

Q_DECLARE_METATYPE(Vr7SimulatorState::RecordDamage)

void TestVR7Download::endTellsWhatTheFileHolds_data()
{
    QTest::addColumn<qint64>("memoryBeginMs");
    QTest::addColumn<QList<int>>("damagedRecords");
    QTest::addColumn<Vr7SimulatorState::RecordDamage>("damage");
    QTest::addColumn<int>("closeAfterRecords");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("toast");
    // Where the records went: the chosen file, a file of their own beside it, or nowhere.
    QTest::addColumn<QString>("recordsIn");

    using Damage = Vr7SimulatorState::RecordDamage;
    // 00:01:01 + 20 s: the pressure records of 00:01:00 to 00:01:20 and the environment
    // records of 00:00:00, which come first. The span a damaged record held is named. The damaged records are counted among the data
    // records the device sends, from 1.
    QTest::newRow("whole window") << utcMs(0, 0) << QList<int>() << Damage::CheckByteOnly << 0 << int(LogLevels::InfoToast)
                                  << "Téléchargement terminé : 13 enregistrements écrits dans %1 (BDF : 11 du 01/06/2014 00:01:00.000 au "
                                     "01/06/2014 00:01:21.990, LKO : 1 du 01/06/2014 00:00:00.000 au 01/06/2014 "
                                     "00:03:19.000, LDO : 1 du 01/06/2014 00:00:00.000 au 01/06/2014 00:03:19.000)"
                                  << "memory.mseed";
    QTest::newRow("damaged check bytes")
        << utcMs(0, 0) << QList<int>({2, 5}) << Damage::CheckByteOnly << 0 << int(LogLevels::WarnToast)
        << "Téléchargement terminé : 11 enregistrements écrits dans %1 (BDF : 10 du 01/06/2014 00:01:00.000 au "
           "01/06/2014 00:01:21.990 (aucune donnée du 01/06/2014 00:01:04.000 au 01/06/2014 00:01:06.000), LKO : 1 du 01/06/2014 00:00:00.000 au 01/06/2014 00:03:19.000, LDO : 0) ; "
           "2 enregistrements endommagés ignorés : le VR7 les conserve, téléchargez de nouveau la plage"
        << "memory.mseed";
    QTest::newRow("damaged samples")
        << utcMs(0, 0) << QList<int>({4}) << Damage::SamplesWithMatchingCheckByte << 0 << int(LogLevels::WarnToast)
        << "Téléchargement terminé : 12 enregistrements écrits dans %1 (BDF : 10 du 01/06/2014 00:01:00.000 au "
           "01/06/2014 00:01:21.990 (aucune donnée du 01/06/2014 00:01:02.000 au 01/06/2014 00:01:04.000), LKO : 1 du 01/06/2014 00:00:00.000 au 01/06/2014 00:03:19.000, LDO : 1 du "
           "01/06/2014 00:00:00.000 au 01/06/2014 00:03:19.000) ; "
           "1 enregistrements endommagés ignorés : le VR7 les conserve, téléchargez de nouveau la plage"
        << "memory.mseed";
    // The memory starts inside the window: the window's start is missing, and told so; the
    // former file is kept.
    QTest::newRow("memory starting inside the window")
        << utcMs(1, 10) << QList<int>() << Damage::CheckByteOnly << 0 << int(LogLevels::WarnToast)
        << "Téléchargement incomplet : 8 enregistrements écrits dans le fichier partiel %2 (BDF : 6 du 01/06/2014 00:01:10.000 au "
           "01/06/2014 00:01:21.990, LKO : 1 du 01/06/2014 00:01:10.000 au 01/06/2014 00:04:29.000, LDO : 1 du "
           "01/06/2014 00:01:10.000 au 01/06/2014 00:04:29.000) ; %1 n'a pas été remplacé ; la mémoire du VR7 ne "
           "tient pas le début de la fenêtre de temps : aucune donnée du 01/06/2014 00:01:01.000 au 01/06/2014 "
           "00:01:10.000 UTC (voies BDF, LDO, LKO, à l'heure du VR7)"
        << "memory (partiel).mseed";
    // The memory starts after the window.
    QTest::newRow("empty window") << utcMs(5, 0) << QList<int>() << Damage::CheckByteOnly << 0 << int(LogLevels::WarnToast)
                                  << "Téléchargement terminé : aucune donnée dans la fenêtre [01/06/2014 00:01:01.000 - "
                                     "01/06/2014 00:01:21.000], %1 n'a pas été écrit"
                                  << "";
    QTest::newRow("link lost") << utcMs(0, 0) << QList<int>() << Damage::CheckByteOnly << 5 << int(LogLevels::WarnToast)
                               << "Téléchargement interrompu, liaison avec le VR7 perdue (connexion fermée par 127.0.0.1:<port>) : "
                                  "5 enregistrements écrits dans le fichier partiel %2 "
                                  "(BDF : 3 du 01/06/2014 00:01:00.000 au 01/06/2014 00:01:05.990, LKO : 1 du "
                                  "01/06/2014 00:00:00.000 au 01/06/2014 00:03:19.000, LDO : 1 du 01/06/2014 "
                                  "00:00:00.000 au 01/06/2014 00:03:19.000) ; %1 n'a pas été remplacé ; téléchargez "
                                  "de nouveau la plage pour la compléter"
                               << "memory (partiel).mseed";
}

void TestVR7Download::endTellsWhatTheFileHolds()
{
    QFETCH(qint64, memoryBeginMs);
    QFETCH(QList<int>, damagedRecords);
    QFETCH(Vr7SimulatorState::RecordDamage, damage);
    QFETCH(int, closeAfterRecords);
    QFETCH(int, level);
    QFETCH(QString, toast);
    QFETCH(QString, recordsIn);
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.memoryBeginMs = memoryBeginMs;
    state.damagedRecords = damagedRecords;
    state.recordDamage = damage;
    state.closeAfterRecords = closeAfterRecords;
    state.windowRecordsPerTick = 2;
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    const QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    {
        QFile former(path);
        QVERIFY(former.open(QIODevice::WriteOnly));
        former.write("former download");
    }
    LogCapture capture;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(utcMs(1, 1), Qt::UTC);
    m_fixture->source->downloadData({"BDF", "LKO", "LDO"}, start, 20000.0, path);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_ON, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 10000);

    // The link's cause names the simulator's port.
    const QString partial = m_folder->filePath(QStringLiteral("memory (partiel).mseed"));
    const QString text = toast.arg(path, partial)
                             .replace(QStringLiteral("<port>"), QString::number(m_fixture->simulator->tcpPort()));
    QVERIFY2(capture.count(level, text) == 1, qPrintable(toasts(capture).join(QLatin1Char('\n'))));
    const QByteArray records =
        expectedRecords(*m_fixture->simulator, {"BDF", "LKO", "LDO"}, static_cast<double>(start.toMSecsSinceEpoch()));
    // The former file is replaced only by the whole window.
    QCOMPARE(contentsOf(path), recordsIn == QLatin1String("memory.mseed") ? records : QByteArray("former download"));
    QStringList files{QStringLiteral("memory.mseed")};
    if (recordsIn == QLatin1String("memory (partiel).mseed")) {
        QCOMPARE(contentsOf(partial), records);
        files.prepend(recordsIn);
    }
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), files);
}

void TestVR7Download::refusedDownloadWarnsAndSendsNothing()
{
    QVERIFY(m_fixture->createTcpSource());
    const QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    LogCapture capture;
    m_fixture->source->downloadData({"BDF"}, QDateTime::fromMSecsSinceEpoch(utcMs(1, 0), Qt::UTC), 4000.0, path);
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("Impossible de télécharger les données")), 1);

    QVERIFY(m_fixture->connectSource());
    QVERIFY(m_fixture->startRealTimeAcquisition());
    const int first = m_fixture->simulator->receivedSentences().size();
    m_fixture->source->downloadData({"BDF"}, QDateTime::fromMSecsSinceEpoch(utcMs(1, 0), Qt::UTC), 4000.0, path);
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("Impossible de télécharger les données")), 2);
    QCOMPARE(m_fixture->sentencesBeforeMarker(first), QList<QByteArray>());
    QVERIFY(!QFile::exists(path));
}

// The device would stream the whole window for a file that takes none of it.
void TestVR7Download::downloadWithoutChannelIsRefusedBeforeAnythingIsSent()
{
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    const QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    const QList<bool>& available = availabilityTold();
    LogCapture capture;
    const int first = m_fixture->simulator->receivedSentences().size();
    m_fixture->source->downloadData({}, QDateTime::fromMSecsSinceEpoch(utcMs(1, 0), Qt::UTC), 4000.0, path);
    QCOMPARE(capture.count(LogLevels::WarnToast,
                           QStringLiteral("Impossible de télécharger les données : aucune voie choisie, cochez les voies "
                                          "à télécharger")),
             1);
    QCOMPARE(toasts(capture).size(), 1);
    QVERIFY(m_fixture->states(AcquisitionStateChanged).isEmpty());
    // The request's rest ends with its refusal: the page's button comes back.
    QCOMPARE(available, QList<bool>({false, true}));
    QVERIFY(m_fixture->source->isAvailable());
    QCOMPARE(m_fixture->sentencesBeforeMarker(first), QList<QByteArray>());
    QVERIFY(!QFile::exists(path));
}

// The device sends the part of the window still to come as it records it: the operator
// hears, as for a deferred acquisition, that the download lasts until the window's end.
void TestVR7Download::windowRunningIntoTheFutureIsAnnounced()
{
    QVERIFY(connectForASlowDownload());
    m_fixture->simulator->state().memoryBeginMs = 0;
    m_fixture->simulator->state().memoryEndMs = 0;
    const QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(nowMs - 1800 * 1000, Qt::UTC);
    LogCapture capture;
    m_fixture->source->downloadData({"BDF"}, start, 3600.0 * 1000.0, path);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON}), 5000);
    const QString end = QDateTime::fromMSecsSinceEpoch(nowMs + 1800 * 1000, Qt::UTC)
                            .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QCOMPARE(capture.count(LogLevels::InfoToast,
                           QStringLiteral("La fenêtre de temps se termine le %1 UTC, après l'heure du VR7 : le VR7 "
                                          "enverra ses derniers enregistrements à mesure qu'il les enregistrera, "
                                          "le téléchargement dure jusque-là")
                               .arg(end)),
             1);
    m_fixture->source->stopAcquisition();
    QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF);

    // A window wholly past is not announced.
    capture.clear();
    m_fixture->source->downloadData({"BDF"}, start, 60.0 * 1000.0, path);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->states(AcquisitionStateChanged),
                              QList<int>({ACQUISITION_ON, ACQUISITION_OFF, ACQUISITION_ON}), 5000);
    QVERIFY(!capture.contains(LogLevels::InfoToast, QStringLiteral("La fenêtre de temps se termine")));
    m_fixture->source->stopAcquisition();
}

void TestVR7Download::clockStepDuringADownloadIsTold_data()
{
    QTest::addColumn<int>("stepSeconds");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("span");
    QTest::newRow("clock 5 s back") << -5 << "5 s en arrière" << "répètent les temps du ";
    QTest::newRow("clock 3 s ahead") << 3 << "3 s en avant" << "aucune donnée du ";
}

// A download of a window the device is still recording, its clock stepping meanwhile: the
// file holds the records as the device sent them; the step is told once with its size, and
// the report says the span repeated or missing.
void TestVR7Download::clockStepDuringADownloadIsTold()
{
    QFETCH(int, stepSeconds);
    QFETCH(QString, step);
    QFETCH(QString, span);
    QVERIFY(m_fixture->createTcpSource());
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.memoryBeginMs = 0;
    state.memoryEndMs = 0;
    state.speed = 1.0;
    state.streamTickMs = 5;
    state.sampleRate = "20";
    state.samplesPerRecord = 4;
    state.environmentSampleRate = 0.0;
    QVERIFY(m_fixture->connectSource());
    const QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
    // Recorded from 8 s ago to 5 s ahead: a step back of 5 s once the device sends what it
    // records lands inside the window, whose part before its start the device never sends.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(nowMs - 8000, Qt::UTC);
    LogCapture capture;
    m_fixture->source->downloadData({"BDF"}, start, 13000.0, path);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON}), 5000);
    // Past the window's recorded part, into what the device records as it goes.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->simulator->sentRecords().isEmpty()
                                 && m_fixture->simulator->sentRecords().last().startTimeMs
                                        > double(QDateTime::currentMSecsSinceEpoch()) - 1500.0,
                             10000);
    m_fixture->simulator->setClockOffset(stepSeconds * 1000LL);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->states(AcquisitionStateChanged),
                              QList<int>({ACQUISITION_ON, ACQUISITION_OFF}), 30000);

    const QString told = toasts(capture).join(QLatin1Char('\n'));
    QVERIFY2(capture.count(LogLevels::WarnToast, QStringLiteral("L'horloge du VR7 a sauté de %1 (voie BDF)").arg(step))
                 == 1,
             qPrintable(told));
    QVERIFY2(capture.count(LogLevels::WarnToast, QStringLiteral("L'horloge du VR7 a sauté")) == 1, qPrintable(told));
    QVERIFY2(capture.count(LogLevels::WarnToast, QStringLiteral("Téléchargement terminé : ")) == 1, qPrintable(told));
    QVERIFY2(capture.count(LogLevels::WarnToast, span) == 1, qPrintable(told));
    QCOMPARE(contentsOf(path), expectedRecords(*m_fixture->simulator, {"BDF"}, double(start.toMSecsSinceEpoch())));
}

void TestVR7Download::unwritableFileIsRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("cause");
    QTest::newRow("output folder missing") << "missing" << "ouverture impossible : fichier ou dossier introuvable";
    QTest::newRow("read-only folder") << "read-only" << "ouverture impossible : permission refusée";
}

void TestVR7Download::unwritableFileIsRefusedBeforeAnythingIsSent()
{
    QFETCH(QString, folder);
    QFETCH(QString, cause);
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    QString path = m_folder->filePath(folder + QStringLiteral("/memory.mseed"));
    if (folder == QLatin1String("read-only")) {
        QVERIFY(QDir(m_folder->path()).mkdir(folder));
        QFile::setPermissions(m_folder->filePath(folder), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Whoever may write anyway (the administrator) meets a folder the system keeps from
        // new files for everyone.
        if (QFileInfo(m_folder->filePath(folder)).isWritable())
            path = QStringLiteral("/sys/memory.mseed");
    }
    const int first = m_fixture->simulator->receivedSentences().size();
    m_fixture->events.clear();
    LogCapture capture;
    m_fixture->source->downloadData({"BDF"}, QDateTime::fromMSecsSinceEpoch(utcMs(1, 0), Qt::UTC), 4000.0, path);

    const QStringList shown = toasts(capture);
    QCOMPARE(shown, QStringList({QStringLiteral("Impossible d'ouvrir le fichier de sortie %1 pour écrire les données "
                                                "miniSEED : %2 ; rien n'a été demandé au VR7")
                                     .arg(path, cause)}));
    // At most the question of the device's time, never the window's.
    QCOMPARE(m_fixture->sentencesBeforeMarker(first), QList<QByteArray>({"PVR7QPPS"}));
    QVERIFY(m_fixture->states(AcquisitionStateChanged).isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(m_fixture->source->isAvailable());
    QFile::setPermissions(m_folder->filePath(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestVR7Download::fillingDiskEndsTheDownloadWithItsCause()
{
    m_fixture->simulator->state().windowRecordsPerTick = 2;
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    const QString path = m_folder->filePath(QStringLiteral("memory.mseed"));
    {
        QFile former(path);
        QVERIFY(former.open(QIODevice::WriteOnly));
        former.write("former download");
    }
    const int first = m_fixture->simulator->receivedSentences().size();
    LogCapture capture;
    // Room for five records and a half.
    limitFileSize(5 * 512 + 256);
    m_fixture->source->downloadData({"BDF", "LKO", "LDO"}, QDateTime::fromMSecsSinceEpoch(utcMs(1, 1), Qt::UTC),
                                    60000.0, path);
    const bool ended = QTest::qWaitFor(
        [this] { return m_fixture->states(AcquisitionStateChanged) == QList<int>({ACQUISITION_ON, ACQUISITION_OFF}); },
        10000);
    limitFileSize(-1);
    QVERIFY(ended);

    // One end, naming the failure and its cause; the data are still in the device.
    QCOMPARE(toasts(capture), QStringList({QStringLiteral("Téléchargement interrompu : impossible d'écrire le fichier de "
                                                          "sortie %1 : écriture impossible : taille de fichier maximale "
                                                          "atteinte ; il n'a pas été modifié, les "
                                                          "données restent dans le VR7")
                                               .arg(path)}));
    QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("taille de fichier maximale atteinte")), 1);
    // The write failed once, with its cause, and nothing more was written.
    QCOMPARE(capture.count(LogLevels::Error, QStringLiteral("Échec de l'écriture de la trame miniSEED dans le fichier de "
                                                            "sortie : écriture impossible : taille de fichier "
                                                            "maximale atteinte")),
             1);
    QVERIFY(!capture.contains(LogLevels::Error, QStringLiteral("Erreur inconnue")));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->sentencesSince(first).last(), QByteArray("BYE"), 5000);
    QCOMPARE(contentsOf(path), QByteArray("former download"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList({"memory.mseed"}));
    QVERIFY(m_fixture->source->isAvailable());
}

void TestVR7Download::downloadOnEveryDisk_data()
{
    DiskSituation::addRows(DiskSituation::AlsoNodes);
}

void TestVR7Download::downloadOnEveryDisk()
{
    // Room for two records and a half on the full disk.
    const DiskSituation disk(m_folder->path(), QStringLiteral("memory.mseed"), QByteArray("former download"), 2 * 512 + 256);
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    LogCapture capture;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(utcMs(1, 1), Qt::UTC);
    bool ended = false;
    disk.run([&] {
        m_fixture->source->downloadData({"BDF", "LKO"}, start, 4000.0, disk.path());
        // Every end, a refusal included, is told.
        ended = QTest::qWaitFor([&] { return !toasts(capture).isEmpty() && m_fixture->source->isAvailable(); }, 10000);
    });
    QVERIFY(ended);
    QStringList told;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::WarnToast || entry.level == LogLevels::ErrorToast)
            told << entry.message;
    }
    const QByteArray expected
        = expectedRecords(*m_fixture->simulator, {"BDF", "LKO"}, static_cast<double>(start.toMSecsSinceEpoch()));
    disk.verify(told.isEmpty(), told, [&expected](const QByteArray& content) { return content == expected; });
}

HALVOREN_TEST_MAIN(TestVR7Download)
#include "tst_vr7download.moc"
