/*
 * Checks, byte for byte, what an upload writes when the simulated device answers as a boot monitor
 * instead of running firmware. init() writes a first-stage program into a temporary folder and
 * stores its path in the user settings; the firmware path goes to uploadFirmware() together with a
 * FirmwarePage, which records the callbacks. Two of the tests go through the fixture's source,
 * while the third drives VR7BaseUploadFirmwareSequence directly over TCP. The boot monitor state
 * has to be set before connecting, and the settings have to be written before the upload.
 */
#include "FirmwareImageFiles.h"
#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include "records/VR7InternalState.h"
#include "Sequences/VR7BaseUploadFirmwareSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/VR7FirmwareImage.h"
#include "Utils/VR7PluginSettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

using namespace Halvoren::Core::Log;

// Factory programming of a VR7 without firmware through its microcontroller's boot
// monitor, simulated on the pseudo-terminal.

namespace {

// Looked up in the captured log as an InfoToast and expected once after a successful programming,
// so a change of wording in the source has to be made here too.
const QString UsbResetNotice =
    QStringLiteral("Réinitialisation du VR7 : débrancher et rebrancher la prise USB avant de reconnecter le pilote.");

// Receives the upload's callbacks in place of a widget. Starts and ends go into one ordered list,
// so comparing it with {"started", "finished"} also rules out a repeated or additional end;
// progress is kept apart because its steps are counted separately.
class FirmwarePage : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
    QList<QPair<QString, float>> progress;
    // Asked at every step: whether the source then says an update runs.
    std::function<bool()> uploading = [] { return false; };
    // Latches: a single progress step at which uploading() answers true is enough, whatever later
    // steps answer.
    bool uploadingSeen = false;

public Q_SLOTS:
    void onUploadStarted() { calls << QStringLiteral("started"); }
    void onUploadProgressionChanged(QString message, float percent)
    {
        progress.append({message, percent});
        uploadingSeen = uploadingSeen || uploading();
    }
    void onUploadFinished() { calls << QStringLiteral("finished"); }
    void onUploadError() { calls << QStringLiteral("error"); }
};

// Makes repeatable content in which a lost or shifted byte shows up. With seed 13 the bytes run 7,
// 20, 33 and so on; index 19 gives 254 and index 20 gives 267, cut to 11. An odd seed repeats only
// every 256 bytes.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * seed + 7) & 0xFF);
    return bytes;
}

} // namespace

class TestVR7FactoryProgramming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void bootMonitorReceivesTheExactBytes();
    void nothingIsSentWithoutUsableFiles_data();
    void nothingIsSentWithoutUsableFiles();
    void singleBytesCannotGoOverTcp();

private:
    QString writeFile(const QString& name, const QByteArray& content);
    bool connectToTheBootMonitor();

    QScopedPointer<VR7SourceFixture> m_fixture;
    QScopedPointer<QTemporaryDir> m_folder;
    QByteArray m_firstStage;
};

// Runs before each test and each data row. The folder has to exist before writeFile() is called
// for the first stage, whose bytes are kept to build the expected stream.
void TestVR7FactoryProgramming::init()
{
    m_folder.reset(new QTemporaryDir);
    m_fixture.reset(new VR7SourceFixture);
    m_firstStage = pattern(VR7BaseUploadFirmwareSequence::FirstStageSize, 13);
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN"));
    settings.setValue(VR7PluginSettings::FirstStageFileKey, writeFile(QStringLiteral("first-stage.bin"), m_firstStage));
}

// The fixture goes before the folder, so the source is destroyed while its files still exist.
// Clearing the settings removes every key of this scope, not just the first-stage path, so nothing
// carries over to the next test.
void TestVR7FactoryProgramming::cleanup()
{
    m_fixture.reset();
    m_folder.reset();
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN")).clear();
}

// The QFile closes on return, so the content is on disk before a caller uses the path. The path
// comes back even if the file could not be opened.
QString TestVR7FactoryProgramming::writeFile(const QString& name, const QByteArray& content)
{
    const QString path = m_folder->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// The state is set first because the source finds out what it is talking to while connecting. A
// source that cannot be created ends the attempt there.
bool TestVR7FactoryProgramming::connectToTheBootMonitor()
{
    m_fixture->simulator->state().bootMonitor = true;
    return m_fixture->createUsbSource(true) && m_fixture->connectSource();
}

void TestVR7FactoryProgramming::bootMonitorReceivesTheExactBytes()
{
    QVERIFY(connectToTheBootMonitor());
    QCOMPARE(m_fixture->source->getVR7InternalState()->firmware(), QStringLiteral("Firmware usine"));
    // Connecting must leave no bytes at the monitor, otherwise the exact comparison below would
    // start with them.
    QVERIFY(m_fixture->simulator->bootMonitorBytes().isEmpty());

    const QByteArray file = FirmwareImageFiles::image(400, 29);
    FirmwarePage page;
    page.uploading = [this] { return m_fixture->source->isUploadingFirmware(); };
    QSignalSpy available(m_fixture->source.data(), &VR7DataSource::availableStateChanged);
    LogCapture capture;
    m_fixture->source->uploadFirmware(writeFile(QStringLiteral("firmware.bin"), file), &page);

    // Sizes in the S commands are hexadecimal: 190 is the 400 bytes of the image and F74 the 3956
    // bytes of the first stage. The image goes to 302000, the first stage to 301000, and G jumps
    // to the latter. The first line holds the four initialisation commands counted in the progress
    // below.
    const QByteArray expected = QByteArray("wffffee40,4#wfffff240,4#Wfffff410,4000000#Wfffff430,4000000#")
                                + "S302000,190#" + VR7FirmwareImage::factoryImage(file) + "#" + "S301000,F74#" + m_firstStage
                                + "#" + "G301000#";
    // Waits on the size alone, since the bytes arrive over time; the content is compared once they
    // are all there.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->simulator->bootMonitorBytes().size(), expected.size(), 5000);
    QCOMPARE(m_fixture->simulator->bootMonitorBytes(), expected);
    QVERIFY(m_fixture->simulator->receivedSentences().isEmpty());

    QCOMPARE(page.calls, QStringList({"started", "finished"}));
    QVERIFY(!page.uploadingSeen);
    QCOMPARE(available.count(), 1);
    // Load, initialisation, image and first stage with their 40 steps each, the jump, then
    // the closing text at exactly 1.
    QCOMPARE(page.progress.size(), 2 + 4 + (1 + 40 + 1) + (1 + 40 + 1) + 1 + 1);
    QCOMPARE(page.progress.first().second, 0.0f);
    // The last step before the closing text may carry float rounding, hence the tolerance; the
    // closing one must be exactly 1.
    QVERIFY(qAbs(page.progress.at(page.progress.size() - 2).second - 1.0f) < 1e-5f);
    QCOMPARE(page.progress.last(), qMakePair(QStringLiteral("Téléchargment vers le VR7 terminé"), 1.0f));
    QCOMPARE(capture.count(LogLevels::InfoToast, UsbResetNotice), 1);
    QCOMPARE(m_fixture->source->getConnectionState(), DISCONNECTED);
}

// A negative size chooses a special case: -1 as firstStageSize names a file that does not exist,
// and -1 as firmwareSize puts a text in place of the image.
void TestVR7FactoryProgramming::nothingIsSentWithoutUsableFiles_data()
{
    QTest::addColumn<int>("firmwareSize");
    QTest::addColumn<int>("firstStageSize");
    QTest::addColumn<QString>("error");

    QTest::newRow("first stage missing") << 400 << -1 << "Programme de premier étage introuvable ou illisible";
    QTest::newRow("first stage truncated") << 400 << 3000 << "doit faire 3956 octets, taille lue = 3000";
    QTest::newRow("image without its size word")
        << 39 << VR7BaseUploadFirmwareSequence::FirstStageSize
        << "39 octets, trop petit pour un firmware du VR7 (40 octets au moins)";
    QTest::newRow("image beyond the firmware area")
        << 63361 << VR7BaseUploadFirmwareSequence::FirstStageSize << "63361 octets, trop volumineux pour un firmware du VR7";
    // A text file of a size the boot monitor would take.
    QTest::newRow("text file") << -1 << VR7BaseUploadFirmwareSequence::FirstStageSize
                               << "ce n'est pas un firmware du VR7";
}

void TestVR7FactoryProgramming::nothingIsSentWithoutUsableFiles()
{
    QFETCH(int, firmwareSize);
    QFETCH(int, firstStageSize);
    QFETCH(QString, error);

    // Replaces the valid first stage that init() stored; it has to be done before the upload
    // starts.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN"));
    settings.setValue(VR7PluginSettings::FirstStageFileKey,
                      firstStageSize < 0 ? m_folder->filePath(QStringLiteral("none.bin"))
                                         : writeFile(QStringLiteral("stage.bin"), pattern(firstStageSize, 3)));
    settings.sync();
    QVERIFY(connectToTheBootMonitor());
    FirmwarePage page;
    LogCapture capture;
    // The text is 44 bytes, 132 once repeated. That lies between the limits of 40 and 63360, so
    // only its content can get it refused.
    const QByteArray image = firmwareSize < 0 ? QByteArray("This is not the firmware, only a text file.\n").repeated(3)
                                              : FirmwareImageFiles::image(firmwareSize, 5);
    m_fixture->source->uploadFirmware(writeFile(QStringLiteral("firmware.bin"), image), &page);
    QTRY_COMPARE_WITH_TIMEOUT(page.calls, QStringList({"started", "error"}), 5000);
    QVERIFY(capture.contains(LogLevels::Error, error));
    // A refusal leaves the connection open, unlike a completed programming, which ends
    // disconnected.
    QCOMPARE(m_fixture->source->getConnectionState(), CONNECTED);

    // Whatever reaches the monitor after the failure shows that nothing came before it.
    m_fixture->source->sendManualCommand("#");
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->simulator->bootMonitorBytes(), QByteArray("#"), 5000);
}

// Both files are valid here, so the transport is what makes the sequence fail.
void TestVR7FactoryProgramming::singleBytesCannotGoOverTcp()
{
    QVERIFY(m_fixture->simulator->listenTcp());
    QSharedPointer<VR7Configuration> configuration(new VR7Configuration);
    configuration->setProtocole(VR7Configuration::TCPIP);
    configuration->setIPAddress(QStringLiteral("127.0.0.1"));
    configuration->setTcpPort(m_fixture->simulator->tcpPort());
    VR7DeviceManager deviceManager;
    deviceManager.setConfiguration(configuration);
    QSignalSpy connected(&deviceManager, &VR7DeviceManager::deviceConnected);
    deviceManager.startConnection();
    QVERIFY(connected.wait(5000));

    // Declared after the device manager it points to, so it is destroyed first.
    VR7BaseUploadFirmwareSequence sequence;
    sequence.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7BaseUploadFirmwareSequence")));
    sequence.setDeviceManager(&deviceManager);
    sequence.setFirmwareFilePath(writeFile(QStringLiteral("firmware.bin"), FirmwareImageFiles::image(400, 5)));
    sequence.setFirstStageFilePath(m_folder->filePath(QStringLiteral("first-stage.bin")));
    QSignalSpy error(&sequence, &VR7Sequence::error);
    QSignalSpy progress(&sequence, &VR7BaseUploadFirmwareSequence::progressChanged);
    sequence.start();
    // Checked without waiting: the error has to be raised inside start() itself.
    QCOMPARE(error.count(), 1);
    // Loaded, but not one initialisation command went out.
    QCOMPARE(progress.count(), 2);
    deviceManager.stopConnection();
}

HALVOREN_TEST_MAIN(TestVR7FactoryProgramming)
#include "tst_vr7factoryprogramming.moc"
