/*
 * Checks the signal file format in both directions: bytes that CSignal writes are compared with
 * literal hex or fixture-built headers, and sound or damaged fixture files are read back through
 * CSignal. The layout relied on is a header whose 16-bit length H stands at offset 6. For integer
 * types a table of 32-bit block offsets follows, closed by an entry equal to the file's size, then
 * the compressed blocks; float and double samples follow the header raw. Qt Test pairs a slot with
 * the _data slot of the same name. The tests share one temporary folder, so a repeated file name
 * overwrites the earlier file.
 */
#include "TestSetup.h"

#include "SignalFileFixture.h"

#include "signalfile/CSignal.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cmath>

using namespace Halvoren::Core::SignalFile;
using namespace SignalFileFixture;

namespace {

QByteArray hex(const char* bytes, int size)
{
    return QByteArray(bytes, size).toHex(' ');
}

// Encodes one group of 32-bit samples against `previous`.
QByteArray group32(int previous, const QVector<int>& samples)
{
    // The samples go through a real CSignal because Compress32 reads them from its buffer. The
    // frequency and the start time play no part in the codes.
    CSignal signal;
    signal.Create(CSignal::Long, 100.0f, CTime(), samples.size());
    for (int i = 0; i < samples.size(); ++i)
        signal.SetSample(i, samples[i]);
    // A group starts with a 32-bit word of two-bit codes, so it holds at most 16 samples. At four
    // bytes a sample the worst case is 4 + 64 = 68 bytes, which fits here; callers must not pass
    // more than one group.
    char out[128];
    char* source = signal.DataPtr();
    const int size = signal.Compress32(source, out, samples.size(), previous);
    return QByteArray(out, size);
}

// Builds a repeating pattern that forces jumps of many sizes while staying inside the range of the
// type. Type 0 gives 8-bit limits, 1 gives 16-bit limits and any other value 32-bit limits, so
// callers map the floating types to a smaller one first.
QVector<int> extremes(int type, int count)
{
    const int low = type == 0 ? -128 : type == 1 ? -32768 : INT_MIN;
    const int high = type == 0 ? 127 : type == 1 ? 32767 : INT_MAX;
    QVector<int> values;
    for (int i = 0; i < count; ++i) {
        // For type 1 the first eight values are -32768, 32767, 0, -1, 32763, 60, -32767, -32768.
        // The jump from low to high overflows a signed difference of the same width, and the step
        // from low + 1 back to low is just -1, so the widest and the narrowest cases stand close
        // together.
        switch (i % 7) {
        case 0: values.append(low); break;
        case 1: values.append(high); break;
        case 2: values.append(0); break;
        case 3: values.append(i % 3 - 1); break;
        case 4: values.append(high - i % 5); break;
        // The product modulo 250, less 125, stays within -125 to 124, so it fits even an 8-bit
        // sample.
        case 5: values.append(i * 37 % 250 - 125); break;
        default: values.append(low + 1); break;
        }
    }
    return values;
}

} // namespace

class TestSignalFileFormat : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object is destroyed. Because the tests share it, a
    // leftover .tmp file from one test would also fail the later checks that look for such files.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Returns the bytes by value: keep them in a variable, or use constData() within the same full
    // expression, since the pointer dies with the array.
    QByteArray name(const QString& fileName) const { return path(fileName).toUtf8(); }

private Q_SLOTS:
    void workedExample()
    {
        // The differences are 3, 100 and -2, needing a nibble, a byte and a nibble. Their codes
        // 00, 01, 00 fill the word from its top bits, giving 10 00 00 00; the items 3, 64 and e
        // then follow without gaps as 36 4e.
        QCOMPARE(group32(1000, {1003, 1103, 1101}).toHex(' '), QByteArray("10 00 00 00 36 4e"));
    }

    void codesOfGroups_data()
    {
        QTest::addColumn<int>("previous");
        QTest::addColumn<QVector<int>>("samples");
        QTest::addColumn<QByteArray>("expected");
        // 5, 300, 5, 300: the 16-bit items start in a low half, then in the fourth byte's high half.
        QTest::newRow("mixed widths") << 0 << QVector<int>{5, 305, 310, 610}
                                      << QByteArray("22 00 00 00 50 12 c5 01 2c");
        // Fifteen nibbles: the last byte is padded with a zero low half.
        QTest::newRow("padding") << 0 << QVector<int>(15, 1)
                                 << QByteArray("00 00 00 00 10 00 00 00 00 00 00 00");
        // INT_MIN minus INT_MAX wraps to +1 in 32 bits, so a nibble is enough. The decoder has to
        // add with the same wrapping to get the sample back.
        QTest::newRow("wrap to +1") << INT_MAX << QVector<int>{INT_MIN} << QByteArray("00 00 00 00 10");
        // 100000 does not fit a signed 16-bit item, so code 11 is used, followed by four bytes
        // with the highest first.
        QTest::newRow("full value") << 0 << QVector<int>{100000} << QByteArray("c0 00 00 00 00 01 86 a0");
    }

    void codesOfGroups()
    {
        QFETCH(int, previous);
        QFETCH(QVector<int>, samples);
        QFETCH(QByteArray, expected);
        QCOMPARE(group32(previous, samples).toHex(' '), expected);
    }

    void narrowWidthCodes()
    {
        // A 16-bit jump from -32768 to 32767 is stored whole (code 10), never as a difference.
        CSignal shorts;
        shorts.Create(CSignal::Short, 1.0f, CTime(), 2);
        shorts.SetSample(0, -32768);
        shorts.SetSample(1, 32767);
        char out[64];
        char* source = shorts.DataPtr();
        // A block opens with its first sample whole, here 80 00, and the code word covers the
        // samples after it. In 16 bits the jump would wrap to -1 and look like a nibble; the
        // expected code 10 shows that the range is tested before any wrapping.
        QCOMPARE(hex(out, shorts.CompressBloc(source, out, 2)), QByteArray("80 00 80 00 00 00 7f ff"));

        // 8-bit: one code bit per sample, 1 for a nibble difference, 0 for the full byte.
        CSignal chars;
        chars.Create(CSignal::Char, 1.0f, CTime(), 3);
        chars.SetSample(0, 10);
        chars.SetSample(1, 3);
        chars.SetSample(2, -100);
        source = chars.DataPtr();
        // From 10 to 3 is -7, the nibble 9, with code bit 1. The next sample is stored as its own
        // value, -100 = 9c, with code bit 0, although the difference of -103 would also fit a
        // byte. The items 9 and 9c make 99 c0 after padding.
        QCOMPARE(hex(out, chars.CompressBloc(source, out, 3)), QByteArray("0a 80 00 00 00 99 c0"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        for (int type : {0, 1, 2}) {
            // The counts sit on the edges of the format: no block, a lone whole sample, one whole
            // sample plus a full group of 16 codes (17), a full block (256) and a second block
            // with a single sample (257). 1000 leaves a last block of 232 samples.
            for (int count : {0, 1, 2, 16, 17, 256, 257, 1000}) {
                QTest::addRow("type %d, %d samples", type, count) << type << count;
            }
        }
        for (int type : {3, 4}) {
            for (int count : {0, 1, 257}) {
                QTest::addRow("type %d, %d samples", type, count) << type << count;
            }
        }
    }

    void roundTrip()
    {
        QFETCH(int, type);
        QFETCH(int, count);
        // The floating types take the 16-bit pattern because a float holds those integers exactly.
        // The 32-bit limits would be rounded in a float and break the exact comparison below.
        const QVector<int> values = extremes(type > CSignal::Long ? CSignal::Short : type, count);
        CSignal written;
        written.SetSta("STA");
        written.SetChan("HHZ");
        QCOMPARE(written.Create(type, 100.0f, CTime(5, 3, 2024, 10, 0, 0, 0), count), 0);
        for (int i = 0; i < count; ++i)
            written.SetSample(i, values[i]);
        const QByteArray file = name(QStringLiteral("round-%1-%2.sig").arg(type).arg(count));
        QCOMPARE(written.Write(file.constData()), 0);

        CSignal read;
        QCOMPARE(read.Read(file.constData()), count);
        QCOMPARE(read.SampleType(), short(type));
        QCOMPARE(read.NbSampleFile(), count);
        QCOMPARE(read.numberOfSamples(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(read.Sample(i), double(values[i]));

        // The table has one entry per block and one past the last, which is the file's size.
        const QByteArray bytes = load(QString::fromUtf8(file));
        // H comes from the file itself, so the offsets below hold whatever length the header
        // strings give it.
        const int H = fieldAt<short>(bytes, 6);
        if (type >= CSignal::Float) {
            QCOMPARE(bytes.size(), H + count * (type == CSignal::Float ? 4 : 8)); // raw samples
            return;
        }
        // Rounds up to whole blocks of 256: 0 samples give 0 blocks, 256 give 1 and 257 give 2.
        const int blocks = (count + 255) / 256;
        // The first entry points just past the table. With 257 samples the table has three
        // entries, so the first block starts at H + 12.
        QCOMPARE(fieldAt<int>(bytes, H), H + 4 * (blocks + 1));
        QCOMPARE(fieldAt<int>(bytes, H + 4 * blocks), bytes.size());
        if (count == 257)
            QCOMPARE(bytes.size() - fieldAt<int>(bytes, H + 4), 1 << type); // the last block is one whole sample
    }

    void headerIsWrittenByteForByte()
    {
        CSignal signal;
        // Names and unit are longer than what is stored, to show how they are cut: the station to
        // six characters, the channel at its space, the unit to eleven characters with its inner
        // spaces kept.
        signal.SetSta("STATION1");
        signal.SetChan("HH Z");
        signal.SetUnit("m/s 2 x/y/zz");
        QCOMPARE(signal.Create(CSignal::Long, 3.0f, CTime(730422, 1000), 100), 0);
        signal.SetSensibility(0.5f);
        const QByteArray file = name(QStringLiteral("header.sig"));
        QCOMPARE(signal.Write(file.constData()), 0);

        Header expected;
        expected.frequency = 3.0f;
        expected.sensitivity = 0.5f;
        expected.beginDay = 730422;
        expected.beginMs = 1000;
        expected.endDay = 730422;
        expected.endMs = 1000 + 33333; // trunc(100000 / 3)
        expected.channel = "HH";
        expected.station = "STATIO";
        expected.unit = "m/s 2 x/y/z";
        const QByteArray header = headerBytes(expected);
        // The fixture builds the expected bytes independently of CSignal, so an error made alike
        // in writing and reading cannot hide here. Only the header is compared; the table and the
        // blocks after it are left out.
        QCOMPARE(load(QString::fromUtf8(file)).left(header.size()).toHex(' '), header.toHex(' '));

        // 100 samples at 3 Hz span 33333 ms, which reads back as 99.999 -> 100 samples.
        CSignal read;
        QCOMPARE(read.ReadHeader(file.constData()), 0);
        // The file stores times rather than a count, so the count is derived from the span and
        // must be rounded. Truncating 99.999 would lose the last sample.
        QCOMPARE(read.NbSampleFile(), 100);
        QCOMPARE(QByteArray(read.Chan()), QByteArray("HH"));
        QCOMPARE(QByteArray(read.Sta()), QByteArray("STATIO"));
        QCOMPARE(QByteArray(read.Unit()), QByteArray("m/s 2 x/y/z"));
    }

    void emptyIntegerFileHasOneTableEntry()
    {
        CSignal signal;
        QCOMPARE(signal.Create(CSignal::Long, 100.0f, CTime(738000, 0), 0), 0);
        const QByteArray file = name(QStringLiteral("empty.sig"));
        QCOMPARE(signal.Write(file.constData()), 0);
        const QByteArray bytes = load(QString::fromUtf8(file));
        const int H = fieldAt<short>(bytes, 6);
        // With no blocks the closing entry is the first one as well: it holds H + 4, which is both
        // the end of the table and the size of the file.
        QCOMPARE(bytes.size(), H + 4);
        QCOMPARE(fieldAt<int>(bytes, H), H + 4);
        CSignal read;
        // An empty file is a valid result of zero samples, distinct from the error codes.
        QCOMPARE(read.Read(file.constData()), 0);
    }

    void readsEitherByteOrderAndOlderVersions_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("sensitivity");
        for (bool big : {false, true}) {
            const char* order = big ? "MM" : "II";
            // The rows expect a sensitivity of 1.0 from version 100 and 2.5 from the later
            // versions. The test sets none in the header, so 2.5 has to agree with the default in
            // Header.
            QTest::addRow("%s v100 long", order) << big << 100 << 2 << 1.0f;
            QTest::addRow("%s v101 short", order) << big << 101 << 1 << 2.5f;
            QTest::addRow("%s v102 char", order) << big << 102 << 0 << 2.5f;
            QTest::addRow("%s v102 float", order) << big << 102 << 3 << 2.5f;
            QTest::addRow("%s v102 double", order) << big << 102 << 4 << 2.5f;
        }
    }

    void readsEitherByteOrderAndOlderVersions()
    {
        QFETCH(bool, bigEndian);
        QFETCH(int, version);
        QFETCH(int, type);
        QFETCH(float, sensitivity);
        Header h;
        h.bigEndian = bigEndian;
        h.version = version;
        h.type = static_cast<short>(type);
        h.comment = "note";
        // 300 samples go past one block of 256, so the table and the start of a second block are
        // read in both byte orders too. Types other than 0 use 16-bit values, which a float holds
        // exactly.
        const QVector<int> values = extremes(type == 0 ? 0 : 1, 300);
        QByteArray bytes;
        if (type == CSignal::Float)
            bytes = rawFile<float>(h, QVector<float>(values.begin(), values.end()));
        else if (type == CSignal::Double)
            bytes = rawFile<double>(h, QVector<double>(values.begin(), values.end()));
        else
            bytes = integerFile(h, values);
        const QString file = path(QStringLiteral("order.sig"));
        QVERIFY(save(file, bytes));

        CSignal read;
        QCOMPARE(read.Read(file.toUtf8().constData()), values.size());
        QCOMPARE(read.ToInvert(), bigEndian);
        QCOMPARE(read.Sensibility(), sensitivity);
        QCOMPARE(read.Freq(), 100.0f);
        // The frequency, start time and station compared here are not set above: they are the
        // fixture's defaults, and changing those means changing these lines.
        QCOMPARE(read.BegTimeFile(), CTime(738000, 3600000));
        QCOMPARE(QByteArray(read.Sta()), QByteArray("STA01"));
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(read.Sample(i), double(values[i]));
    }

    void windowSnapsToTheSampleGrid()
    {
        QVector<int> values;
        // The values rise by 3 per sample and do not repeat, so a window that is off by one sample
        // gives a wrong value and not a chance match.
        for (int i = 0; i < 1000; ++i)
            values.append(i * 3 - 700);
        Header h; // 100 Hz from day 738000 at 01:00:00.000
        QVERIFY(save(path(QStringLiteral("grid.sig")), integerFile(h, values)));
        const QByteArray file = name(QStringLiteral("grid.sig"));

        CSignal signal;
        // The header must be loaded before a read by time, which gives the times and the sample
        // grid to cut the window from.
        QCOMPARE(signal.ReadHeader(file.constData()), 0);
        // 0.4 sample period after sample 300 starts at sample 300; the end moves down too.
        const CTime begin = CTime(738000, 3600000 + 3004);
        // One sample lasts 10 ms: 3004 ms falls to sample 300 and 3509 ms to sample 350. The end
        // is exclusive, so 350 - 300 = 50 samples are read, 300 to 349.
        QCOMPARE(signal.Read(begin, CTime(738000, 3600000 + 3509)), 50);
        QCOMPARE(signal.BegTime(), CTime(738000, 3603000));
        QCOMPARE(signal.EndTime(), CTime(738000, 3603500));
        QCOMPARE(signal.Sample(0), double(values[300]));
        QCOMPARE(signal.Sample(49), double(values[349]));

        // A window that runs past the file's end delivers only the stored samples.
        QCOMPARE(signal.Read(CTime(738000, 3600000 + 9000), 5000), 100);
        QCOMPARE(signal.Sample(99), double(values[999]));
        QCOMPARE(signal.Read(CTime(738000, 3600000 - 10), 100), ErrParam);

        // The whole file keeps the stored end time.
        QCOMPARE(signal.Read(file.constData()), 1000);
        QCOMPARE(signal.EndTimeFile(), CTime(738000, 3610000));
    }

    // The smallest block there is: a single 8-bit sample is stored whole, with no code word after
    // it, so a reader must not expect one.
    void oneByteBlock()
    {
        CSignal signal;
        QCOMPARE(signal.Create(CSignal::Char, 10.0f, CTime(738000, 0), 1), 0);
        signal.SetSample(0, -7);
        const QByteArray file = name(QStringLiteral("one.sig"));
        QCOMPARE(signal.Write(file.constData()), 0);
        CSignal read;
        QCOMPARE(read.Read(file.constData()), 1);
        QCOMPARE(read.Sample(0), -7.0);
    }

    void damagedFilesGiveTheirCode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("headerResult");
        QTest::addColumn<int>("readResult");

        // The 600 samples make blocks of 256, 256 and 88. Each altered header starts again from
        // this one, so a row has a single cause for its failure; rows that follow without a reset
        // overwrite the same field.
        Header good;
        const QVector<int> values = extremes(2, 600);
        const QByteArray valid = integerFile(good, values);
        const int H = fieldAt<short>(valid, 6);
        QTest::newRow("valid") << valid << 0 << 600;

        Header h = good;
        h.magic = "ELVA";
        QTest::newRow("magic") << integerFile(h, values) << int(ErrFormat) << int(ErrFormat);
        h = good;
        h.version = 103;
        QTest::newRow("version 103") << integerFile(h, values) << int(ErrFormat) << int(ErrFormat);
        // A file that ends too early gives ErrFile, while a field with an impossible value gives
        // ErrFormat. The two cuts fall in the fixed prefix and in the rest of the header.
        QTest::newRow("short prefix") << valid.left(9) << int(ErrFile) << int(ErrFile);
        QTest::newRow("short body") << valid.left(H - 3) << int(ErrFile) << int(ErrFile);
        h = good;
        h.headerLength = 30; // the strings run past the body
        QTest::newRow("fields past H") << integerFile(h, values) << int(ErrFile) << int(ErrFile);
        h.headerLength = 8;
        QTest::newRow("H below prefix") << integerFile(h, values) << int(ErrFormat) << int(ErrFormat);
        // 40000 - 65536 = -25536.
        h.headerLength = 40000; // reads as a negative 16-bit value
        QTest::newRow("H negative") << integerFile(h, values) << int(ErrFormat) << int(ErrFormat);
        h = good;
        h.type = 7;
        // The header alone is enough for these rows, since the field is rejected before any sample
        // is needed.
        QTest::newRow("type") << headerBytes(h) << int(ErrFormat) << int(ErrFormat);
        h = good;
        h.samplesPerBlock = 0;
        QTest::newRow("block length 0") << headerBytes(h) << int(ErrFormat) << int(ErrFormat);
        h = good;
        h.frequency = 0.0f;
        QTest::newRow("frequency 0") << headerBytes(h) << int(ErrFormat) << int(ErrFormat);
        h.frequency = std::nanf("");
        QTest::newRow("frequency NaN") << headerBytes(h) << int(ErrFormat) << int(ErrFormat);
        h = good;
        h.endDay = h.beginDay - 1;
        QTest::newRow("end before begin") << headerBytes(h) << int(ErrFormat) << int(ErrFormat);
        h = good;
        h.endDay = h.beginDay + 1; // a later day, but its milliseconds take the end back
        // One day adds 86,400,000 ms and this takes 200,000,000 away, so the end falls before the
        // start even though its day is later. Comparing the days alone would let the header pass.
        h.endMs = -200000000;
        QTest::newRow("span reversed by milliseconds") << headerBytes(h) << int(ErrFormat) << int(ErrFormat);
        QTest::newRow("fuzzer: reversed span") << load(TestSetup::testData(QStringLiteral("signalfile/fuzz-reversed-span.sig")))
                                               << int(ErrFormat) << int(ErrFormat);
        h = good;
        // The header is consistent in itself, so ReadHeader accepts it. Read has to hold the
        // announced count against the size of the file before it relies on it.
        h.endDay = h.beginDay + 20; // millions of samples announced by a header alone
        QTest::newRow("count beyond the file") << headerBytes(h) << 0 << int(ErrFile);

        h = good;
        // 600 samples in blocks of 4 make 150 blocks and a table of 151 entries, or 604 bytes, so
        // a cut 400 bytes after the header falls inside the table.
        h.samplesPerBlock = 4;
        QTest::newRow("table cut") << integerFile(h, values).left(H + 400) << 0 << int(ErrFile);
        QByteArray backwards = valid;
        std::memcpy(backwards.data() + H + 4, backwards.constData() + H, 4);
        int second = fieldAt<int>(valid, H + 4) - 1;
        std::memcpy(backwards.data() + H + 4, &second, 4);
        second = fieldAt<int>(valid, H) - 1;
        // Entry 1 ends up one below entry 0, which would give the first block a length of -1.
        std::memcpy(backwards.data() + H + 4, &second, 4);
        QTest::newRow("table backwards") << backwards << 0 << int(ErrFormat);
        QByteArray inside = valid;
        const int beforeTable = H;
        // Entry 0 now points at the table's own first byte, where no block can begin.
        std::memcpy(inside.data() + H, &beforeTable, 4);
        QTest::newRow("block inside table") << inside << 0 << int(ErrFormat);
        QByteArray huge = valid;
        // A block of 256 long samples takes at most 1088 bytes: 4 for the first sample, 255 * 4
        // for the others and 16 code words of 4. An extra 5000 bytes cannot belong to one.
        const int far = fieldAt<int>(valid, H + 4) + 5000;
        std::memcpy(huge.data() + H + 4, &far, 4);
        QTest::newRow("block too large") << huge << 0 << int(ErrFormat);
        // A file cut short gives what it holds and nothing past the cut.
        const int thirdBlock = fieldAt<int>(valid, H + 8);
        QTest::newRow("cut at a block's end") << valid.left(thirdBlock) << 0 << 512;
        QTest::newRow("cut in a block's first sample") << valid.left(thirdBlock + 2) << 0 << 512;
        Header raw = good;
        raw.type = CSignal::Float;
        const QByteArray floats = rawFile<float>(raw, QVector<float>(600, 1.5f));
        // 300 floats are complete and the two bytes after them are part of another, which is
        // dropped.
        QTest::newRow("raw samples cut") << floats.left(fieldAt<short>(floats, 6) + 4 * 300 + 2) << 0 << 300;
    }

    void damagedFilesGiveTheirCode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, headerResult);
        QFETCH(int, readResult);
        const QString file = path(QStringLiteral("damaged.sig"));
        QVERIFY(save(file, bytes));
        CSignal signal;
        QCOMPARE(signal.ReadHeader(file.toUtf8().constData()), headerResult);
        // Read by file name loads the header itself, so it reports its own code even after
        // ReadHeader has failed on the same object.
        QCOMPARE(signal.Read(file.toUtf8().constData()), readResult);
    }

    void corruptSixteenBitCode()
    {
        Header h;
        h.type = CSignal::Short;
        QByteArray bytes = integerFile(h, QVector<int>{1, 2, 3});
        const int H = fieldAt<short>(bytes, 6);
        const int firstBlock = fieldAt<int>(bytes, H);
        // The first two bytes of the block are the whole first sample, so the code word starts at
        // offset 2. C0 puts 11 in its top two bits, the code of the second sample.
        bytes[firstBlock + 2] = char(0xC0); // code 11 is never written in 16-bit blocks
        QVERIFY(save(path(QStringLiteral("code11.sig")), bytes));
        // The block is damaged, not the file: its samples are told as not held, the samples
        // of the other blocks would keep their times.
        CSignal signal;
        // The count stays 3 although nothing could be used. The whole block is reported as not
        // held, including the first sample, which stands before the bad code.
        QCOMPARE(signal.Read(name(QStringLiteral("code11.sig")).constData()), 3);
        QCOMPARE(signal.UnheldSamples(), (std::vector<std::pair<int, int>>{{0, 3}}));
    }

    void missingFile()
    {
        CSignal signal;
        QCOMPARE(signal.ReadHeader(name(QStringLiteral("absent.sig")).constData()), ErrFile);
        // With no header loaded there is no sample grid to place a time on, so the request is a
        // parameter error and not a file error.
        QCOMPARE(signal.Read(CTime(), 10), ErrParam);
    }

    void writeReplacesTargetThroughTemporaryFile()
    {
        const QString target = path(QStringLiteral("replace.sig"));
        QVERIFY(save(target, "old content"));
        CSignal signal;
        QCOMPARE(signal.Create(CSignal::Long, 50.0f, CTime(738000, 0), 10), 0);
        QCOMPARE(signal.Write(target.toUtf8().constData()), 0);
        QVERIFY(load(target).startsWith("ELVO"));
        // The rename must consume the temporary file; one left behind would still be listed here.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.tmp")}), QStringList());
    }

    void failedWriteLeavesNoTemporaryFile()
    {
        // The target is a folder: the final rename fails after the whole file was written.
        QDir(m_dir.path()).mkdir(QStringLiteral("occupied.sig"));
        CSignal signal;
        QCOMPARE(signal.Create(CSignal::Long, 50.0f, CTime(738000, 0), 10), 0);
        QCOMPARE(signal.Write(name(QStringLiteral("occupied.sig")).constData()), ErrFile);
        // The folder must survive the failed rename: the writer may not remove what stands at the
        // target.
        QVERIFY(QFileInfo(path(QStringLiteral("occupied.sig"))).isDir());
        // This failure comes earlier than the one above: in a folder that does not exist no file
        // can be created at all.
        QCOMPARE(signal.Write(name(QStringLiteral("no-such-folder/x.sig")).constData()), ErrFile);
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.tmp")}), QStringList());
    }

    void writeOutsideTheSamplesIsRefused()
    {
        CSignal signal;
        QCOMPARE(signal.Create(CSignal::Long, 10.0f, CTime(738000, 0), 10), 0);
        const QByteArray file = name(QStringLiteral("part.sig"));
        // At 10 Hz, 500 ms is sample 5, so 5 samples end exactly at the tenth and 6 would need an
        // eleventh. Unlike a read past the end of a file, a write is refused and not shortened.
        QCOMPARE(signal.Write(CTime(738000, 500), 5, file.constData()), 0);
        QCOMPARE(signal.Write(CTime(738000, 500), 6, file.constData()), ErrParam);
        QCOMPARE(signal.Write(CTime(738000, 0), -1, file.constData()), ErrParam);
    }

    void createChecksItsArguments()
    {
        CSignal signal;
        // Zero samples make a valid signal, as the empty file above needs, whereas a frequency of
        // zero or a negative count is refused.
        QCOMPARE(signal.Create(CSignal::Long, 100.0f, CTime(), 0), 0);
        QCOMPARE(signal.State(), std::uint8_t(CSignal::InMemory));
        QCOMPARE(QByteArray(signal.Sta()), QByteArray("?"));
        QCOMPARE(signal.Create(CSignal::Long, 0.0f, CTime(), 10), ErrParam);
        QCOMPARE(signal.Create(CSignal::Long, 10.0f, CTime(), -1), ErrParam);
    }
};

HALVOREN_TEST_MAIN(TestSignalFileFormat)
#include "tst_signalfileformat.moc"
