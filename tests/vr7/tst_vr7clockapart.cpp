#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

// The simulated VR7's clock minutes or days apart from the computer's, as a device without
// its time reference or a station computer without network time runs: what the device
// holds, sends or awaits follows its own clock, whether the program asked it already or not,
// and the operator hears once that the two clocks differ, with both times.

using namespace Halvoren::Core::Log;

namespace {

const qint64 MinuteMs = 60 * 1000LL;
const qint64 DayMs = 24 * 3600 * 1000LL;

const QString ClockWarning = QStringLiteral("L'horloge du VR7 n'est pas à l'heure de l'ordinateur");

enum Operation
{
    // The device's memory over a window it holds by its own clock, or not yet.
    Download,
    // A deferred acquisition of a window.
    DeferredWindow,
    // A live acquisition.
    LiveAcquisition
};

// The difference worded "2 jours, 3 heures, 0 min, 5 sec", in ms.
qint64 toldDifferenceMs(const QString& text)
{
    static const QRegularExpression part(QStringLiteral("(\\d+) (jours?|heures?|min|sec)"));
    const QHash<QString, qint64> unitMs{{QStringLiteral("jour"), DayMs},   {QStringLiteral("jours"), DayMs},
                                        {QStringLiteral("heure"), 3600000}, {QStringLiteral("heures"), 3600000},
                                        {QStringLiteral("min"), MinuteMs},  {QStringLiteral("sec"), 1000}};
    qint64 ms = 0;
    QRegularExpressionMatchIterator parts = part.globalMatch(text);
    while (parts.hasNext()) {
        const QRegularExpressionMatch match = parts.next();
        ms += match.captured(1).toLongLong() * unitMs.value(match.captured(2));
    }
    return ms;
}

// The device's time and the computer's that the warning names, in ms since 1970-01-01 UTC,
// and the difference it words between them; false when it names them otherwise.
bool namedTimes(const QString& warning, qint64* deviceMs, qint64* computerMs, qint64* toldMs)
{
    static const QRegularExpression times(QStringLiteral("il est (\\S+ \\S+) UTC à l'heure du VR7 et (\\S+ \\S+) UTC à "
                                                         "l'heure de l'ordinateur \\(le VR7 est en (avance|retard) de "
                                                         "([^)]*)\\)"));
    const QRegularExpressionMatch match = times.match(warning);
    if (!match.hasMatch())
        return false;
    *toldMs = toldDifferenceMs(match.captured(4));
    const auto read = [](const QString& text) {
        QDateTime time = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        time.setTimeSpec(Qt::UTC);
        return time;
    };
    const QDateTime device = read(match.captured(1));
    const QDateTime computer = read(match.captured(2));
    if (!device.isValid() || !computer.isValid())
        return false;
    *deviceMs = device.toMSecsSinceEpoch();
    *computerMs = computer.toMSecsSinceEpoch();
    return (match.captured(3) == QLatin1String("avance")) == (*deviceMs > *computerMs);
}

// The messages at that level that hold each of the parts.
QStringList messages(const LogCapture& capture, int level, const QStringList& parts)
{
    QStringList found;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == level
            && std::all_of(parts.cbegin(), parts.cend(), [&entry](const QString& part) { return entry.message.contains(part); }))
            found << entry.message;
    }
    return found;
}

} // namespace

class TestVR7ClockApart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsFollowTheDevicesClock_data();
    void windowsFollowTheDevicesClock();
};

void TestVR7ClockApart::windowsFollowTheDevicesClock_data()
{
    QTest::addColumn<qint64>("clockOffsetMs");
    // The program asked the device's time (a health refresh) before the operation.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("operation");
    // Whether the device holds the window by its own clock: sent at once, else refused (a
    // download) or awaited (a deferred window).
    QTest::addColumn<bool>("held");

    struct Apart
    {
        const char* name;
        qint64 offsetMs;
    };
    const Apart aparts[] = {{"3 min ahead", 3 * MinuteMs},
                            {"3 min behind", -3 * MinuteMs},
                            {"14 days ahead", 14 * DayMs},
                            {"3 days behind", -3 * DayMs},
                            // Within the tolerance the clocks agree for the operator.
                            {"5 s ahead", 5000}};
    for (const Apart& apart : aparts) {
        for (const bool asked : {false, true}) {
            const QByteArray row = QByteArray(apart.name) + (asked ? ", asked before, " : ", not yet asked, ");
            for (const bool held : {true, false}) {
                const QByteArray window = held ? "a window it holds" : "a window it has not reached";
                QTest::newRow(row + "download of " + window) << apart.offsetMs << asked << int(Download) << held;
                QTest::newRow(row + "deferred " + window) << apart.offsetMs << asked << int(DeferredWindow) << held;
            }
            QTest::newRow(row + "live acquisition") << apart.offsetMs << asked << int(LiveAcquisition) << true;
        }
    }
}

void TestVR7ClockApart::windowsFollowTheDevicesClock()
{
    QFETCH(qint64, clockOffsetMs);
    QFETCH(bool, asked);
    QFETCH(int, operation);
    QFETCH(bool, held);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    state.clockOffsetMs = clockOffsetMs;
    state.speed = 1.0;
    QVERIFY(fixture.createTcpSource());
    LogCapture capture;
    QVERIFY(fixture.connectSource());
    if (asked) {
        const int first = fixture.simulator->receivedSentences().size();
        fixture.source->updateHealthStates();
        // Its last query, once the time-reference answer came.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.sentencesSince(first).contains("PVR7QPERCAL"), 10000);
    }
    const DataSourceNode pressure = fixture.channelNode(QStringLiteral("BDF"));
    QVERIFY(pressure);
    // Ten seconds two minutes before the device's time, or a minute after it.
    const qint64 computerNowMs = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(
        computerNowMs + clockOffsetMs + (held ? -2 * MinuteMs : MinuteMs), Qt::UTC);
    const QString startText = start.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const double durationMs = 10000.0;
    const bool apart = qAbs(clockOffsetMs) > 10000;
    // A device ahead sends at once a deferred window the computer's clock has not reached; a
    // download is always sent from the memory, and is not said so.
    const bool servedAhead =
        operation == DeferredWindow && apart && held && start.toMSecsSinceEpoch() + durationMs > computerNowMs;
    int packets = 0;
    connect(fixture.source.data(), &VR7DataSource::dataAvailable, this, [&packets] { ++packets; });
    const int first = fixture.simulator->receivedSentences().size();
    fixture.events.clear();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("memory.mseed"));
    if (operation == Download) {
        fixture.source->downloadData({"BDF"}, start, durationMs, path);
        // The device's own time decides, asked again whatever was told before.
        QCOMPARE(fixture.sentencesSince(first).count("PVR7QPPS"), 1);
        if (held) {
            QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged),
                                      QList<int>({ACQUISITION_ON, ACQUISITION_OFF}), 10000);
            QVERIFY(!capture.contains(LogLevels::WarnToast, QStringLiteral("Impossible de télécharger")));
            // Ten seconds of the pressure at 100 Hz, in records of a second.
            QCOMPARE(QFileInfo(path).size(), 10 * 512);
        } else {
            const QString refusal = QStringLiteral("Impossible de télécharger les données : la fenêtre de temps "
                                                   "demandée commence le %1 UTC, après l'heure du VR7 ; le VR7 n'en "
                                                   "a encore rien enregistré (heure du VR7 : ")
                                        .arg(startText);
            QCOMPARE(capture.count(LogLevels::WarnToast, refusal), 1);
            QVERIFY(fixture.states(AcquisitionStateChanged).isEmpty());
            QVERIFY(!QFile::exists(path));
        }
    } else if (operation == DeferredWindow) {
        ParamAcquisitionData window;
        window.mode = DIFFERED_TIME_ACQ_MODE;
        window.startDateTime = start;
        window.durationTime = durationMs;
        fixture.source->startAcquisition(window, {{1, pressure}});
        QCOMPARE(fixture.sentencesSince(first).count("PVR7QPPS"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged).contains(ACQUISITION_ON), 5000);
        if (held) {
            QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged),
                                      QList<int>({ACQUISITION_ON, ACQUISITION_OFF}), 10000);
            QVERIFY(packets >= 10);
        } else {
            // Awaited until the device's clock reaches it, which the operator hears on both clocks.
            QCOMPARE(capture.count(LogLevels::InfoToast,
                                   QStringLiteral("La fenêtre de temps commence le %1 UTC à l'heure du VR7 (le ")
                                       .arg(startText)),
                     1);
            QVERIFY(!QTest::qWaitFor([&packets] { return packets > 0; }, 1500));
            fixture.source->stopAcquisition();
            QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged),
                                      QList<int>({ACQUISITION_ON, ACQUISITION_OFF}), 5000);
        }
    } else {
        ParamAcquisitionData live;
        live.mode = REAL_TIME_ACQ_MODE;
        fixture.source->startAcquisition(live, {{1, pressure}});
        QTRY_VERIFY_WITH_TIMEOUT(packets >= 3, 10000);
        fixture.source->stopAcquisition();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                                  5000);
    }
    // Said of the window, on both clocks.
    QCOMPARE(messages(capture, LogLevels::InfoToast,
                      {QStringLiteral("La fenêtre de temps commence le %1 UTC à l'heure du VR7 (le ").arg(startText),
                       QStringLiteral(" UTC à l'heure de l'ordinateur), que l'horloge du VR7 a déjà atteint : il "
                                      "l'envoie de sa mémoire")})
                 .size(),
             servedAhead ? 1 : 0);

    // Told once over the connection, whichever told the device's time first.
    const QStringList warnings = messages(capture, LogLevels::WarnToast, {ClockWarning});
    if (!apart) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        return;
    }
    QCOMPARE(warnings.size(), 1);
    qint64 deviceMs = 0;
    qint64 computerMs = 0;
    qint64 toldMs = 0;
    QVERIFY2(namedTimes(warnings.first(), &deviceMs, &computerMs, &toldMs), qPrintable(warnings.first()));
    // The answer is read to the second, and the test's machine may be slow.
    QVERIFY2(qAbs(deviceMs - computerMs - clockOffsetMs) <= 3000, qPrintable(warnings.first()));
    // The difference worded is the one between the two times named, never a second short.
    QVERIFY2(toldMs == qAbs(deviceMs - computerMs), qPrintable(warnings.first()));
    QVERIFY2(qAbs(computerMs - computerNowMs) <= 60000, qPrintable(warnings.first()));
    // A window named on both clocks names them as far apart as the warning does.
    static const QRegularExpression windowTimes(QStringLiteral("La fenêtre de temps commence le (\\S+ \\S+) UTC à "
                                                               "l'heure du VR7 \\(le (\\S+ \\S+) UTC à l'heure de "
                                                               "l'ordinateur\\)"));
    for (const QString& window : messages(capture, LogLevels::InfoToast, {QStringLiteral("La fenêtre de temps")})) {
        const QRegularExpressionMatch match = windowTimes.match(window);
        QVERIFY2(match.hasMatch(), qPrintable(window));
        const auto read = [](const QString& text) {
            QDateTime time = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            time.setTimeSpec(Qt::UTC);
            return time.toMSecsSinceEpoch();
        };
        QVERIFY2(read(match.captured(1)) - read(match.captured(2)) == deviceMs - computerMs,
                 qPrintable(window + QLatin1Char('\n') + warnings.first()));
    }
}

HALVOREN_TEST_MAIN(TestVR7ClockApart)
#include "tst_vr7clockapart.moc"
