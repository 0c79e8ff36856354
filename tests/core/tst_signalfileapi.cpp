/*
 * Checks the signal file's C-style entry points against files the tests write themselves, with
 * rounding, time windows, error codes and the trace all pinned to exact results. write() and
 * Window::read() wrap the long pointer-argument calls, so a test changes just the fields it is
 * about. Samples go out through ecrSigElvo and come back through litSigElvo2; the headers are also
 * read through getSignalInfo and CSignal, and the handle functions make and read a file of their
 * own. The files share one temporary folder and are told apart by name.
 */
#include "TestSetup.h"

#include "signalfile/SignalFileInternals.h"
#include "signalfile/CSignal.h"
#include "signalfile/SignalFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Halvoren::Core::SignalFile;

namespace {

// The begin time and description of a file written through ecrSigElvo.
struct Written
{
    int year = 2024, month = 5, day = 2, hour = 5, minute = 30;
    // The last half millisecond is there to be dropped: the file begins at 15.250 s.
    float second = 15.2505f;
    float frequency = 100.0f;
    float sensitivity = 0.25f;
    QByteArray station = "STA01";
    QByteArray channel = "HHZ";
    QByteArray unit = "Pa";
};

// Samples and description are copies, so the addresses handed to the call point at nothing the
// test still uses. A non-zero `debug` makes the call write its trace file.
int write(const QByteArray& name, std::vector<float> samples, Written w = Written(), int debug = 0)
{
    int nameLength = name.size();
    int count = static_cast<int>(samples.size());
    // A start value the call has to overwrite: a success that returned 0 and left it alone would
    // come out as 99999 below, and fail a comparison with 0.
    int error = 12345;
    const int result = ecrSigElvo(&debug, name.constData(), &nameLength, &w.year, &w.month, &w.day, &w.hour,
                                  &w.minute, &w.second, &error, w.station.constData(), w.channel.constData(),
                                  w.unit.constData(), &count, &w.sensitivity, &w.frequency, samples.data());
    return error == result ? result : 99999;
}

// The arguments of one litSigElvo2 call, inputs and outputs.
struct Window
{
    // Inputs that the call also fills in. Hour -1 asks for the file's own begin, and a date left
    // at zeros for the file's day; after a successful read they hold the begin of what was read.
    int year = 0, month = 0, day = 0, hour = -1, minute = 0;
    float second = 0.0f;
    // In seconds; -1 asks for the whole signal. On success it is replaced by the length really
    // read.
    float duration = -1.0f;
    // Counted in samples, not bytes: with 30, a longer request is cut to 30 samples.
    int bufferLength = 10000;
    int debug = 0;
    int error = 0;
    char station[32] = {};
    char channel[32] = {};
    char unit[32] = {};
    // Stays -1 when the call fails before reading, which tells a refusal from a successful read of
    // 0 samples.
    int samplesRead = -1;
    float sensitivity = 0.0f;
    float frequency = 0.0f;
    double fileBegin = 0.0;
    std::vector<float> buffer;

    int read(const QByteArray& name, int nameLength = -1)
    {
        // Eight elements more than the call is told of, all holding -777, so that a write past the
        // end shows as a changed marker instead of running out of the vector. The max() keeps a
        // negative length from turning into a huge unsigned size.
        buffer.assign(static_cast<std::size_t>(std::max(bufferLength, 0)) + 8, -777.0f);
        int length = nameLength >= 0 ? nameLength : name.size();
        return litSigElvo2(name.constData(), &length, &fileBegin, &year, &month, &day, &hour, &minute, &second,
                           &duration, &bufferLength, &debug, &error, station, channel, unit, &samplesRead,
                           &sensitivity, &frequency, buffer.data());
    }
};

// Whole numbers, which the file's rounding leaves as they are, and each different, so that a
// window read from the wrong place shows: index 200 holds -3000, index 201 holds -2990.
std::vector<float> ramp(int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back(static_cast<float>(i * 10 - 5000));
    return values;
}

} // namespace

class TestSignalFileApi : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files stay from one test to the next. A test needs a
    // file name of its own; the rows of windows() write theirs anew each time.
    QTemporaryDir m_dir;
    QByteArray name(const QString& fileName) const { return m_dir.filePath(fileName).toUtf8(); }

private Q_SLOTS:
    void version()
    {
        char buffer[64];
        // Without this fill a missing terminator could pass unseen: the text would run on into the
        // x's.
        std::memset(buffer, 'x', sizeof buffer);
        // The 20 characters of the name and version are padded with 19 blanks, and the terminator
        // comes after the 39 counted.
        QCOMPARE(getVersion(buffer), 39);
        QCOMPARE(QByteArray(buffer), QByteArray("zuvarivi v1.17-Win32").leftJustified(39, ' '));
    }

    void writtenFileReadsBack()
    {
        const QByteArray file = name(QStringLiteral("api.sig"));
        // Two halves, a value just under a half, a negative half, a whole number and one beyond 32
        // bits: one sample for each rounding case expected below.
        QCOMPARE(write(file, {1.5f, -1.5f, 2.4999f, -2.5f, 7.0f, 3e9f}), 0);

        int length = file.size();
        int error = -99;
        char station[32], channel[32], unit[32];
        float frequency = 0, sensitivity = 0;
        double begin = 0;
        int count = 0, type = 0;
        QCOMPARE(getSignalInfo(file.constData(), &length, &error, station, channel, unit, &frequency, &begin,
                               &count, &type, &sensitivity),
                 0);
        QCOMPARE(error, 0);
        QCOMPARE(QByteArray(station), QByteArray("STA01"));
        QCOMPARE(QByteArray(channel), QByteArray("HHZ"));
        QCOMPARE(QByteArray(unit), QByteArray("Pa"));
        QCOMPARE(frequency, 100.0f);
        QCOMPARE(sensitivity, 0.25f);
        QCOMPARE(count, 6);
        QCOMPARE(type, 2);
        // 2024-05-02 05:30:15.250: the library keeps whole milliseconds.
        QCOMPARE(begin, 1714627815.25);

        Window w;
        QCOMPARE(w.read(file), 0);
        QCOMPARE(w.samplesRead, 6);
        // Halves away from zero; a value beyond the 32-bit range sticks to its end.
        const std::vector<float> expected{2.0f, -2.0f, 2.0f, -3.0f, 7.0f, 2147483647.0f};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.buffer[i], expected[i]);
        // The marker after the sixth sample is untouched, though the buffer had room for 10000.
        QCOMPARE(w.buffer[6], -777.0f);
        // Seconds since 1970 in UTC: 19845 days of 86400 s, then 5 h 30 min 15.25 s.
        QCOMPARE(w.fileBegin, 1714627815.25);
        QCOMPARE(w.year, 2024);
        QCOMPARE(w.month, 5);
        QCOMPARE(w.day, 2);
        QCOMPARE(w.hour, 5);
        QCOMPARE(w.minute, 30);
        // QCOMPARE takes floats as equal within about one part in 100000, here some 0.00015 s, so
        // this holds the seconds to the millisecond and no finer.
        QCOMPARE(w.second, 15.25001f);
        QCOMPARE(w.duration, 0.06f); // samples read x 1000 / frequency ms
        QCOMPARE(w.sensitivity, 0.25f);
        QCOMPARE(w.frequency, 100.0f);

        // litSigElvo is the same reader without the file begin.
        int y = 0, mo = 0, d = 0, h = -1, mi = 0, bufferLength = 16, debug = 0, err = 0, read = 0;
        float s = 0, duration = -1, sens = 0, freq = 0;
        float buffer[16];
        QCOMPARE(litSigElvo(file.constData(), &length, &y, &mo, &d, &h, &mi, &s, &duration, &bufferLength, &debug,
                            &err, station, channel, unit, &read, &sens, &freq, buffer),
                 0);
        QCOMPARE(read, 6);
        QCOMPARE(buffer[3], -3.0f);
    }

    // 12.3456 s must give 345 ms, where rounding would give 346.
    void secondsAreTruncatedToMilliseconds()
    {
        const QByteArray file = name(QStringLiteral("seconds.sig"));
        Written w;
        w.second = 12.3456f;
        QCOMPARE(write(file, ramp(10), w), 0);
        CSignal signal;
        QCOMPARE(signal.ReadHeader(file.constData()), 0);
        QCOMPARE(signal.BegTimeFile().Sec(), 12);
        QCOMPARE(signal.BegTimeFile().MilliSec(), 345);
    }

    // A day of 0 leaves the whole date to the file, any other makes it that day of May 2024. With
    // the file's day, a time earlier than the file's begin is taken on the following day: 04:00
    // then gives -7, past the end, not -6, before the begin. Rows with an error use neither
    // firstIndex nor durationOut.
    void windows_data()
    {
        // The file: 1000 samples at 100 Hz from 2024-05-02 05:30:15.250 to 05:30:25.250.
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<float>("second");
        QTest::addColumn<int>("day");
        QTest::addColumn<float>("duration");
        QTest::addColumn<int>("bufferLength");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("samplesRead");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<float>("durationOut");

        QTest::newRow("from the file's begin") << -1 << 0 << 0.0f << 0 << 1.0f << 10000 << 0 << 100 << 0 << 1.0f;
        // 17.25 is 2 s after the begin, so sample 200 at 100 Hz, and half a second is 50 samples.
        QTest::newRow("inside, own date") << 5 << 30 << 17.25f << 2 << 0.5f << 10000 << 0 << 50 << 200 << 0.5f;
        QTest::newRow("inside, file day") << 5 << 30 << 17.25f << 0 << 0.5f << 10000 << 0 << 50 << 200 << 0.5f;
        // 2.004 s after the begin is sample 200.4, which goes down to 200.
        QTest::newRow("snapped down") << 5 << 30 << 17.254f << 2 << 0.5f << 10000 << 0 << 50 << 200 << 0.5f;
        // 9 s in is sample 900: of the 500 samples asked for 100 are left, and the duration comes
        // back as 1 s.
        QTest::newRow("cut at the end") << 5 << 30 << 24.25f << 2 << 5.0f << 10000 << 0 << 100 << 900 << 1.0f;
        QTest::newRow("cut to the buffer") << -1 << 0 << 0.0f << 0 << 5.0f << 30 << 0 << 30 << 0 << 0.3f;
        // A success with no samples: 0 is a length like another, and -1 alone in these rows stands
        // for the whole file.
        QTest::newRow("zero duration") << -1 << 0 << 0.0f << 0 << 0.0f << 10000 << 0 << 0 << 0 << 0.0f;
        QTest::newRow("whole file, small buffer") << -1 << 0 << 0.0f << 0 << -1.0f << 40 << 0 << 40 << 0 << 0.4f;
        QTest::newRow("before the file") << 5 << 30 << 10.0f << 2 << 1.0f << 10000 << -6 << -1 << 0 << 0.0f;
        QTest::newRow("after the file") << 6 << 0 << 0.0f << 2 << 1.0f << 10000 << -7 << -1 << 0 << 0.0f;
        // 10:00 on the file's day lies before 05:30? No: after, and past the file's end.
        QTest::newRow("file day, next day") << 4 << 0 << 0.0f << 0 << 1.0f << 10000 << -7 << -1 << 0 << 0.0f;
        // Taken as 05:00, which lies before the file: -6 and not the -4 of a malformed time.
        QTest::newRow("minute 60 is the next hour") << 4 << 60 << 0.0f << 2 << 1.0f << 10000 << -6 << -1 << 0 << 0.0f;
        QTest::newRow("minute 61") << 4 << 61 << 0.0f << 2 << 1.0f << 10000 << -4 << -1 << 0 << 0.0f;
        QTest::newRow("hour 24") << 24 << 0 << 0.0f << 2 << 1.0f << 10000 << -4 << -1 << 0 << 0.0f;
        QTest::newRow("second 60.5") << 5 << 0 << 60.5f << 2 << 1.0f << 10000 << -4 << -1 << 0 << 0.0f;
        QTest::newRow("second NaN") << 5 << 0 << std::nanf("") << 2 << 1.0f << 10000 << -4 << -1 << 0 << 0.0f;
        QTest::newRow("buffer 0 with a duration") << -1 << 0 << 0.0f << 0 << 1.0f << 0 << -1 << -1 << 0 << 0.0f;
    }

    void windows()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(float, second);
        QFETCH(int, day);
        QFETCH(float, duration);
        QFETCH(int, bufferLength);
        QFETCH(int, result);
        QFETCH(int, samplesRead);
        QFETCH(int, firstIndex);
        QFETCH(float, durationOut);

        const QByteArray file = name(QStringLiteral("window.sig"));
        const std::vector<float> values = ramp(1000);
        QCOMPARE(write(file, values), 0);
        Window w;
        w.hour = hour;
        w.minute = minute;
        w.second = second;
        if (day) {
            w.year = 2024;
            w.month = 5;
            w.day = day;
        }
        w.duration = duration;
        w.bufferLength = bufferLength;
        QCOMPARE(w.read(file), result);
        QCOMPARE(w.error, result);
        QCOMPARE(w.samplesRead, samplesRead);
        if (result != 0)
            return;
        for (int i = 0; i < samplesRead; ++i)
            QCOMPARE(w.buffer[i], values[firstIndex + i]);
        // Holds for 0 samples too, where the first element must be untouched. When the buffer is
        // what cuts the read, this is the first element past the length given.
        QCOMPARE(w.buffer[samplesRead], -777.0f);
        QCOMPARE(w.duration, durationOut);
        // Filled in from the file even in the rows that gave no date.
        QCOMPARE(w.year, 2024);
        QCOMPARE(w.day, 2);
    }

    // A month of 0 beside a year and a day is not the all-zero date that means the file's day. It
    // has its own code, apart from the -4 of a bad time.
    void badDate()
    {
        const QByteArray file = name(QStringLiteral("date.sig"));
        QCOMPARE(write(file, ramp(10)), 0);
        Window w;
        w.hour = 5;
        w.year = 2024;
        w.month = 0;
        w.day = 3;
        QCOMPARE(w.read(file), -5);
    }

    void unreadableHeaders()
    {
        Window w;
        QCOMPARE(w.read(name(QStringLiteral("absent.sig"))), -3);
        QCOMPARE(w.read(name(QStringLiteral("absent.sig")), 0), -1);

        int length = 10;
        int error = 0;
        // The outputs other than the error are null: a failed header read has to report without
        // touching them.
        QCOMPARE(getSignalInfo("/no/such", &length, &error, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
                 -1);
        QCOMPARE(error, -1);
    }

    void nameIsCutAt255Bytes()
    {
        // A name given with a length of 300 uses its first 255 bytes.
        QByteArray file = name(QStringLiteral("n"));
        // Pads the path to exactly 255 bytes, suffix included, so the temporary folder's path has
        // to leave room for it.
        file += QByteArray(255 - file.size() - 4, 'x') + ".sig";
        QCOMPARE(file.size(), 255);
        // The full 300 bytes are given here, and the file must appear under the first 255.
        QCOMPARE(write(file + QByteArray(45, 'y'), ramp(5)), 0);
        QVERIFY(QFile::exists(QString::fromUtf8(file)));
        Window w;
        QCOMPARE(w.read(file + QByteArray(45, 'y'), 300), 0);
        QCOMPARE(w.samplesRead, 5);
    }

    void writeErrors()
    {
        QCOMPARE(write(name(QStringLiteral("nofreq.sig")), ramp(5), [] {
                     Written w;
                     w.frequency = 0.0f;
                     return w;
                 }()),
                 ErrParam);
        QCOMPARE(write(name(QStringLiteral("missing/folder.sig")), ramp(5)), ErrFile);
    }

    void traceFile()
    {
        // The trace file is written in the current folder.
        const QString previous = QDir::currentPath();
        // The current folder belongs to the whole process, hence its return to the former one at
        // the end.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QByteArray file = name(QStringLiteral("traced.sig"));
        QCOMPARE(write(file, ramp(20), Written(), 1), 0);
        QByteArray trace;
        {
            QFile log(QStringLiteral("zuvarivi.log"));
            QVERIFY(log.open(QIODevice::ReadOnly));
            trace = log.readAll();
        }
        QVERIFY(trace.startsWith("- ecrsigelvo - name length"));
        QVERIFY(trace.contains("- ecrsigelvo - milisec 250\n"));
        // 20 samples of 4 bytes each.
        QVERIFY(trace.contains("- ecrsigelvo - writing 80 bytes to file...\n"));

        Window w;
        w.debug = 1;
        QCOMPARE(w.read(file), 0);
        {
            QFile log(QStringLiteral("zuvarivi.log"));
            QVERIFY(log.open(QIODevice::ReadOnly));
            trace = log.readAll();
        }
        // The trace starts with the read's own lines: a traced call begins the file anew, and what
        // the write left in it is gone.
        QVERIFY(trace.startsWith("- litsigelvo - ________in________ on file "));
        QVERIFY(trace.contains("- litsigelvo - will return all signal\n"));
        QVERIFY(trace.contains("- litsigelvo - Read data from 02/05/2024 05:30:15.250 for 0 ms"));
        QVERIFY(trace.endsWith("echantillons 20\nvoie HHZ\nstation STA01\nunite Pa\n- litsigelvo - over.\n\n"));
        QVERIFY(QDir::setCurrent(previous));
    }

    void handleFunctions()
    {
        const QByteArray file = name(QStringLiteral("handle.sig"));
        char* data = nullptr;
        CSignal* handle = nullptr;
        // 20 samples at 10 Hz: two seconds from 1000000000, in seconds since 1970.
        QCOMPARE(CreateSignal(file.constData(), "STA", "CHN", "V", 10.0f, 1000000000.0, 20, CSignal::Short, 3.0f,
                              &data, &handle),
                 0);
        QVERIFY(handle && data);
        handle->SetSample(19, -321);
        // With a null name the signal goes to the file named at its creation, which the reads
        // below open.
        QCOMPARE(WriteSignal(nullptr, handle), 0);
        FreeSignal(handle);

        handle = nullptr;
        // One second in, 500 ms at 10 Hz are 5 samples, and the count is the return value. Sample
        // 4 of the window is sample 14 of the file, never set and so 0.
        QCOMPARE(ReadSignal(file.constData(), 1000000001.0, 500, &data, &handle), 5);
        QCOMPARE(handle->Sample(4), 0.0);
        QCOMPARE(handle->Sensibility(), 3.0f);
        FreeSignal(handle);
        // 1.95 s in is sample 19.5, taken down to 19: the last one, so 1 comes back of the 5 asked
        // for.
        QCOMPARE(ReadSignal(file.constData(), 1000000001.95, 500, &data, &handle), 1);
        QCOMPARE(handle->Sample(0), -321.0);
        FreeSignal(handle);
        FreeSignal(nullptr);
        QCOMPARE(CreateSignal(file.constData(), "", "", "", 0.0f, 0.0, 1, CSignal::Long, 1.0f, &data, &handle),
                 ErrParam);
    }
};

HALVOREN_TEST_MAIN(TestSignalFileApi)
#include "tst_signalfileapi.moc"
