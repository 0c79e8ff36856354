/*
 * Runs firmware updates against a simulated VR7 and compares the sentences it received, the image
 * it holds, and the signals and log messages that came out. Three tests drive the upload sequence
 * alone, through a bench that owns the link and the frame manager; two go through the data source
 * and an object with the page's slots. Failures are made by overriding the simulator's answer to
 * one sentence before the upload starts. init() must have the simulator listening before a bench
 * is built, because the bench reads its port then.
 */
#include "FirmwareImageFiles.h"
#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"
#include "VR7TcpConfiguration.h"

#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Sequences/VR7UploadFirmwareSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/VR7FirmwareImage.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace Halvoren::Core::Log;

// The firmware update through the running firmware, against the simulated VR7.

namespace {

// The stop sentence, one sentence per block, one per page, then PVR7CKFW and PVR7CFW. With 63360
// bytes in blocks of 66 and four blocks to a page, that is 1 + 960 + 240 + 2 = 1203.
const int UpdateSentences = 1 + VR7FirmwareImage::BlockCount + VR7FirmwareImage::PageCount + 2;
// The weight of a complete update, by which the expected steps are divided. The stop counts 10, a
// block its 66 bytes and a page commit 10: 10 + 960 * 66 + 240 * 10 = 65770, which leaves 20 for
// what follows the last page.
const float UpdateProgress = 65790.0f;

// The firmware page's side of an update, reached by its slots' names.
class FirmwarePage : public QObject
{
    Q_OBJECT
public:
    // In the order the slots ran, so that one comparison shows a missing, repeated or misplaced
    // call.
    QStringList calls;
    // Kept apart from the calls, since the tests compare the whole list of calls and progress
    // steps would fill it.
    QList<QPair<QString, float>> progress;

public Q_SLOTS:
    void onUploadStarted() { calls << QStringLiteral("started"); }
    void onUploadProgressionChanged(QString message, float percent) { progress.append({message, percent}); }
    void onUploadFinished() { calls << QStringLiteral("finished"); }
    void onUploadError() { calls << QStringLiteral("error"); }
};

// The update sequence on its own link to the simulator. The link is read every
// millisecond instead of every 20, so that the 1200 exchanges take seconds, not minutes.
class UpdateBench
{
public:
    // The simulator must already listen: its TCP port is read here, once, for the configuration.
    explicit UpdateBench(Vr7Simulator& simulator)
        : m_configuration(tcpConfiguration(simulator.tcpPort())), m_internalConfiguration(new VR7InternalConfiguration)
    {
        const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("VR7UploadFirmwareSequence"));
        m_deviceManager.setConfiguration(m_configuration);
        m_deviceManager.setLogger(logger);
        m_frameManager.setLogger(logger);
        // The frame manager is given the addresses of two members declared before it, which
        // therefore outlive it.
        m_frameManager.initialize(m_internalConfiguration, &m_internalState, &m_schedule);
        sequence.setLogger(logger);
        sequence.setDeviceManager(&m_deviceManager);
        sequence.setFrameManager(&m_frameManager);
        // The bytes go into the frame manager first; the sequence then takes frames until it
        // reports none, because one block can hold several answers. The sequence is the
        // connection's context object, so the lambda is not called after the sequence is
        // destroyed.
        QObject::connect(&m_deviceManager, &VR7DeviceManager::dataAvailable, &sequence, [this](const QByteArray& block) {
            m_frameManager.push(block);
            while (sequence.processFrameBuffer()) {
            }
        });
        QObject::connect(&m_fastPoll, &QTimer::timeout, &m_deviceManager, &VR7DeviceManager::readDevice);
    }

    bool connect()
    {
        // The spy has to exist before the connection starts, or a signal sent at once would be
        // missed.
        QSignalSpy connected(&m_deviceManager, &VR7DeviceManager::deviceConnected);
        m_deviceManager.startConnection();
        m_fastPoll.start(1);
        // wait() reports only a signal that arrives after it was called, so one that came during
        // startConnection() is looked for first.
        return connected.count() > 0 || connected.wait(5000);
    }

    VR7UploadFirmwareSequence sequence;

private:
    QSharedPointer<VR7Configuration> m_configuration;
    QSharedPointer<VR7InternalConfiguration> m_internalConfiguration;
    VR7InternalState m_internalState;
    VR7PeriodicCalibrationParameters m_schedule;
    VR7DeviceManager m_deviceManager;
    VR7FrameManager m_frameManager;
    // Declared last and so destroyed first: no poll can reach a device manager that is already
    // gone.
    QTimer m_fastPoll;
};

} // namespace

class TestVR7FirmwareUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void wholeUpdate_data();
    void wholeUpdate();
    void refusedBlockStopsBeforeItsPage();
    void unusableFileSendsNothing_data();
    void unusableFileSendsNothing();
    void sourceReportsToTheFirmwarePage();
    void refusedUploadReportsTheFailure();

private:
    QString writeFile(const QByteArray& content);

    QScopedPointer<VR7SourceFixture> m_fixture;
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestVR7FirmwareUpdate::init()
{
    m_folder.reset(new QTemporaryDir);
    m_fixture.reset(new VR7SourceFixture);
    // A failure here keeps QtTest from running the test function, which would otherwise build its
    // link on a port nobody listens to.
    QVERIFY(m_fixture->simulator->listenTcp());
}

// The fixture goes first, so that it no longer exists when the directory holding the firmware file
// is deleted.
void TestVR7FirmwareUpdate::cleanup()
{
    m_fixture.reset();
    m_folder.reset();
}

// The name is fixed, so a second call in one test replaces the content. The file is closed on
// return, which puts the bytes on disk before an upload reads them. The path is returned even if
// the file could not be opened.
QString TestVR7FirmwareUpdate::writeFile(const QByteArray& content)
{
    const QString path = m_folder->filePath(QStringLiteral("firmware.bin"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

void TestVR7FirmwareUpdate::wholeUpdate_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("deviceChecksum");
    QTest::addColumn<bool>("installed");

    // Its checksum 0xE3E14C76 comes back as the negative decimal of the same 32 bits.
    QTest::newRow("44 bytes") << FirmwareImageFiles::image(44) << QByteArray() << true;
    QTest::newRow("whole area") << FirmwareImageFiles::image(VR7FirmwareImage::ImageSize) << QByteArray() << true;
    // The override makes the simulator answer 12345 instead of its own sum, so the update must end
    // before the installing sentence.
    QTest::newRow("checksums differ") << FirmwareImageFiles::image(1000) << QByteArray("PVR7FWCKSUM,12345") << false;
}

void TestVR7FirmwareUpdate::wholeUpdate()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, deviceChecksum);
    QFETCH(bool, installed);

    if (!deviceChecksum.isEmpty())
        m_fixture->simulator->state().answerBodyOverrides.insert("PVR7CKFW", deviceChecksum);
    UpdateBench bench(*m_fixture->simulator);
    QVERIFY(bench.connect());
    bench.sequence.setFirmwareFilePath(writeFile(file));
    QSignalSpy started(&bench.sequence, &VR7UploadFirmwareSequence::started);
    QSignalSpy progress(&bench.sequence, &VR7UploadFirmwareSequence::progressChanged);
    QSignalSpy finished(&bench.sequence, &VR7Sequence::finished);
    QSignalSpy error(&bench.sequence, &VR7Sequence::error);
    LogCapture capture;
    // start() returns once the sequence has ended, which is why the image and the signal counts
    // can be compared right behind it.
    bench.sequence.start();

    // The file may be shorter than the device's area. What has to arrive is the image made from
    // it, so the checksum and the block texts are taken from the image and not from the file.
    const QByteArray image = VR7FirmwareImage::updateImage(file);
    // The log shows the sum unsigned: 0xE3E14C76 reads 3823193206 there, while the same 32 bits as
    // a signed number are -471774090.
    const quint32 checksum = VR7FirmwareImage::checksum(image);
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Checksum calculé = %1").arg(checksum)));
    QCOMPARE(m_fixture->simulator->firmwareImage(), image);
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), installed ? 1 : 0);
    QCOMPARE(error.count(), installed ? 0 : 1);

    // When the sums differ PVR7CFW is not sent, which makes 1202 sentences instead of 1203.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->simulator->receivedSentences().size(), UpdateSentences - (installed ? 0 : 1), 5000);
    const QList<QByteArray> sentences = m_fixture->simulator->receivedSentences();
    QCOMPARE(sentences.first(), QByteArray("PVR7STOP"));
    // The first page as sent: blocks from offsets 0, 66, 132 and 198, then the commit of page 0.
    // The list stands in parentheses because the preprocessor splits a macro's arguments at commas
    // that only braces enclose.
    QCOMPARE(sentences.mid(1, 5), QList<QByteArray>({"PVR7WDFC,0," + VR7FirmwareImage::blockLetters(image.left(66)),
                                                    "PVR7WDFC,1," + VR7FirmwareImage::blockLetters(image.mid(66, 66)),
                                                    "PVR7WDFC,2," + VR7FirmwareImage::blockLetters(image.mid(132, 66)),
                                                    "PVR7WDFC,3," + VR7FirmwareImage::blockLetters(image.mid(198, 66)),
                                                    "PVR7PDFC,0"}));
    // Pages are numbered from 0, so the last of 240 is 239. These positions hold in both outcomes,
    // because the refused update lacks only the sentence at the very end.
    QCOMPARE(sentences.at(UpdateSentences - 3), QByteArray("PVR7PDFC,239"));
    QCOMPARE(sentences.at(UpdateSentences - 2), QByteArray("PVR7CKFW"));
    if (installed) {
        QCOMPARE(sentences.last(), QByteArray("PVR7CFW"));
        // Reading, stop, 960 blocks, 240 pages and three closing steps: 1205 signals.
        QCOMPARE(progress.count(), 1 + 1 + VR7FirmwareImage::BlockCount + VR7FirmwareImage::PageCount + 3);
        QCOMPARE(progress.last().at(0).toString(), QStringLiteral("Transfert du firmware fini"));
        QCOMPARE(progress.last().at(1).toFloat(), 1.0f);
    } else {
        // The device's decimal 12345 is logged in hexadecimal, as 3039.
        QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Les sommes de de contrôle diffèrents, HALVOREN=%1, VR7=3039")
                                                      .arg(checksum, 0, 16)));
        QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Erreur détectée lors de l'upload du firmware")));
    }
    QCOMPARE(progress.first().at(0).toString(), QStringLiteral("Lecture du firmware en cours..."));
    QCOMPARE(progress.first().at(1).toFloat(), 0.0f);
    // The stop brings the progress to 10, and the first block adds its 66 bytes to make 76.
    QCOMPARE(progress.at(1).at(1).toFloat(), 10.0f / UpdateProgress);
    QCOMPARE(progress.at(2).at(0).toString(), QStringLiteral("Transfert de la page 1/240"));
    QCOMPARE(progress.at(2).at(1).toFloat(), 76.0f / UpdateProgress);
}

void TestVR7FirmwareUpdate::refusedBlockStopsBeforeItsPage()
{
    m_fixture->simulator->state().answerBodyOverrides.insert("PVR7WDFC", "PVR7ERROR,WDFC");
    UpdateBench bench(*m_fixture->simulator);
    QVERIFY(bench.connect());
    bench.sequence.setFirmwareFilePath(writeFile(FirmwareImageFiles::image(500)));
    QSignalSpy error(&bench.sequence, &VR7Sequence::error);
    LogCapture capture;
    bench.sequence.start();
    QCOMPARE(error.count(), 1);
    // The message counts blocks from 1 and the sentence from 0: "bloc 1" is PVR7WDFC,0.
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Échec de l'upload du bloc 1")));
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Erreur détectée lors de l'upload du firmware")));
    // The stop and one block: neither another block nor a PVR7PDFC follows the refusal.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->simulator->receivedSentences().size(), 2, 5000);
    QVERIFY(m_fixture->simulator->receivedSentences().at(1).startsWith("PVR7WDFC,0,"));
}

void TestVR7FirmwareUpdate::unusableFileSendsNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");

    // One byte under the smallest size, 40; the next row is one byte over the largest, 63360.
    QTest::newRow("39 bytes") << FirmwareImageFiles::image(39)
                              << "39 octets, trop petit pour un firmware du VR7 (40 octets au moins)";
    QTest::newRow("63361 bytes") << FirmwareImageFiles::image(63361)
                                 << "63361 octets, trop volumineux pour un firmware du VR7 (63360 octets au plus)";
    // Empty content tells the test to name a file that was never written.
    QTest::newRow("missing file") << QByteArray() << "il ne peut pas être lu";
    // Files of the right size that hold no code: the device would restart on them.
    const QString notFirmware = QStringLiteral("ce n'est pas un firmware du VR7");
    // 44 bytes, above the minimum, so it is the content and not the size that is refused. The next
    // row keeps 368 of 400 bytes, also a permitted size.
    QTest::newRow("text file") << QByteArray("This is not the firmware, only a text file.\n") << notFirmware;
    QTest::newRow("code without its vectors") << FirmwareImageFiles::image(400).mid(32) << notFirmware;
}

void TestVR7FirmwareUpdate::unusableFileSendsNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);

    UpdateBench bench(*m_fixture->simulator);
    QVERIFY(bench.connect());
    const QString path = file.isEmpty() ? m_folder->filePath(QStringLiteral("none.bin")) : writeFile(file);
    bench.sequence.setFirmwareFilePath(path);
    QSignalSpy started(&bench.sequence, &VR7UploadFirmwareSequence::started);
    QSignalSpy progress(&bench.sequence, &VR7UploadFirmwareSequence::progressChanged);
    QSignalSpy errors(&bench.sequence, &VR7Sequence::error);
    LogCapture capture;
    bench.sequence.start();
    // The start and the reading step at 0 are announced before the file is judged, so a refused
    // file still shows one of each.
    QCOMPARE(started.count(), 1);
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.first().at(1).toFloat(), 0.0f);
    QCOMPARE(errors.count(), 1);
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Fichier firmware %1 refusé : %2").arg(path, error)));
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Erreur détectée lors de l'upload du firmware")));
    // Not even PVR7STOP went out: a bad file is refused before the device is disturbed.
    QVERIFY(m_fixture->simulator->receivedSentences().isEmpty());
}

void TestVR7FirmwareUpdate::sourceReportsToTheFirmwarePage()
{
    // Blocks are still accepted, so the first refusal meets the commit of page 0.
    m_fixture->simulator->state().answerBodyOverrides.insert("PVR7PDFC", "PVR7ERROR,PDFC");
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    FirmwarePage page;
    QSignalSpy available(m_fixture->source.data(), &VR7DataSource::availableStateChanged);
    bool uploadingSeen = false;
    // The state is sampled inside the signal, because the upload is already over when the test
    // looks again below.
    connect(m_fixture->source.data(), &VR7DataSource::availableStateChanged, this,
            [&] { uploadingSeen = uploadingSeen || m_fixture->source->isUploadingFirmware(); });
    LogCapture capture;
    m_fixture->source->uploadFirmware(writeFile(FirmwareImageFiles::image(300)), &page);

    QTRY_COMPARE_WITH_TIMEOUT(page.calls, QStringList({"started", "error"}), 5000);
    QVERIFY(uploadingSeen);
    QCOMPARE(available.count(), 2);
    QVERIFY(!m_fixture->source->isUploadingFirmware());
    QCOMPARE(m_fixture->source->getConnectionState(), CONNECTED);
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Échec du transfet de la page 1")));
    // Reading, stop, four blocks and the commit of the first page.
    QCOMPARE(page.progress.size(), 1 + 1 + 4 + 1);
    // The refused commit is still counted in the progress: 10 + 264 + 10 = 284 of 65790.
    QCOMPARE(page.progress.last().second, (10.0f + 4 * 66.0f + 10.0f) / UpdateProgress);
}

void TestVR7FirmwareUpdate::refusedUploadReportsTheFailure()
{
    // The source is created but not connected, the first of the two situations in which an upload
    // is refused.
    QVERIFY(m_fixture->createTcpSource());
    FirmwarePage page;
    LogCapture capture;
    const QString path = writeFile(FirmwareImageFiles::image(300));
    m_fixture->source->uploadFirmware(path, &page);
    QTRY_COMPARE_WITH_TIMEOUT(page.calls, QStringList({"error"}), 5000);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Impossible de mettre à jour le firmware")));

    QVERIFY(m_fixture->connectSource());
    QVERIFY(m_fixture->startRealTimeAcquisition());
    // Marks where the sentences of the connection and the acquisition end, so that the check below
    // sees what the second upload sent: nothing.
    const int first = m_fixture->simulator->receivedSentences().size();
    m_fixture->source->uploadFirmware(path, &page);
    // No "started" stands between the two errors: a refused upload reports its failure without
    // ever having begun.
    QTRY_COMPARE_WITH_TIMEOUT(page.calls, QStringList({"error", "error"}), 5000);
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("Impossible de mettre à jour le firmware")), 2);
    QCOMPARE(m_fixture->sentencesBeforeMarker(first), QList<QByteArray>());
    QVERIFY(!m_fixture->source->isUploadingFirmware());
}

// Classes with Q_OBJECT are defined in this source file, so moc's output has to be included behind
// them.
HALVOREN_TEST_MAIN(TestVR7FirmwareUpdate)
#include "tst_vr7firmwareupdate.moc"
