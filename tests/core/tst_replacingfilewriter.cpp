/*
 * Writes files through ReplacingFileWriter on a real disk and checks both the bytes left under the
 * name and the folder's listing, where a forgotten hidden file would show. A write goes through
 * open(), the writes to device() and commit(), or through the static write() and writeImage(),
 * which report by a bool and a cause. The tests share the folder that init() renews before each
 * test function and each data row, and several of them the small content the target holds
 * beforehand. Tests with a _data() function run once for each row it adds. For the test with
 * several processes, main() starts as a plain writer when its first argument is --other-writer,
 * and its exit code tells the parent how it went.
 */
#include "DiskSituation.h"
#include "FailingDisk.h"
#include "FifoReader.h"
#include "LineAppender.h"
#include "RefusingFolder.h"
#include "TestSetup.h"

#include "io/AnsweredTarget.h"
#include "io/ReplacingFileWriter.h"
#include "io/WriteFailureCause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QIODevice>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The shared way every document, image and settings file is written: beside the file, put in
// its place only whole, the former file kept byte for byte when the disk refuses.
class TestReplacingFileWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void wholeFileReplacesTheFormerOneWithItsPermissions();
    void failureKeepsTheFormerFileAndSaysWhy_data();
    void failureKeepsTheFormerFileAndSaysWhy();
    void everyDiskSituation_data();
    void everyDiskSituation();
    void largeContentInAFolderTakingNoFileIsGatheredWhereThereIsRoom_data();
    void largeContentInAFolderTakingNoFileIsGatheredWhereThereIsRoom();
    void writersOfOneTargetDoNotTakeEachOthersFile();
    void writersInOtherProcessesEachLeaveOneWholeContent_data();
    void writersInOtherProcessesEachLeaveOneWholeContent();
    void targetThatTakesNoContentIsRefusedWithItsCause_data();
    void targetThatTakesNoContentIsRefusedWithItsCause();
    void everyCauseIsInTheProgramsLanguage();
    void answerHoldsOnlyForTheKindOfThingItWasGivenFor_data();
    void answerHoldsOnlyForTheKindOfThingItWasGivenFor();
    void imageIsWrittenWholeOrNotAtAll();
    void holderAppendingUnderItsLockWritesOnIntoTheFile_data();
    void holderAppendingUnderItsLockWritesOnIntoTheFile();
    void folderMovedDuringTheWriteKeepsNothingHidden();
    void inodeFlagsStayWithTheFile();

private:
    // Owns the folder of the current row. Deleting the QTemporaryDir removes the folder with its
    // content, so a test must give back the write permission it took from a subfolder.
    QScopedPointer<QTemporaryDir> m_folder;
};

namespace
{
// What the target holds before a write. It is 19 bytes long, far below the size limits used here,
// so setting it up does not meet them.
const QByteArray former("le fichier d'avant\n");

// Returns random bytes from 0 to 255, so a piece that is lost, cut or put in the wrong place makes
// the comparison with the file fail. The content changes at each run.
QByteArray noise(int size)
{
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}
}

// Qt Test calls this before each test function and each data row. The reset deletes the former
// row's folder, so a listing shows only what the current row made.
void TestReplacingFileWriter::init()
{
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
}

// Goes through one committed write and one abandoned write on the same target. The second starts
// from the content the first left, so it also shows that a writer destroyed without commit() takes
// its hidden file away.
void TestReplacingFileWriter::wholeFileReplacesTheFormerOneWithItsPermissions()
{
    const QString path = m_folder->filePath("document.rtf");
    QVERIFY(FailingDisk::write(path, former));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QByteArray content = noise(300000);
    {
        // The block ends the writer's life before the checks that follow it, so they see the
        // folder as its destructor leaves it.
        ReplacingFileWriter file(path);
        QVERIFY(file.open());
        QCOMPARE(file.device()->write(content), qint64(content.size()));
        // Until it is whole the former file stands, and the new one is hidden beside it.
        QCOMPARE(FailingDisk::read(path), former);
        // The two entries are the target and the writer's own file. The listing has to include
        // hidden names and put the one with the leading dot first for the next check.
        QCOMPARE(FailingDisk::entries(m_folder->path()).size(), 2);
        QVERIFY(FailingDisk::entries(m_folder->path()).first().startsWith(".document.rtf."));
        QVERIFY(file.commit());
        QVERIFY(file.errorString().isEmpty());
    }
    QCOMPARE(FailingDisk::read(path), content);
    QCOMPARE(FailingDisk::entries(m_folder->path()), QStringList{"document.rtf"});
    // Qt gives owner, user, group and other one hexadecimal digit each. The mask leaves out the
    // second one, the user's, which depends on the account running the test: here 0x6040 is
    // expected, whatever that digit holds.
    const QFileDevice::Permissions ownerGroupOther(0x7077);
    QCOMPARE(QFile::permissions(path) & ownerGroupOther,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    // Not committed: nothing changes, nothing is left.
    {
        ReplacingFileWriter file(path);
        QVERIFY(file.open());
        file.device()->write("abandonné");
    }
    QCOMPARE(FailingDisk::read(path), content);
    QCOMPARE(FailingDisk::entries(m_folder->path()), QStringList{"document.rtf"});
}

// Each row pairs a disk state, which the test recognises by its text, with a part of the message
// expected. The beginning "read-only folder" and the ending "full" have a meaning in the test, so
// a new row must choose its text with care.
void TestReplacingFileWriter::failureKeepsTheFormerFileAndSaysWhy_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("cause");

    QTest::newRow("folder that is a file") << "file as folder" << "un élément du chemin n'est pas un dossier";
    QTest::newRow("missing folder") << "missing" << "fichier ou dossier introuvable";
    QTest::newRow("new file in a read-only folder") << "read-only folder" << "permission refusée";
    // Written in place, the file is touched only once the disk is known to hold it.
    QTest::newRow("file in a read-only folder, disk full") << "read-only folder, full"
                                                          << "taille de fichier maximale atteinte";
    QTest::newRow("link loop") << "loop" << "trop de liens symboliques";
}

// Builds the state named by the row, tries one write as another user where the account can be
// changed, then checks that the cause is told, that image.png is untouched and that the folder
// lists the same names as before.
void TestReplacingFileWriter::failureKeepsTheFormerFileAndSaysWhy()
{
    QFETCH(QString, disk);
    QFETCH(QString, cause);

    QString folder = m_folder->filePath("out");
    QVERIFY(QDir().mkpath(folder));
    QString path = folder + "/image.png";
    QVERIFY(FailingDisk::write(path, former));
    if (disk == "file as folder") {
        // A path that goes on below image.png, which is a file: the system refuses it since one of
        // its parts is not a folder.
        path = path + "/image.png";
    } else if (disk == "missing") {
        path = folder + "/absent/image.png";
    } else if (disk == "read-only folder") {
        // Reached only on the exact text. The row "read-only folder, full" keeps the path of the
        // existing image.png, which can still be opened for writing although nothing can be
        // created beside it.
        path = folder + "/nouvelle.png";
    } else if (disk == "loop") {
        // Two relative links that lead to each other: following boucle1 gives boucle2, then
        // boucle1 again, until the system gives up.
        QVERIFY(QFile::link("boucle2", folder + "/boucle1"));
        QVERIFY(QFile::link("boucle1", folder + "/boucle2"));
        path = folder + "/boucle1";
    }
    // QTemporaryDir makes its folder for its owner alone. With 0x7755 the other accounts can pass
    // through it, without which the write would be refused for a reason the row does not test.
    QVERIFY(QFile::setPermissions(m_folder->path(), QFileDevice::Permissions(0x7755)));
    // Passes when the folder changed owner, or when this account cannot give files away at all;
    // only a refusal where giving is possible fails the test.
    QVERIFY(FailingDisk::giveTo(folder, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());
    QVERIFY(FailingDisk::giveTo(folder + "/image.png", FailingDisk::userId(), FailingDisk::groupId())
            || !FailingDisk::canGiveAway());
    if (disk.startsWith("read-only folder"))
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Listed once the links are made, so that they count among the names expected at the end.
    const QStringList before = FailingDisk::entries(folder);

    bool committed = true;
    QString error;
    {
        // Objects die in reverse order: the writer goes first, while the size limit and the user
        // are still in force, so its cleaning up happens under the same conditions as its write.
        const FailingDisk::AsUser user;
        // The limit of 10000 bytes lies below the 50000 written, so the content cannot fit in the
        // file. The other rows hold a null pointer and have no limit.
        QScopedPointer<FailingDisk::SizeLimit> limit(disk.endsWith("full") ? new FailingDisk::SizeLimit(10000) : nullptr);
        ReplacingFileWriter file(path);
        // The chain stops at the first step that fails, and the cause is read right after it,
        // while the writer still exists. A row may fail at any of the three steps.
        committed = file.open() && file.device()->write(noise(50000)) == 50000 && file.commit();
        error = file.errorString();
    }
    // Given back before the first check, since a failing check leaves the function and the
    // temporary folder could then not be emptied.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!committed);
    QVERIFY2(error.contains(cause), qPrintable(error));
    QCOMPARE(FailingDisk::read(folder + "/image.png"), former);
    QCOMPARE(FailingDisk::entries(folder), before);
}

void TestReplacingFileWriter::everyDiskSituation_data()
{
    DiskSituation::addRows(DiskSituation::AlsoNodes);
}

// The rows, the state of the disk and the final checks come from DiskSituation; this function
// brings only the write itself and the test that a content read back is the whole one.
void TestReplacingFileWriter::everyDiskSituation()
{
    const QByteArray content = noise(300000);
    const DiskSituation disk(m_folder->path(), "document.rtf", former);
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    bool written = false;
    QString cause;
    // Only the write runs inside the callback. The result and the cause are copied out of it
    // because the writer dies at its end.
    disk.run([&] {
        ReplacingFileWriter file(disk.path());
        // Written in pieces, as the report and the download are, by a caller that does not
        // look at each write: the commit after a refused write must fail all the same.
        written = file.open();
        // 300000 bytes make 74 pieces: 73 of 4096 bytes, then the 992 that are left, as mid()
        // stops at the end of the content.
        for (int at = 0; written && at < content.size(); at += 4096)
            file.device()->write(content.mid(at, 4096));
        written = written && file.commit();
        cause = file.errorString();
    });
    // A successful write must come with no cause, and a failed one hands its single cause over to
    // be checked against the situation.
    disk.verify(written, written ? QStringList() : QStringList{cause},
                [&content](const QByteArray& read) { return read == content; });
}

void TestReplacingFileWriter::largeContentInAFolderTakingNoFileIsGatheredWhereThereIsRoom_data()
{
    // Tells whether the folder named by TMPDIR refuses content for lack of room; the write must
    // succeed in both rows.
    QTest::addColumn<bool>("temporaryFull");
    QTest::newRow("temporary folder free") << false;
    QTest::newRow("temporary folder full") << true;
}

// Written in place, a content larger than memory is trusted with goes to the temporary
// folder, and back into memory when that folder is full: the target's disk has the room.
void TestReplacingFileWriter::largeContentInAFolderTakingNoFileIsGatheredWhereThereIsRoom()
{
    QFETCH(bool, temporaryFull);

    const QString folder = m_folder->filePath("out");
    const QString path = folder + "/export.mseed";
    const QString temporary = m_folder->filePath("tmp");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(temporary));
    QVERIFY(FailingDisk::write(path, former));
    QVERIFY(QFile::setPermissions(m_folder->path(), QFileDevice::Permissions(0x7755)));
    // Open to every account, as the write below may run as another user than the one who made the
    // folder.
    QVERIFY(QFile::setPermissions(temporary, QFileDevice::Permissions(0x7777)));
    QVERIFY(FailingDisk::giveTo(folder, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());
    QVERIFY(FailingDisk::giveTo(path, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());
    // Without the write permission no file can be created beside the target, which leaves writing
    // into the existing file as the way to replace its content.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The block of 64 KiB is repeated 323 times, 16 of them to a MiB: 20 MiB and three blocks
    // more, 21168128 bytes in all.
    const QByteArray content = noise(64 * 1024).repeated(20 * 16 + 3);

    QScopedPointer<RefusingFolder> full(temporaryFull ? new RefusingFolder(temporary, RefusingFolder::Refusal::Full)
                                                      : nullptr);
    const QByteArray formerTemporary = qgetenv("TMPDIR");
    // Set before the writer exists, so that whatever it asks of the temporary folder leads to this
    // one. The variable belongs to the whole process, hence the former value put back below,
    // before any check can leave the function.
    qputenv("TMPDIR", QFile::encodeName(temporary));
    bool written = false;
    QString cause;
    {
        const FailingDisk::AsUser user;
        ReplacingFileWriter file(path);
        written = file.open();
        for (int at = 0; written && at < content.size(); at += 64 * 1024)
            file.device()->write(content.mid(at, 64 * 1024));
        written = written && file.commit();
        cause = file.errorString();
    }
    qputenv("TMPDIR", formerTemporary);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY2(written, qPrintable(cause));
    QVERIFY(FailingDisk::read(path) == content);
    QCOMPARE(FailingDisk::entries(folder), QStringList{"export.mseed"});
    // What was gathered in the temporary folder must be gone as well, not only what could have
    // stood beside the target.
    QCOMPARE(FailingDisk::entries(temporary), QStringList());
}

// Keeps two writers open on one target at once and commits them in the opposite order of their
// opening.
void TestReplacingFileWriter::writersOfOneTargetDoNotTakeEachOthersFile()
{
    // Only a killed writer's file is a leftover: one still writing keeps its own.
    const QString path = m_folder->filePath("document.rtf");
    ReplacingFileWriter first(path);
    ReplacingFileWriter second(path);
    QVERIFY(first.open());
    QCOMPARE(first.device()->write("premier"), qint64(7));
    QVERIFY(second.open());
    QCOMPARE(second.device()->write("second"), qint64(6));
    // The second commits first, then the first replaces its content, so "premier" is what stays:
    // the last commit wins, not the last open. The first could not commit if the second had taken
    // its hidden file for a leftover.
    QVERIFY2(second.commit(), qPrintable(second.errorString()));
    QVERIFY2(first.commit(), qPrintable(first.errorString()));
    QCOMPARE(FailingDisk::read(path), QByteArray("premier"));
    QCOMPARE(FailingDisk::entries(m_folder->path()), QStringList{"document.rtf"});
}

namespace
{
// What one writer of the other processes writes: its own letter, at its own length.
QByteArray contentOf(char letter, int size)
{
    // One letter repeated tells by its first byte who wrote it and by its length whether it is
    // whole; a mix of two writers shows as a second letter.
    return QByteArray(size, letter);
}

// Run as another process of this test, with the target, its own letter, the rounds and every
// writer's letter and size ("A:3000 B:2000"): writes `rounds` times, and after each write
// reads the file back under a shared lock; says on its error output each failure and each
// content that is not one writer's whole.
int runOtherWriter(const QStringList& arguments)
{
    const QString path = arguments.value(0);
    const char letter = arguments.value(1).at(0).toLatin1();
    const int rounds = arguments.value(2).toInt();
    QHash<char, int> sizes;
    // "A:3000" gives the letter A and, from the third character on, the size 3000. Each process
    // gets the whole list, since the content it reads back may be another writer's.
    for (const QString& writer : arguments.mid(3))
        sizes.insert(writer.at(0).toLatin1(), writer.mid(2).toInt());
    const QByteArray content = contentOf(letter, sizes.value(letter));
    // A writer that waited its while for the others and refuses, saying so, keeps its promise
    // (the file stays one whole content): on a loaded machine that happens. Anything else is a
    // fault.
    const QString refusal = WriteFailureCause::reason(EAGAIN);
    int faults = 0;
    int written = 0;
    for (int round = 0; round < rounds; ++round) {
        QString cause;
        if (!ReplacingFileWriter::write(path, content, &cause)) {
            if (!cause.contains(refusal)) {
                ++faults;
                fprintf(stderr, "%c: %s\n", letter, qPrintable(cause));
            }
            // A refused round is not counted as written and reads nothing back, whether the
            // refusal was the accepted one or a fault.
            continue;
        }
        ++written;
        // Opened by name again, as a rename may have put another file there. The shared lock waits
        // while another process holds an exclusive flock on that file, so content being written in
        // place under such a lock is not read halfway.
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ::flock(descriptor, LOCK_SH);
        // One MiB, more than the largest content of the rows, 300000 bytes, so a content that is
        // too long shows too instead of being cut to the right size.
        QByteArray read(1024 * 1024, '\0');
        const ssize_t size = ::read(descriptor, read.data(), size_t(read.size()));
        ::close(descriptor);
        read.resize(int(qMax<ssize_t>(size, 0)));
        const char first = read.isEmpty() ? '?' : read.at(0);
        // The expected size follows the first byte, not this process's own letter: with A:3000 and
        // B:2000, a content starting with B must be exactly 2000 times B.
        if (read != contentOf(first, sizes.value(first, -1))) {
            ++faults;
            fprintf(stderr, "%c: read %d bytes starting with %c\n", letter, int(read.size()), first);
        }
    }
    // A writer that never got through was shut out, not merely kept waiting now and then.
    if (written == 0)
        fprintf(stderr, "%c: no write went through in %d rounds\n", letter, rounds);
    // Zero needs at least one write gone through and no fault. The count stops at 100 because an
    // exit status keeps only eight bits: 256 faults would otherwise read as 0.
    return written == 0 ? 100 : qMin(faults, 100);
}
}

void TestReplacingFileWriter::writersInOtherProcessesEachLeaveOneWholeContent_data()
{
    // When true, the target gets a second hard link. A rename over one name would leave the other
    // on the former content, so the file has to be written into.
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("rounds");

    // Renamed over the target, each beside its own hidden file.
    QTest::newRow("four writers, by rename") << false << QList<int>{3000, 2000, 1000, 500} << 300;
    // Written into the file, which has a second name.
    QTest::newRow("two writers, in place") << true << QList<int>{300000, 200000} << 150;
}

// Starts one process for each size, waits for them all, then checks that the file holds one
// writer's content and that the folder holds nothing else.
void TestReplacingFileWriter::writersInOtherProcessesEachLeaveOneWholeContent()
{
    QFETCH(bool, inPlace);
    QFETCH(QList<int>, sizes);
    QFETCH(int, rounds);

    const QString path = m_folder->filePath("rapport.rtf");
    QVERIFY(FailingDisk::write(path, former));
    if (inPlace)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(m_folder->filePath("autre-nom.rtf")).constData()), 0);
    const QString letters = QStringLiteral("ABCD");
    QStringList everyWriter;
    for (int writer = 0; writer < sizes.size(); ++writer)
        everyWriter << QStringLiteral("%1:%2").arg(letters.at(writer)).arg(sizes.at(writer));
    QList<QProcess*> writers;
    for (int writer = 0; writer < sizes.size(); ++writer) {
        auto* process = new QProcess(this);
        process->setProgram(QCoreApplication::applicationFilePath());
        // The child receives its switch, the path, its letter, the rounds, then the full list such
        // as A:3000 B:2000 C:1000 D:500. This order is the one runOtherWriter() reads.
        process->setArguments(QStringList{QStringLiteral("--other-writer"), path, QString(letters.at(writer)),
                                          QString::number(rounds)}
                              + everyWriter);
        writers << process;
    }
    // All are started before the first is waited for; starting and waiting in one loop would run
    // them one after the other, with nobody to compete with.
    for (QProcess* writer : qAsConst(writers))
        writer->start();
    for (QProcess* writer : qAsConst(writers)) {
        // Up to four minutes for each writer, as the rounds wait for one another's locks.
        QVERIFY(writer->waitForFinished(240000));
        QVERIFY2(writer->exitStatus() == QProcess::NormalExit && writer->exitCode() == 0,
                 writer->readAllStandardError().left(2000).constData());
        delete writer;
    }
    const QByteArray last = FailingDisk::read(path);
    QVERIFY(!last.isEmpty());
    // Which writer came last is not fixed, so its letter is looked up to find the size to expect.
    // indexOf() gives -1 for an unknown letter, which the next line stops before it serves as an
    // index.
    const int writer = letters.indexOf(QLatin1Char(last.at(0)));
    QVERIFY(writer >= 0);
    QCOMPARE(last, contentOf(last.at(0), sizes.at(writer)));
    QStringList expected{"rapport.rtf"};
    if (inPlace)
        expected.prepend("autre-nom.rtf");
    QCOMPARE(FailingDisk::entries(m_folder->path()), expected);
}

void TestReplacingFileWriter::targetThatTakesNoContentIsRefusedWithItsCause_data()
{
    // Serves both as the kind of node to make and as its name in the folder.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("cause");

    QTest::newRow("socket") << "socket" << "ouverture impossible : le chemin désigne une socket, pas un fichier";
    QTest::newRow("FIFO nobody reads")
        << "fifo" << "ouverture impossible : aucun programme ni périphérique ne reçoit les données";
}

// Makes a node that is not a regular file, tries to write on it, and checks the exact cause and
// that the node is still alone in the folder.
void TestReplacingFileWriter::targetThatTakesNoContentIsRefusedWithItsCause()
{
    QFETCH(QString, target);
    QFETCH(QString, cause);

    const QString path = m_folder->filePath(target);
    // Stays at -1 in the FIFO row, where there is no descriptor to close.
    int listening = -1;
    if (target == "socket") {
        listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        // Binding is what creates the socket's name in the folder.
        QCOMPARE(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0664), 0);
    }
    QString told;
    // Opening a FIFO for writing normally waits until somebody reads it. Nobody does here, so the
    // call must come back with a refusal for the test to end at all.
    QVERIFY(!ReplacingFileWriter::write(path, "contenu", &told));
    if (listening >= 0)
        ::close(listening);
    QCOMPARE(told, cause);
    QVERIFY(!QFileInfo(path).isFile());
    QCOMPARE(FailingDisk::entries(m_folder->path()), QStringList{target});
}

void TestReplacingFileWriter::everyCauseIsInTheProgramsLanguage()
{
    // Those a rename or an open meets outside the usual ones: never the C library's English.
    for (const int error : {EBUSY, EXDEV, ETXTBSY, EINVAL, EOPNOTSUPP, EAGAIN, ENXIO, EPIPE, EMLINK}) {
        const QString reason = WriteFailureCause::reason(error);
        // Looks for the system's text anywhere in the reason, so one wrapped in a translated
        // sentence is caught as well.
        QVERIFY2(!reason.contains(QString::fromLocal8Bit(std::strerror(error))), qPrintable(reason));
    }
}

// Makes nine rows: four kinds of replacement, each at two moments, and the name left free after
// the answer. Only a regular file or a free name lets the write go on.
void TestReplacingFileWriter::answerHoldsOnlyForTheKindOfThingItWasGivenFor_data()
{
    QTest::addColumn<QString>("becomes");
    QTest::addColumn<bool>("duringTheWrite");
    QTest::addColumn<bool>("goesOn");
    for (const bool during : {false, true}) {
        const char* const when = during ? "during the write" : "after the answer";
        QTest::addRow("a FIFO with a reader, %s", when) << "fifo" << during << false;
        QTest::addRow("a link to another file, %s", when) << "link" << during << false;
        QTest::addRow("a folder, %s", when) << "folder" << during << false;
        // Another writer's file in its place is what the operator agreed to replace.
        QTest::addRow("another file, %s", when) << "file" << during << true;
    }
    QTest::newRow("nothing, after the answer") << "nothing" << false << true;
}

// The operator agreed to replace a file: what took its name since (after the question, or
// while the content was being written) is not written on, and the refusal says why.
void TestReplacingFileWriter::answerHoldsOnlyForTheKindOfThingItWasGivenFor()
{
    QFETCH(QString, becomes);
    QFETCH(bool, duringTheWrite);
    QFETCH(bool, goesOn);

    const QString path = m_folder->filePath("export.txt");
    const QString other = m_folder->filePath("autre.txt");
    QVERIFY(FailingDisk::write(path, former));
    QVERIFY(FailingDisk::write(other, "le fichier de l'autre\n"));
    // Taken while the name still stands for a regular file; everything replace() does afterwards
    // is a change since the answer.
    const AnsweredTarget answered = AnsweredTarget::of(path);
    QScopedPointer<FifoReader> reader;
    // Returns nothing, as QVERIFY needs in order to leave it on failure. The row "nothing" matches
    // no branch, so the name stays free after the removal.
    const auto replace = [&] {
        // Needed first: a FIFO, a link or a folder cannot be made under a name already taken.
        QVERIFY(QFile::remove(path));
        if (becomes == "fifo") {
            reader.reset(new FifoReader(path));
            QVERIFY(reader->isReady());
        } else if (becomes == "link") {
            QVERIFY(QFile::link(other, path));
        } else if (becomes == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (becomes == "file") {
            QVERIFY(FailingDisk::write(path, "un autre fichier\n"));
        }
    };
    const QByteArray content = noise(200000);
    bool written = false;
    QString cause;
    if (duringTheWrite) {
        // open() finds the file that was agreed on, and the name changes after half of the 200000
        // bytes. Only a check made later than open() can notice it.
        ReplacingFileWriter file(path);
        file.setAnswered(answered);
        QVERIFY(file.open());
        file.device()->write(content.left(100000));
        replace();
        file.device()->write(content.mid(100000));
        written = file.commit();
        cause = file.errorString();
    } else {
        replace();
        // Here the change comes before the writer exists, so the answer handed over no longer fits
        // the name from the start.
        written = ReplacingFileWriter::write(path, content, &cause, answered);
    }

    // Checked in every row, and decisive for the link: a write that followed it would have landed
    // in this file.
    QCOMPARE(FailingDisk::read(other), QByteArray("le fichier de l'autre\n"));
    if (goesOn) {
        QVERIFY2(written, qPrintable(cause));
        QVERIFY(FailingDisk::read(path) == content);
        return;
    }
    QVERIFY(!written);
    QVERIFY2(cause.contains("et non plus un fichier"), qPrintable(cause));
    // The FIFO has a reader, so opening it would have worked; not one byte may have reached it
    // before the refusal.
    if (reader)
        QCOMPARE(reader->received(), QByteArray());
    // What took the name must still be there as it was made, neither replaced nor removed by the
    // refused write.
    QCOMPARE(QFileInfo(path).isSymLink(), becomes == "link");
    QCOMPARE(QFileInfo(path).isDir(), becomes == "folder");
    const QStringList left = FailingDisk::entries(m_folder->path());
    QCOMPARE(left, (QStringList{"autre.txt", "export.txt"}));
}

// Writes one image in two formats, then a different image under a size limit, and checks that the
// first PNG survives the failure.
void TestReplacingFileWriter::imageIsWrittenWholeOrNotAtAll()
{
    QImage image(400, 300, QImage::Format_RGB32);
    // 400 by 300 pixels of 4 bytes make 480000 random bytes. Random pixels hardly compress, which
    // keeps the PNG far above the 16384 bytes allowed further down.
    const QByteArray pixels = noise(image.sizeInBytes());
    std::copy(pixels.constBegin(), pixels.constEnd(), reinterpret_cast<char*>(image.bits()));
    const QString png = m_folder->filePath("serie.png");
    const QString jpg = m_folder->filePath("serie.jpg");
    QString cause;
    QVERIFY(ReplacingFileWriter::writeImage(image, png, &cause));
    QVERIFY(ReplacingFileWriter::writeImage(image, jpg, &cause));
    // Only the suffix of the path differs between the two calls, so it has to decide the format.
    // The pixels are compared for the PNG alone, as JPEG does not give them back exactly.
    QCOMPARE(QImageReader(png).format(), QByteArray("png"));
    QCOMPARE(QImageReader(jpg).format(), QByteArray("jpeg"));
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), image);

    const QByteArray earlier = FailingDisk::read(png);
    // Mirrored so that its bytes differ from the first image's; the comparison with the earlier
    // file would otherwise prove nothing.
    QImage other = image.mirrored();
    {
        // Kept to its own block, so the limit no longer applies when the files are read and
        // compared.
        FailingDisk::SizeLimit limit(16384);
        QVERIFY(!ReplacingFileWriter::writeImage(other, png, &cause));
    }
    QVERIFY2(cause.contains("taille de fichier maximale atteinte"), qPrintable(cause));
    QCOMPARE(FailingDisk::read(png), earlier);
    QCOMPARE(FailingDisk::entries(m_folder->path()), (QStringList{"serie.jpg", "serie.png"}));
}

void TestReplacingFileWriter::holderAppendingUnderItsLockWritesOnIntoTheFile_data()
{
    // Chooses the holder's kind of lock: flock() on the whole file when true, a record lock when
    // false. Linux keeps the two apart, so looking for one does not reveal the other.
    QTest::addColumn<bool>("wholeFile");
    QTest::newRow("flock") << true;
    QTest::newRow("lockf") << false;
}

// A process keeps the file open and appends to it line by line under its lock: what it
// appends after the write must land in the file, not in a former one no name reaches.
void TestReplacingFileWriter::holderAppendingUnderItsLockWritesOnIntoTheFile()
{
    QFETCH(bool, wholeFile);

    const QString path = m_folder->filePath("journal.txt");
    QVERIFY(FailingDisk::write(path, former));
    struct stat before{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    LineAppender holder(path, wholeFile ? OtherProcessLock::Kind::WholeFile : OtherProcessLock::Kind::Record);
    QVERIFY(holder.isReady());
    QVERIFY(holder.append("ligne 1"));
    QString cause;
    QVERIFY2(ReplacingFileWriter::write(path, "nouveau\n", &cause), qPrintable(cause));
    QVERIFY(holder.append("ligne 2"));
    QVERIFY(holder.append("ligne 3"));
    // "ligne 1" went away with the former content, while the two lines appended after the write
    // follow the new one.
    QCOMPARE(FailingDisk::read(path), QByteArray("nouveau\nligne 2\nligne 3\n"));
    struct stat after{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    // The same inode shows that the content went into the file the holder has open; a rename would
    // have put another node under the name.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(FailingDisk::entries(m_folder->path()), QStringList{"journal.txt"});
}

// The user moves the folder while a large content is written into it: nothing hidden stays
// in the moved folder.
void TestReplacingFileWriter::folderMovedDuringTheWriteKeepsNothingHidden()
{
    QVERIFY(QDir().mkpath(m_folder->filePath("avant")));
    const QString path = m_folder->filePath("avant/mesures.bin");
    QVERIFY(FailingDisk::write(path, former));
    const QByteArray content = noise(200000);
    ReplacingFileWriter writer(path);
    QVERIFY(writer.open());
    // Half of the content is written before the folder changes its name and half after, so the
    // writer is caught with its work under way.
    QCOMPARE(writer.device()->write(content.left(100000)), qint64(100000));
    QVERIFY(QDir(m_folder->path()).rename("avant", "après"));
    QCOMPARE(writer.device()->write(content.mid(100000)), qint64(100000));
    const bool committed = writer.commit();
    const QString moved = m_folder->filePath("après/mesures.bin");
    // Into the file the user chose, wherever it went; or refused with the file as it was.
    QCOMPARE(FailingDisk::read(moved), committed ? content : former);
    QVERIFY(committed || !writer.errorString().isEmpty());
    // The writer is still alive here: its hidden file must be gone once commit() returns, without
    // waiting for the destructor.
    QCOMPARE(FailingDisk::entries(m_folder->filePath("après")), QStringList{"mesures.bin"});
    // Nothing may have been made again under the old folder name.
    QVERIFY(!QFileInfo::exists(path));
}

// Flags set on the file (no dump, no access time; no copy-on-write on btrfs) belong to its
// node: they stay with the file.
void TestReplacingFileWriter::inodeFlagsStayWithTheFile()
{
    const QString path = m_folder->filePath("sauvegarde.dat");
    QVERIFY(FailingDisk::write(path, former));
    const QByteArray name = QFile::encodeName(path);
    const int flags = FS_NODUMP_FL | FS_NOATIME_FL;
    // Opens the file by name at each call, so after the write it reads the flags of whatever node
    // bears the name by then.
    const auto flagsOf = [&name] {
        int found = -1;
        const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor >= 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &found) != 0)
            found = -1;
        ::close(descriptor);
        return found;
    };
    {
        const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        // The call that sets flags replaces the whole set, so the ones already there are read
        // first and the two are added to them.
        int set = flagsOf() | flags;
        const bool done = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_SETFLAGS, &set) == 0;
        // Taken before close(), which may change errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(descriptor);
        if (!done)
            QSKIP(qPrintable("the test folder's file system does not take chattr +d +A: " + why));
    }
    struct stat before{};
    QCOMPARE(::stat(name.constData(), &before), 0);
    QString cause;
    QVERIFY2(ReplacingFileWriter::write(path, "nouveau\n", &cause), qPrintable(cause));
    QCOMPARE(FailingDisk::read(path), QByteArray("nouveau\n"));
    QCOMPARE(flagsOf() & flags, flags);
    struct stat after{};
    QCOMPARE(::stat(name.constData(), &after), 0);
    // The flags could also have been copied to a new node; the inode number shows that the file
    // kept its own.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(FailingDisk::entries(m_folder->path()), QStringList{"sauvegarde.dat"});
}

// Serves both as the test program and as the other writers it starts.
int main(int argc, char** argv)
{
    // The other writers are this program, started again.
    if (argc > 1 && qstrcmp(argv[1], "--other-writer") == 0) {
        QCoreApplication app(argc, argv);
        // Leaves out the program's name and the switch, so the target's path comes first in the
        // list.
        return runOtherWriter(app.arguments().mid(2));
    }
    // Comes before QApplication, whose constructor already reads the environment.
    TestSetup::prepareEnvironment();
    QApplication app(argc, argv);
    TestSetup setup;
    TestReplacingFileWriter test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_replacingfilewriter.moc"
