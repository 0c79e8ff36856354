#include "FailingDisk.h"
#include "LogCapture.h"
#include "RecordingDataManager.h"
#include "RecordingFixtures.h"
#include "TestSetup.h"

#include "Recording/RecordingController.h"
#include "io/ImportData.h"
#include "io/RecordDataController.h"
#include "io/SaveData.h"
#include "io/mseed/SaveMSeedData.h"
#include "io/mseed/SaveMSeedSDSData.h"
#include "io/packet/IOPackets.h"
#include "io/packet/ImportPacketFileData.h"
#include "io/zelvo/ImportZelvoData.h"
#include "io/zelvo/SaveZelvoData.h"
#include "io/zelvo/SaveZelvoTreeData.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace RecordingFixtures;
using namespace Halvoren::Core::Log;

namespace {
// Limits the size any file of this process may grow to; a negative size lifts the limit.
void limitFileSize(qint64 bytes)
{
    rlimit limit = {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

bool writeProcFile(const char* path, const QByteArray& content)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return written;
}

// Makes the folder read-only for this process alone: a read-only bind mount of it in a mount
// namespace of its own, entered as the root of a user namespace when not root. For a child
// process (a process with one thread); false where the system allows neither.
bool mountReadOnly(const QString& folder)
{
    const QByteArray uid = QByteArray::number(getuid());
    const QByteArray gid = QByteArray::number(getgid());
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", "0 " + uid + " 1")
            || !writeProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    }
    // Nothing mounted here may reach the test runner's mounts.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const QByteArray path = QFile::encodeName(folder);
    return mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0
           && mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// What a fault run in a child process left: its log records and the notes it took.
struct ChildRun
{
    bool finished = false;
    QStringList notes;
    QList<QPair<int, QString> > log;

    int count(int level, const QString& text) const
    {
        int n = 0;
        for (const auto& entry : log)
            n += entry.first == level && entry.second.contains(text) ? 1 : 0;
        return n;
    }
};

// Runs a fault in a child process, where a file-size limit stands for a full disk (a write past
// it fails with EFBIG as one past the free space fails with ENOSPC, and a limit below a file's
// size makes it read-only) without touching the test runner. The log and the notes come back
// through a pipe.
ChildRun inChild(const std::function<void(QStringList& notes)>& body)
{
    ChildRun run;
    int channel[2];
    if (pipe(channel) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        QStringList notes;
        QList<LogCapture::Entry> entries;
        {
            LogCapture log;
            body(notes);
            entries = log.entries();
        }
        limitFileSize(-1);
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << notes << qint32(entries.size());
        for (const LogCapture::Entry& entry : qAsConst(entries))
            stream << qint32(entry.level) << entry.message;
        for (qint64 sent = 0; sent < bytes.size();) {
            const ssize_t n = ::write(channel[1], bytes.constData() + sent, size_t(bytes.size() - sent));
            if (n <= 0)
                _exit(2);
            sent += n;
        }
        _exit(0);
    }
    ::close(channel[1]);
    QByteArray bytes;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(channel[0], buffer, sizeof(buffer))) > 0)
        bytes.append(buffer, int(n));
    ::close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    QDataStream stream(bytes);
    qint32 count = 0;
    stream >> run.notes >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 level = 0;
        QString message;
        stream >> level >> message;
        run.log.append({level, message});
    }
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && stream.status() == QDataStream::Ok;
    return run;
}

// Packet i of a channel: one second of 100 Hz from `start`, valued i * 100 to i * 100 + 99, so
// that every sample tells which packet it came from.
DataPacket second(int i, double start)
{
    return packet(1, start + i * 1000.0, 100, 100.0, QStringLiteral("Pa"), 0.5, i * 100.0);
}

QVector<double> samplesOf(const QList<int>& packets)
{
    QVector<double> values;
    for (int i : packets)
        values += second(i, 0.0).values;
    return values;
}

QVector<double> mseedSamples(const QString& path)
{
    QVector<double> values;
    for (const Record& record : readMSeed(path))
        values += record.samples;
    return values;
}

// Samples as the import reads them back, whatever the file (signal file, temporary packet file).
QVector<double> importedSamples(const QString& path, QString* readerClass = nullptr)
{
    QScopedPointer<ImportData> reader(importReaderFor(path));
    if (!reader)
        return {};
    if (readerClass)
        *readerClass = QString::fromLatin1(reader->metaObject()->className());
    reader->initialize(QFileInfo(path));
    QSignalSpy produced(reader.data(), &ImportData::dataProduced);
    reader->read();
    QVector<double> values;
    for (const QList<QVariant>& signal : qAsConst(produced))
        values += signal.at(0).value<DataPacket>().values;
    return values;
}

const IDataSourceNode::NodeFeatures Recorded =
    IDataSourceNode::NodeFeatures(IDataSourceNode::DATA | IDataSourceNode::HEALTHSTATE);
} // namespace

class TestRecordingFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void miniSeedRecordingThroughAFullDisk_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("single file") << int(MSEED_SINGLE_FILE) << QStringLiteral("save_20240502_053000.mseed");
        QTest::newRow("SDS") << int(MSEED_SDS) << QStringLiteral("2024/XX/STA/PDF.D/XX.STA.00.PDF.D.2024.123");
    }

    // The disk fills in the middle of a record: the part that went is taken back, the packets
    // refused are lost, and the file goes on with whole records once space returns.
    void miniSeedRecordingThroughAFullDisk()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QStringLiteral("00"), QStringLiteral("PDF"));
        const double start = utcMs(QStringLiteral("2024-05-02T05:30:00"));
        const ChildRun run = inChild([&](QStringList& notes) {
            QScopedPointer<SaveData> writer(writerFor(FormatType(format)));
            QSignalSpy fault(writer.data(), &SaveData::writeFaultStateChanged);
            writer->setRecordFolder(dir.path());
            writer->updateAcquisitionMap({{1, tree.channel}});
            for (int i = 0; i < 3; ++i)
                writer->onDataPacketToSave(second(i, start));
            limitFileSize(QFileInfo(dir.filePath(file)).size() + 1000);
            for (int i = 3; i < 6; ++i)
                writer->onDataPacketToSave(second(i, start));
            limitFileSize(-1);
            for (int i = 6; i < 9; ++i)
                writer->onDataPacketToSave(second(i, start));
            writer->onStopRecording();
            for (const QList<QVariant>& change : qAsConst(fault))
                notes.append(change.at(0).toString());
        });
        QVERIFY(run.finished);
        QCOMPARE(mseedSamples(dir.filePath(file)), samplesOf({0, 1, 2, 6, 7, 8}));
        QCOMPARE(QFileInfo(dir.filePath(file)).size(), qint64(6 * 4096));
        QCOMPARE(run.notes, QStringList({QStringLiteral("true"), QStringLiteral("false")}));
        QCOMPARE(run.count(LogLevels::ErrorToast, QStringLiteral("Échec de l'écriture du fichier %1").arg(dir.filePath(file))), 1);
        QCOMPARE(run.count(LogLevels::ErrorToast, QStringLiteral("(écriture impossible : taille de fichier maximale atteinte)")), 1);
        QCOMPARE(run.count(LogLevels::Error, QStringLiteral("Erreur d'écriture du paquet miniSEED")), 1);
        QCOMPARE(run.count(LogLevels::InfoToast, QStringLiteral("fonctionne de nouveau : 3 paquets perdus (300 échantillons)")), 1);
    }

    // The hour's conversion fails for lack of space: its temporary file is kept and converted
    // as soon as writing works again; the packets refused meanwhile are the only loss.
    void zelvoConversionWaitsForSpace()
    {
        QTemporaryDir dir;
        const Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("PDF"));
        const double start = utcMs(QStringLiteral("2024-05-02T05:59:57"));
        const ChildRun run = inChild([&](QStringList& notes) {
            SaveZelvoTreeData writer;
            QSignalSpy fault(&writer, &SaveData::writeFaultStateChanged);
            writer.setRecordFolder(dir.path());
            writer.updateAcquisitionMap({{1, tree.channel}});
            for (int i = 0; i < 3; ++i)
                writer.onDataPacketToSave(second(i, start));
            limitFileSize(100);
            for (int i = 3; i < 5; ++i)
                writer.onDataPacketToSave(second(i, start));
            notes.append(filesUnder(dir.path()).join(QLatin1Char(' ')));
            limitFileSize(-1);
            for (int i = 5; i < 7; ++i)
                writer.onDataPacketToSave(second(i, start));
            notes.append(filesUnder(dir.path()).join(QLatin1Char(' ')));
            writer.onStopRecording();
            for (const QList<QVariant>& change : qAsConst(fault))
                notes.append(change.at(0).toString());
        });
        QVERIFY(run.finished);
        // While the disk is full each packet tries a temporary file of its own and removes it
        // empty; the hour kept is converted as soon as a write works, not at the stop.
        QCOMPARE(run.notes, QStringList({QStringLiteral("2024-123/05/STA15957.00temp"),
                                         QStringLiteral("2024-123/05/STA15957.00c 2024-123/06/STA10002.00temp"),
                                         QStringLiteral("true"), QStringLiteral("false")}));
        QCOMPARE(filesUnder(dir.path()),
                 QStringList({QStringLiteral("2024-123/05/STA15957.00c"), QStringLiteral("2024-123/06/STA10002.00c")}));
        QCOMPARE(importedSamples(dir.filePath(QStringLiteral("2024-123/05/STA15957.00c"))), samplesOf({0, 1, 2}));
        QCOMPARE(importedSamples(dir.filePath(QStringLiteral("2024-123/06/STA10002.00c"))), samplesOf({5, 6}));
        QCOMPARE(run.count(LogLevels::ErrorToast, QStringLiteral("Échec de l'écriture du fichier")), 1);
        // Once, with the system's own cause rather than the library's code.
        QCOMPARE(run.count(LogLevels::Error, QStringLiteral("(taille de fichier maximale atteinte) : le fichier "
                                                            "temporaire est conservé")),
                 1);
        QCOMPARE(run.count(LogLevels::Error, QStringLiteral("code d'erreur")), 0);
        QCOMPARE(run.count(LogLevels::InfoToast, QStringLiteral("2 paquets perdus (200 échantillons)")), 1);
        QCOMPARE(run.count(LogLevels::Info, QStringLiteral("STA15957.00temp a été converti")), 1);
    }

    // A recording that ends while the disk is still full leaves its samples in a temporary
    // packet file: the import reads it, and the next recording into the folder converts it.
    void zelvoTemporaryFileLeftAtTheStop()
    {
        QTemporaryDir dir;
        const Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("PDF"));
        const double start = utcMs(QStringLiteral("2024-05-02T05:30:00"));
        const QString temp = dir.filePath(QStringLiteral("2024-123/05/STA13000.00temp"));
        const ChildRun run = inChild([&](QStringList&) {
            SaveZelvoData writer;
            writer.setRecordFolder(dir.path());
            writer.updateAcquisitionMap({{1, tree.channel}});
            for (int i = 0; i < 3; ++i)
                writer.onDataPacketToSave(second(i, start));
            limitFileSize(100);
            writer.onStopRecording();
        });
        QVERIFY(run.finished);
        QCOMPARE(filesUnder(dir.path()), QStringList(QStringLiteral("2024-123/05/STA13000.00temp")));
        QCOMPARE(run.count(LogLevels::ErrorToast, temp + QStringLiteral(" n'a pu être converti")), 1);

        QString readerClass;
        QCOMPARE(importedSamples(temp, &readerClass), samplesOf({0, 1, 2}));
        QCOMPARE(readerClass, QStringLiteral("ImportPacketFileData"));

        LogCapture log;
        SaveZelvoData next;
        next.setRecordFolder(dir.path());
        next.updateAcquisitionMap({{1, tree.channel}});
        next.onStopRecording();
        QCOMPARE(filesUnder(dir.path()), QStringList(QStringLiteral("2024-123/05/STA13000.00c")));
        QCOMPARE(importedSamples(dir.filePath(QStringLiteral("2024-123/05/STA13000.00c"))), samplesOf({0, 1, 2}));
        QCOMPARE(log.count(LogLevels::Warn, QStringLiteral("%1 laissé par un enregistrement précédent").arg(temp)), 1);
    }

    // A record the disk cut short would hide every later one from the reader.
    void packetFileTakesBackARecordCutShort()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STA13000.00temp"));
        const ChildRun run = inChild([&](QStringList& notes) {
            IOPackets file;
            file.setFileName(path);
            file.startWriting();
            for (int i = 0; i < 2; ++i)
                notes.append(QString::number(file.writeData(second(i, 0.0))));
            limitFileSize(file.size() + 50);
            notes.append(QString::number(file.writeData(second(2, 0.0))));
            limitFileSize(-1);
            notes.append(QString::number(file.writeData(second(3, 0.0))));
            file.close();
        });
        QVERIFY(run.finished);
        QCOMPARE(run.notes, QStringList({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}));
        QCOMPARE(importedSamples(path), samplesOf({0, 1, 3}));
    }

    void importReadsATemporaryFileCutShort()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ABC13015.00temp"));
        IOPackets file;
        file.setFileName(path);
        QVERIFY(file.startWriting({QStringLiteral("ABC_1"), QStringLiteral("PDF")}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(file.writeData(second(i, 0.0)));
        file.close();
        QVERIFY(QFile::resize(path, QFileInfo(path).size() - 20));

        QScopedPointer<ImportData> reader(importReaderFor(path));
        QVERIFY(qobject_cast<ImportPacketFileData*>(reader.data()));
        reader->initialize(QFileInfo(path));
        reader->readInfo();
        const QList<DataSourceNode> stations = reader->getNode()->getNodes();
        QCOMPARE(stations.size(), 1);
        // Under the codes the file carries.
        QCOMPARE(stations[0]->getName(), QStringLiteral("ABC_1"));
        QCOMPARE(stations[0]->getNodes().value(0)->getName(), QStringLiteral("PDF"));

        LogCapture log;
        QCOMPARE(importedSamples(path), samplesOf({0, 1}));
        QCOMPARE(log.count(LogLevels::Warn, QStringLiteral("Enregistrement incomplet")), 1);
        // Other files ending alike are not taken for one.
        QFile other(dir.filePath(QStringLiteral("notes.temp")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not packets at all, only text");
        other.close();
        QVERIFY(!ImportPacketFileData::fileMatch(other.fileName()));
    }

    void recordFolderRemovedDuringARecording_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("miniSEED file") << int(MSEED_SINGLE_FILE) << QStringLiteral("save_20240502_053000.mseed");
        QTest::newRow("SDS") << int(MSEED_SDS) << QStringLiteral("2024/XX/STA/PDF.D/XX.STA.00.PDF.D.2024.123");
        QTest::newRow("Zelvo") << int(ZELVO_SINGLE_FILE) << QStringLiteral("2024-123/05/STA13000.00c");
    }

    // Removing the folder under a recording is noticed at the next packet: the file is made
    // again where it was, with what it held, and nothing is lost.
    void recordFolderRemovedDuringARecording()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("recording"));
        const Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QStringLiteral("00"), QStringLiteral("PDF"));
        const double start = utcMs(QStringLiteral("2024-05-02T05:30:00"));
        LogCapture log;
        {
            QScopedPointer<SaveData> writer(writerFor(FormatType(format)));
            writer->setRecordFolder(folder);
            writer->updateAcquisitionMap({{1, tree.channel}});
            for (int i = 0; i < 3; ++i)
                writer->onDataPacketToSave(second(i, start));
            QVERIFY(QDir(folder).removeRecursively());
            for (int i = 3; i < 6; ++i)
                writer->onDataPacketToSave(second(i, start));
            if (format == ZELVO_SINGLE_FILE) {
                // Made again, it is claimed as the first one was: no recording takes it for a leftover.
                IOPackets other;
                other.setFileName(QDir(folder).filePath(QString(file).replace(QStringLiteral(".00c"),
                                                                              QStringLiteral(".00temp"))));
                QVERIFY(QFileInfo::exists(other.getFileName()));
                QVERIFY(!other.claim());
            }
            writer->onStopRecording();
        }
        const QString path = QDir(folder).filePath(file);
        const QVector<double> back = format == ZELVO_SINGLE_FILE ? importedSamples(path) : mseedSamples(path);
        QCOMPARE(back, samplesOf({0, 1, 2, 3, 4, 5}));
        QCOMPARE(log.count(LogLevels::Error, QStringLiteral("n'existe plus à son emplacement")), 1);
        QCOMPARE(filesUnder(folder), QStringList(file));
    }

    void recordFolderLosesItsPermissionsDuringARecording_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<QList<int> > >("samples");
        // Zelvo: the open file is written on; the next one, after the gap, is refused, then
        // made once the folder is back.
        QTest::newRow("Zelvo") << int(ZELVO_SINGLE_FILE) << QStringLiteral("2024-123/05")
                               << QStringList({QStringLiteral("2024-123/05/STA13000.00c"),
                                               QStringLiteral("2024-123/05/STA13011.00c")})
                               << QList<QList<int> >({{0, 1, 2, 3, 4}, {11, 12}});
        QTest::newRow("SDS") << int(MSEED_SDS) << QStringLiteral("2024/XX/STA/PDF.D")
                             << QStringList(QStringLiteral("2024/XX/STA/PDF.D/XX.STA.00.PDF.D.2024.123"))
                             << QList<QList<int> >({{0, 1, 2, 3, 4, 10, 11, 12}});
    }

    // The folder a recording writes into made unreadable for a while, as an operator's chmod
    // 000 does: the cause told is the system's, the open file is written on and converted, and
    // nothing is taken for gone.
    void recordFolderLosesItsPermissionsDuringARecording()
    {
        QFETCH(int, format);
        QFETCH(QString, folder);
        QFETCH(QStringList, files);
        QFETCH(QList<QList<int> >, samples);
        QTemporaryDir dir;
        // An ordinary user writes, whom the permissions bind.
        QVERIFY(!FailingDisk::canGiveAway() || FailingDisk::giveTo(dir.path(), FailingDisk::userId(), FailingDisk::groupId()));
        const QString recording = dir.filePath(QStringLiteral("recording"));
        const QByteArray locked = QFile::encodeName(QDir(recording).filePath(folder));
        const Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QStringLiteral("00"), QStringLiteral("PDF"));
        const double start = utcMs(QStringLiteral("2024-05-02T05:30:00"));
        const ChildRun run = inChild([&](QStringList& notes) {
            // For good, the real user too, as a program an ordinary user started: the system
            // answers some questions for the real user.
            if (FailingDisk::canGiveAway()
                && (::setgroups(0, nullptr) != 0 || ::setresgid(FailingDisk::groupId(), FailingDisk::groupId(), FailingDisk::groupId()) != 0
                    || ::setresuid(FailingDisk::userId(), FailingDisk::userId(), FailingDisk::userId()) != 0))
                return;
            QScopedPointer<SaveData> writer(writerFor(FormatType(format)));
            writer->setRecordFolder(recording);
            writer->updateAcquisitionMap({{1, tree.channel}});
            for (int i : {0, 1, 2})
                writer->onDataPacketToSave(second(i, start));
            notes.append(QString::number(::chmod(locked.constData(), 0)));
            for (int i : {3, 4, 10})
                writer->onDataPacketToSave(second(i, start));
            notes.append(QString::number(::chmod(locked.constData(), 0755)));
            for (int i : {11, 12})
                writer->onDataPacketToSave(second(i, start));
            writer->onStopRecording();
        });
        QVERIFY(run.finished);
        QCOMPARE(run.notes, QStringList({QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(filesUnder(recording), files);
        for (int i = 0; i < files.size(); ++i) {
            const QString path = QDir(recording).filePath(files.at(i));
            QCOMPARE(format == MSEED_SDS ? mseedSamples(path) : importedSamples(path), samplesOf(samples.at(i)));
        }
        QCOMPARE(run.count(LogLevels::Error, QStringLiteral("n'existe plus à son emplacement")), 0);
        if (format != MSEED_SDS)
            QCOMPARE(run.count(LogLevels::ErrorToast, QStringLiteral("permission refusée")), 1);
    }

    // Channels starting in the same second share one file: it comes back once, not once per channel.
    void sharedFileRemovedDuringARecording()
    {
        QTemporaryDir dir;
        const Tree pressure = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QStringLiteral("00"), QStringLiteral("PDF"));
        const Tree temperature = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QStringLiteral("00"), QStringLiteral("LKO"));
        const double start = utcMs(QStringLiteral("2024-05-02T05:30:00"));
        {
            SaveMSeedData writer;
            writer.setRecordFolder(dir.path());
            writer.updateAcquisitionMap({{1, pressure.channel}, {2, temperature.channel}});
            for (int i = 0; i < 4; ++i) {
                if (i == 2)
                    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("save_20240502_053000.mseed"))));
                for (NodeIdentifier id : {1u, 2u}) {
                    DataPacket p = second(i, start);
                    p.nodeId = id;
                    writer.onDataPacketToSave(p);
                }
            }
        }
        QMap<QString, QVector<double> > byChannel;
        for (const Record& record : readMSeed(dir.filePath(QStringLiteral("save_20240502_053000.mseed"))))
            byChannel[record.channel] += record.samples;
        QCOMPARE(byChannel.value(QStringLiteral("PDF")), samplesOf({0, 1, 2, 3}));
        QCOMPARE(byChannel.value(QStringLiteral("LKO")), samplesOf({0, 1, 2, 3}));
    }

    // A health-state block the full disk cut short is taken back; the operator hears of the
    // first failure and of the return, with the count lost.
    void healthStateFileOnAFullDisk()
    {
        QTemporaryDir dir;
        const Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("PDF"));
        const QString path = dir.filePath(QStringLiteral("healthState.ini"));
        const auto health = [](int i) {
            HealthStatePacket p;
            p.nodeId = 2;
            p.categories.append({QStringLiteral("GPS"), {{QStringLiteral("satellites"), i}}});
            return p;
        };
        const ChildRun run = inChild([&](QStringList& notes) {
            SaveMSeedData writer;
            QSignalSpy fault(&writer, &SaveData::writeFaultStateChanged);
            writer.setRecordFolder(dir.path());
            writer.updateAcquisitionMap({{1, tree.channel}, {2, tree.station}});
            writer.onHealthStatePacketToSave(health(1));
            limitFileSize(QFileInfo(path).size() + 5);
            writer.onHealthStatePacketToSave(health(2));
            writer.onHealthStatePacketToSave(health(3));
            notes.append(writer.isInWriteFault() ? QStringLiteral("in error") : QStringLiteral("fine"));
            limitFileSize(-1);
            writer.onHealthStatePacketToSave(health(4));
            notes.append(writer.isInWriteFault() ? QStringLiteral("in error") : QStringLiteral("fine"));
            notes.append(QString::number(fault.count()));
        });
        QVERIFY(run.finished);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[GPS]\nsatellites = 1\n\n[GPS]\nsatellites = 4\n\n"));
        QCOMPARE(run.notes, QStringList({QStringLiteral("in error"), QStringLiteral("fine"), QStringLiteral("2")}));
        QCOMPARE(run.count(LogLevels::ErrorToast, path), 1);
        QCOMPARE(run.count(LogLevels::InfoToast, QStringLiteral("%1 fonctionne de nouveau : 2 paquets perdus").arg(path)), 1);
    }

    void readOnlyRecordFolderTellsTheTrueCause_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("healthStates");
        QTest::addColumn<bool>("folderMade");
        QTest::addColumn<QString>("cause");
        const QString making = QStringLiteral("(création du dossier %1 impossible : système de fichiers en lecture seule)");
        const QString opening = QStringLiteral("(ouverture impossible : système de fichiers en lecture seule)");
        QTest::newRow("miniSEED, folder to make") << int(MSEED_SINGLE_FILE) << false << false << making;
        QTest::newRow("SDS, folder to make") << int(MSEED_SDS) << false << false << making;
        QTest::newRow("Zelvo, folder to make") << int(ZELVO_SINGLE_FILE) << false << false << making;
        QTest::newRow("health states, folder to make") << int(MSEED_SINGLE_FILE) << true << false << making;
        QTest::newRow("miniSEED, folder there") << int(MSEED_SINGLE_FILE) << false << true << opening;
        QTest::newRow("Zelvo, folder there")
            << int(ZELVO_SINGLE_FILE) << false << true
            << QStringLiteral("(création du dossier %1/2024-123 impossible : système de fichiers en lecture seule)");
        QTest::newRow("health states, folder there") << int(MSEED_SINGLE_FILE) << true << true << opening;
    }

    // A record folder on a read-only file system: the operator is told the first step that
    // failed and its own cause, in the program's words, not the later step's "no such file".
    void readOnlyRecordFolderTellsTheTrueCause()
    {
        QFETCH(int, format);
        QFETCH(bool, healthStates);
        QFETCH(bool, folderMade);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("recording"));
        if (folderMade)
            QVERIFY(QDir().mkpath(folder));
        const Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QStringLiteral("00"), QStringLiteral("PDF"));
        const double start = utcMs(QStringLiteral("2024-05-02T05:30:00"));
        const ChildRun run = inChild([&](QStringList& notes) {
            if (!mountReadOnly(dir.path())) {
                notes.append(QStringLiteral("no read-only mount"));
                return;
            }
            QScopedPointer<SaveData> writer(writerFor(FormatType(format)));
            writer->setRecordFolder(folder);
            writer->updateAcquisitionMap({{1, tree.channel}, {2, tree.station}});
            for (int i = 0; i < 2; ++i) {
                if (healthStates) {
                    HealthStatePacket health;
                    health.nodeId = 2;
                    health.categories.append({QStringLiteral("GPS"), {{QStringLiteral("satellites"), i}}});
                    writer->onHealthStatePacketToSave(health);
                } else {
                    writer->onDataPacketToSave(second(i, start));
                }
            }
            notes.append(writer->isInWriteFault() ? QStringLiteral("in error") : QStringLiteral("fine"));
            writer->onStopRecording();
        });
        QVERIFY(run.finished);
        if (run.notes == QStringList(QStringLiteral("no read-only mount")))
            QSKIP("This system allows no private read-only mount");
        QCOMPARE(run.notes, QStringList(QStringLiteral("in error")));
        QCOMPARE(run.count(LogLevels::ErrorToast, QStringLiteral("Échec de l'écriture du fichier")), 1);
        QCOMPARE(run.count(LogLevels::ErrorToast, cause.arg(folder)), 1);
        QVERIFY(!QFileInfo::exists(folder) || filesUnder(folder).isEmpty());
    }

    void recordingControllerShowsTheRecordingInError_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("miniSEED") << int(MSEED_SINGLE_FILE) << QStringLiteral("save_20240502_053000.mseed");
        QTest::newRow("Zelvo") << int(ZELVO_SINGLE_FILE) << QStringLiteral("2024-123/05/STA13001.00c");
    }

    // The program's recording indicator follows the running recording's fault state.
    void recordingControllerShowsTheRecordingInError()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QTemporaryDir dir;
        // A file where the record folder should be: nothing can be made under it.
        const QString folder = dir.filePath(QStringLiteral("recording"));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        RecordingDataManager manager;
        const Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QStringLiteral("00"), QStringLiteral("PDF"));
        manager.setAcquiredNodes(Recorded, {{1, tree.channel}});
        RecordDataController recordData;
        recordData.setDataManager(&manager);
        RecordingController recording;
        recording.setRecordDataController(&recordData);
        recording.setFormat(FormatType(format));
        recording.setFolder(folder);
        QSignalSpy changes(&recording, &RecordingController::recordingErrorStateChanged);
        LogCapture log;
        const double start = utcMs(QStringLiteral("2024-05-02T05:30:00"));

        recording.startRecording();
        recordData.dataRecord(second(0, start));
        QTRY_VERIFY_WITH_TIMEOUT(recording.isRecordingInError(), 5000);
        QVERIFY(QFile::remove(folder));
        recordData.dataRecord(second(1, start));
        QTRY_VERIFY_WITH_TIMEOUT(!recording.isRecordingInError(), 5000);
        QCOMPARE(changes.count(), 2);
        recording.stopRecording();
        QCOMPARE(log.count(LogLevels::InfoToast, QStringLiteral("1 paquets perdus (100 échantillons)")), 1);
        QCOMPARE(log.count(LogLevels::ErrorToast, QStringLiteral("Échec de l'écriture du fichier")), 1);
        // The folder could not be made: that is what the operator hears, not the open that followed.
        QCOMPARE(log.count(LogLevels::ErrorToast,
                           QStringLiteral("(création du dossier %1").arg(folder)), 1);
        QCOMPARE(log.count(LogLevels::ErrorToast, QStringLiteral("impossible : un élément du chemin n'est pas un dossier)")), 1);
        const QString path = QDir(folder).filePath(file);
        QTRY_COMPARE_WITH_TIMEOUT(format == ZELVO_SINGLE_FILE ? importedSamples(path) : mseedSamples(path),
                                  samplesOf({1}), 5000);
    }
};

HALVOREN_TEST_MAIN(TestRecordingFaults)
#include "tst_recordingfaults.moc"
