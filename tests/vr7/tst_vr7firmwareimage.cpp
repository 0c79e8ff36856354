/*
 * Checks the pure functions that turn a firmware file into what the VR7 is sent: padding, size
 * word, checksum, letter coding, and the refusal of files that are not firmware. They need neither
 * device nor source, so each test hands over bytes and compares the result. The size word at
 * offset 20, which is also the slot of the sixth exception vector, links the cases: the image
 * functions overwrite it and the refusal ignores it.
 */
#include "FirmwareImageFiles.h"
#include "TestSetup.h"

#include "Utils/VR7FirmwareImage.h"

#include <QtEndian>

class TestVR7FirmwareImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void updateImageIsPaddedAndSized_data();
    void updateImageIsPaddedAndSized();
    void checksumIsTheXorOfLittleEndianWords();
    void blockLettersCodeNibblesAndFillWithP();
    void factoryImageKeepsTheFileButItsSizeWord();
    void refusalJudgesTheExceptionVectors_data();
    void refusalJudgesTheExceptionVectors();
};

void TestVR7FirmwareImage::updateImageIsPaddedAndSized_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("sizeWord");
    QTest::addColumn<quint32>("checksum");

    // Traced: the third word holds two zero bytes and two of padding, 0xFFFF0000, and the size
    // word is 0x0000000A. The 15836 words of pure padding are even in number and cancel out, which
    // leaves 0xFFFF000A.
    QTest::newRow("10 zero bytes") << QByteArray(10, '\0') << QByteArray::fromHex("0a000000") << quint32(0xFFFF000Au);
    // 15840 words of 0x01010101 but the size word: an even count of them cancels out.
    QTest::newRow("whole area") << QByteArray(VR7FirmwareImage::ImageSize, '\x01') << QByteArray::fromHex("80f70000")
                                << quint32(0x01010101u ^ 0x0000F780u);
}

void TestVR7FirmwareImage::updateImageIsPaddedAndSized()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, sizeWord);
    QFETCH(quint32, checksum);

    const QByteArray image = VR7FirmwareImage::updateImage(file);
    QCOMPARE(image.size(), VR7FirmwareImage::ImageSize);
    // The word holds the length of the file before padding, little-endian: 63360 is 0xF780, stored
    // as 80 f7 00 00.
    QCOMPARE(image.mid(20, 4), sizeWord);
    QCOMPARE(image.left(qMin(file.size(), 20)), file.left(20));
    if (file.size() < 20)
        QCOMPARE(image.mid(file.size(), 20 - file.size()), QByteArray(20 - file.size(), '\xFF'));
    // A row's file must have at most 24 bytes or fill the whole area: for a length in between, the
    // expected value here would lack the padding.
    QCOMPARE(image.mid(24), file.size() > 24 ? file.mid(24) : QByteArray(image.size() - 24, '\xFF'));
    QCOMPARE(VR7FirmwareImage::checksum(image), checksum);
}

void TestVR7FirmwareImage::checksumIsTheXorOfLittleEndianWords()
{
    QCOMPARE(VR7FirmwareImage::checksum(QByteArray::fromHex("01020304")), quint32(0x04030201u));
    // The second word is 0x00000001, which clears the lowest bit of 0x04030201.
    QCOMPARE(VR7FirmwareImage::checksum(QByteArray::fromHex("01020304" "01000000")), quint32(0x04030200u));
    QCOMPARE(VR7FirmwareImage::checksum(QByteArray()), quint32(0));
}

void TestVR7FirmwareImage::blockLettersCodeNibblesAndFillWithP()
{
    const QByteArray letters = VR7FirmwareImage::blockLetters(QByteArray::fromHex("12ab00ff"));
    QCOMPARE(letters.size(), 2 * VR7FirmwareImage::BlockSize);
    // High nibble first, A for 0 up to P for 15: 0x12 gives BC, 0xab gives KL, 0x00 gives AA and
    // 0xff gives PP. Filling with P therefore equals padding with 0xFF bytes.
    QCOMPARE(letters.left(8), QByteArray("BCKLAAPP"));
    QCOMPARE(letters.mid(8), QByteArray(letters.size() - 8, 'P'));
    // The five bytes beyond the block are dropped. 0x5A gives FK, and replacing each FF pair
    // builds that sequence.
    QCOMPARE(VR7FirmwareImage::blockLetters(QByteArray(VR7FirmwareImage::BlockSize + 5, '\x5A')),
             QByteArray(2 * VR7FirmwareImage::BlockSize, 'F').replace("FF", "FK"));
}

void TestVR7FirmwareImage::factoryImageKeepsTheFileButItsSizeWord()
{
    QByteArray file(VR7FirmwareImage::ImageSize, '\x33');
    const QByteArray image = VR7FirmwareImage::factoryImage(file);
    QCOMPARE(image.size(), file.size());
    QCOMPARE(image.mid(20, 4), QByteArray::fromHex("80f70000"));
    QCOMPARE(image.left(20), file.left(20));
    QCOMPARE(image.mid(24), file.mid(24));
}

void TestVR7FirmwareImage::refusalJudgesTheExceptionVectors_data()
{
    QTest::addColumn<int>("vector");
    QTest::addColumn<quint32>("word");
    QTest::addColumn<bool>("taken");

    // The leading E means unconditional. 0x0A000006 differs from this word only in its condition
    // and 0xEB000006 only in its link bit, and both are refused below.
    QTest::newRow("reset as a branch") << 0 << quint32(0xEA000006u) << true;
    QTest::newRow("load of the program counter, offset back") << 3 << quint32(0xE51FF004u) << true;
    QTest::newRow("load of the program counter, offset on") << 7 << quint32(0xE59FF018u) << true;
    // The sixth vector is the size word's slot: anything goes there.
    QTest::newRow("sixth vector") << 5 << quint32(0x0000FFFFu) << true;
    QTest::newRow("conditional branch") << 1 << quint32(0x0A000006u) << false;
    QTest::newRow("branch with link") << 2 << quint32(0xEB000006u) << false;
    // Differs from the accepted 0xE59FF018 only in the destination register: 0 instead of F, the
    // program counter.
    QTest::newRow("load of another register") << 4 << quint32(0xE59F0018u) << false;
    QTest::newRow("erased flash") << 6 << quint32(0xFFFFFFFFu) << false;
    QTest::newRow("text") << 0 << qFromLittleEndian<quint32>("Note") << false;
}

void TestVR7FirmwareImage::refusalJudgesTheExceptionVectors()
{
    QFETCH(int, vector);
    QFETCH(quint32, word);
    QFETCH(bool, taken);

    // The unpatched image has to be accepted first, so that the verdict afterwards depends on the
    // one vector overwritten. Vector 3, for example, lies at offset 12.
    QByteArray file = FirmwareImageFiles::image(400);
    QVERIFY(VR7FirmwareImage::refusal(file).isEmpty());
    qToLittleEndian<quint32>(word, reinterpret_cast<uchar*>(file.data()) + 4 * vector);
    QCOMPARE(VR7FirmwareImage::refusal(file).isEmpty(), taken);
}

HALVOREN_TEST_MAIN(TestVR7FirmwareImage)
#include "tst_vr7firmwareimage.moc"
