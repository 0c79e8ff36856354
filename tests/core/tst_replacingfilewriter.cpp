#include "DiskSituation.h"
#include "FailingDisk.h"
#include "TestSetup.h"

#include "io/ReplacingFileWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QIODevice>
#include <QRandomGenerator>
#include <QTemporaryDir>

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
    void writersOfOneTargetDoNotTakeEachOthersFile();
    void imageIsWrittenWholeOrNotAtAll();

private:
    QScopedPointer<QTemporaryDir> m_folder;
};

namespace
{
const QByteArray former("le fichier d'avant\n");

QByteArray noise(int size)
{
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}
}

void TestReplacingFileWriter::init()
{
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
}

void TestReplacingFileWriter::wholeFileReplacesTheFormerOneWithItsPermissions()
{
    const QString path = m_folder->filePath("document.rtf");
    QVERIFY(FailingDisk::write(path, former));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QByteArray content = noise(300000);
    {
        ReplacingFileWriter file(path);
        QVERIFY(file.open());
        QCOMPARE(file.device()->write(content), qint64(content.size()));
        // Until it is whole the former file stands, and the new one is hidden beside it.
        QCOMPARE(FailingDisk::read(path), former);
        QCOMPARE(FailingDisk::entries(m_folder->path()).size(), 2);
        QVERIFY(FailingDisk::entries(m_folder->path()).first().startsWith(".document.rtf."));
        QVERIFY(file.commit());
        QVERIFY(file.errorString().isEmpty());
    }
    QCOMPARE(FailingDisk::read(path), content);
    QCOMPARE(FailingDisk::entries(m_folder->path()), QStringList{"document.rtf"});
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

void TestReplacingFileWriter::failureKeepsTheFormerFileAndSaysWhy()
{
    QFETCH(QString, disk);
    QFETCH(QString, cause);

    QString folder = m_folder->filePath("out");
    QVERIFY(QDir().mkpath(folder));
    QString path = folder + "/image.png";
    QVERIFY(FailingDisk::write(path, former));
    if (disk == "file as folder") {
        path = path + "/image.png";
    } else if (disk == "missing") {
        path = folder + "/absent/image.png";
    } else if (disk == "read-only folder") {
        path = folder + "/nouvelle.png";
    } else if (disk == "loop") {
        QVERIFY(QFile::link("boucle2", folder + "/boucle1"));
        QVERIFY(QFile::link("boucle1", folder + "/boucle2"));
        path = folder + "/boucle1";
    }
    QVERIFY(QFile::setPermissions(m_folder->path(), QFileDevice::Permissions(0x7755)));
    QVERIFY(FailingDisk::giveTo(folder, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());
    QVERIFY(FailingDisk::giveTo(folder + "/image.png", FailingDisk::userId(), FailingDisk::groupId())
            || !FailingDisk::canGiveAway());
    if (disk.startsWith("read-only folder"))
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QStringList before = FailingDisk::entries(folder);

    bool committed = true;
    QString error;
    {
        const FailingDisk::AsUser user;
        QScopedPointer<FailingDisk::SizeLimit> limit(disk.endsWith("full") ? new FailingDisk::SizeLimit(10000) : nullptr);
        ReplacingFileWriter file(path);
        committed = file.open() && file.device()->write(noise(50000)) == 50000 && file.commit();
        error = file.errorString();
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!committed);
    QVERIFY2(error.contains(cause), qPrintable(error));
    QCOMPARE(FailingDisk::read(folder + "/image.png"), former);
    QCOMPARE(FailingDisk::entries(folder), before);
}

void TestReplacingFileWriter::everyDiskSituation_data()
{
    DiskSituation::addRows();
}

void TestReplacingFileWriter::everyDiskSituation()
{
    const QByteArray content = noise(300000);
    const DiskSituation disk(m_folder->path(), "document.rtf", former);
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    bool written = false;
    QString cause;
    disk.run([&] {
        ReplacingFileWriter file(disk.path());
        // Written in pieces, as the report and the download are.
        written = file.open();
        for (int at = 0; written && at < content.size(); at += 4096)
            written = file.device()->write(content.mid(at, 4096)) >= 0;
        written = written && file.commit();
        cause = file.errorString();
    });
    disk.verify(written, written ? QStringList() : QStringList{cause},
                [&content](const QByteArray& read) { return read == content; });
}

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
    QVERIFY2(second.commit(), qPrintable(second.errorString()));
    QVERIFY2(first.commit(), qPrintable(first.errorString()));
    QCOMPARE(FailingDisk::read(path), QByteArray("premier"));
    QCOMPARE(FailingDisk::entries(m_folder->path()), QStringList{"document.rtf"});
}

void TestReplacingFileWriter::imageIsWrittenWholeOrNotAtAll()
{
    QImage image(400, 300, QImage::Format_RGB32);
    const QByteArray pixels = noise(image.sizeInBytes());
    std::copy(pixels.constBegin(), pixels.constEnd(), reinterpret_cast<char*>(image.bits()));
    const QString png = m_folder->filePath("serie.png");
    const QString jpg = m_folder->filePath("serie.jpg");
    QString cause;
    QVERIFY(ReplacingFileWriter::writeImage(image, png, &cause));
    QVERIFY(ReplacingFileWriter::writeImage(image, jpg, &cause));
    QCOMPARE(QImageReader(png).format(), QByteArray("png"));
    QCOMPARE(QImageReader(jpg).format(), QByteArray("jpeg"));
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), image);

    const QByteArray earlier = FailingDisk::read(png);
    QImage other = image.mirrored();
    {
        FailingDisk::SizeLimit limit(16384);
        QVERIFY(!ReplacingFileWriter::writeImage(other, png, &cause));
    }
    QVERIFY2(cause.contains("taille de fichier maximale atteinte"), qPrintable(cause));
    QCOMPARE(FailingDisk::read(png), earlier);
    QCOMPARE(FailingDisk::entries(m_folder->path()), (QStringList{"serie.jpg", "serie.png"}));
}

HALVOREN_TEST_MAIN(TestReplacingFileWriter)
#include "tst_replacingfilewriter.moc"
