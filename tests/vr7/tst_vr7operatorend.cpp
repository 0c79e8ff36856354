#include "FirmwareImageFiles.h"
#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include "ICalibrationConfiguration.h"

#include "records/VR7InternalConfiguration.h"
#include "records/VR7PeriodicCalibrationParameters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Halvoren::Core::Log;

// The operator closes the connection (a disconnection; a change of source or the program's
// end, which unload the source) while an operation waits for the device's answer, against
// the simulated VR7: what the operation did not do is told as his end, never as a failure
// of the device.

namespace {

const QString ConfigurationNotApplied =
    QStringLiteral("Connexion fermée à la demande : la configuration n'a pas été appliquée au VR7");
const QString FirmwareNotInstalled =
    QStringLiteral("Connexion fermée à la demande : le logiciel interne n'a pas été installé");
const QString OperatorEnd = QStringLiteral("Connexion fermée à la demande");

// How the connection ends while the device holds its answer.
enum class End
{
    Disconnection,
    // A change of source and the program's end close the link, then unload the source.
    SourceUnloaded,
    // The device's end: not the operator's.
    LostLink
};

} // namespace

Q_DECLARE_METATYPE(End)

class TestVR7OperatorEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void operationEndedByTheOperator_data();
    void operationEndedByTheOperator();
    void refusalIsStillAFailure_data();
    void refusalIsStillAFailure();
    void openingEndedByTheOperator_data();
    void openingEndedByTheOperator();

private:
    void request(const QString& operation);

    QScopedPointer<VR7SourceFixture> m_fixture;
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestVR7OperatorEnd::init()
{
    m_fixture.reset(new VR7SourceFixture);
    m_folder.reset(new QTemporaryDir);
}

void TestVR7OperatorEnd::cleanup()
{
    m_fixture.reset();
    m_folder.reset();
}

void TestVR7OperatorEnd::request(const QString& operation)
{
    VR7DataSource* source = m_fixture->source.data();
    if (operation == QLatin1String("configure")) {
        source->applyNewConfiguration(source->getInternalConfiguration(), false);
    } else if (operation == QLatin1String("led")) {
        source->changeLEDState(false);
    } else if (operation == QLatin1String("schedule")) {
        QSharedPointer<VR7PeriodicCalibrationParameters> wanted(new VR7PeriodicCalibrationParameters);
        wanted->setPeriodicity(3600);
        wanted->setFirstExecutionDateTime(QDateTime(QDate(2014, 7, 1), QTime(12, 0), Qt::UTC));
        wanted->setCalibrationType(SinusCalibrationIdentifier);
        wanted->setAdditionalsParameters({"1000", "200", "5"});
        source->applyPeriodicCalibrationParameters(wanted);
    } else if (operation == QLatin1String("magnet")) {
        source->updateBQTLCardState();
    } else if (operation == QLatin1String("update")) {
        const QString path = m_folder->filePath(QStringLiteral("firmware.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(FirmwareImageFiles::image(300));
        file.close();
        source->uploadFirmware(path, nullptr);
    } else if (operation == QLatin1String("acquire")) {
        ParamAcquisitionData parameters;
        parameters.mode = REAL_TIME_ACQ_MODE;
        source->startAcquisition(parameters, AcquisitionNodes());
    } else {
        source->downloadData({"BDF"}, QDateTime::currentDateTimeUtc().addSecs(-600), 60000.0,
                             m_folder->filePath(QStringLiteral("memory.mseed")));
    }
}

void TestVR7OperatorEnd::operationEndedByTheOperator_data()
{
    // The sentence the device holds unanswered, the request that sends it, and what the
    // operator is told the operation did not do.
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("told");
    QTest::addColumn<End>("end");
    struct Row
    {
        const char* name;
        QByteArray held;
        QString operation;
        QString told;
        // Run from the source's own methods, which the source's end would cut short.
        bool sourceMethod;
    };
    const QList<Row> rows = {
        {"configuration write", "PVR7SCONF", "configure", ConfigurationNotApplied, false},
        {"configuration store", "PVR7WCONF", "configure", ConfigurationNotApplied, false},
        {"LED", "PVR7SCONF", "led",
         QStringLiteral("Connexion fermée à la demande : l'état de la LED n'a pas été changé"), true},
        {"scheduled calibration", "PVR7WPERCAL", "schedule",
         QStringLiteral("Connexion fermée à la demande : la calibration périodique n'a pas été mise à jour"), true},
        {"magnet position", "PVR7QSTAT", "magnet",
         QStringLiteral("Connexion fermée à la demande : la position de l'aimant n'a pas été lue"), true},
        {"firmware stop", "PVR7STOP", "update", FirmwareNotInstalled, false},
        {"firmware page", "PVR7PDFC", "update", FirmwareNotInstalled, false},
        {"acquisition greeting", "HELLO", "acquire",
         QStringLiteral("Connexion fermée à la demande : fin de l'acquisition"), false},
        {"acquisition selection", "SELECT", "acquire",
         QStringLiteral("Connexion fermée à la demande : fin de l'acquisition"), false},
        {"download greeting", "HELLO", "download",
         QStringLiteral("Connexion fermée à la demande : téléchargement annulé"), false},
        {"download selection", "SELECT", "download",
         QStringLiteral("Connexion fermée à la demande : téléchargement annulé"), false},
    };
    for (const Row& row : rows) {
        QTest::newRow(qPrintable(QStringLiteral("%1, disconnection").arg(QLatin1String(row.name))))
            << row.held << row.operation << row.told << End::Disconnection;
        if (!row.sourceMethod) {
            QTest::newRow(qPrintable(QStringLiteral("%1, source unloaded").arg(QLatin1String(row.name))))
                << row.held << row.operation << row.told << End::SourceUnloaded;
        }
        QTest::newRow(qPrintable(QStringLiteral("%1, link lost").arg(QLatin1String(row.name))))
            << row.held << row.operation << row.told << End::LostLink;
    }
}

void TestVR7OperatorEnd::operationEndedByTheOperator()
{
    QFETCH(QByteArray, held);
    QFETCH(QString, operation);
    QFETCH(QString, told);
    QFETCH(End, end);
    QVERIFY(m_fixture->createTcpSource(30000));
    QVERIFY(m_fixture->connectSource());
    m_fixture->simulator->state().answerDelaysMs.insert(held, 60000);
    LogCapture capture;
    // The connection ends from inside the wait for the held answer.
    bool ended = false;
    connect(m_fixture->simulator.data(), &Vr7Simulator::sentenceReceived, this, [&](const QByteArray& body) {
        if (!body.startsWith(held) || ended)
            return;
        ended = true;
        if (end == End::LostLink) {
            m_fixture->simulator->closeConnection();
            return;
        }
        m_fixture->source->disconnectDataSource();
        if (end == End::SourceUnloaded)
            m_fixture->source.reset();
    });
    QElapsedTimer waited;
    waited.start();
    request(operation);
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
    const auto failures = [&capture] {
        QStringList lines;
        for (const LogCapture::Entry& entry : capture.entries()) {
            if (entry.level >= LogLevels::Warn)
                lines << entry.loggerName + QStringLiteral(": ") + entry.message;
        }
        return lines;
    };
    if (end == End::LostLink) {
        // Told as a failure, never as the operator's end.
        QTRY_VERIFY_WITH_TIMEOUT(!failures().isEmpty(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
        QVERIFY2(waited.elapsed() < 20000, qPrintable(QString::number(waited.elapsed())));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(capture.count(-1, OperatorEnd), 0);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::Info, told), 1, 5000);
    QVERIFY2(waited.elapsed() < 20000, qPrintable(QString::number(waited.elapsed())));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(failures().join(QLatin1Char('\n')), QString());
    QCOMPARE(capture.count(LogLevels::Info, told), 1);
}

void TestVR7OperatorEnd::refusalIsStillAFailure_data()
{
    QTest::addColumn<QByteArray>("refused");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("failure");
    QTest::newRow("configuration write")
        << QByteArray("PVR7SCONF") << "configure" << QStringLiteral("Échec de l'envoi de la commande SCONF");
    QTest::newRow("LED") << QByteArray("PVR7SCONF") << "led"
                         << QStringLiteral("Échec de l'envoi de la commande pour changer l'état de la LED.");
    QTest::newRow("firmware page") << QByteArray("PVR7PDFC") << "update"
                                   << QStringLiteral("Échec du transfet de la page 1");
}

void TestVR7OperatorEnd::refusalIsStillAFailure()
{
    QFETCH(QByteArray, refused);
    QFETCH(QString, operation);
    QFETCH(QString, failure);
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    m_fixture->simulator->state().answerBodyOverrides.insert(refused, "PVR7ERROR," + refused.mid(4));
    LogCapture capture;
    request(operation);
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(LogLevels::Error, failure), 5000);
    for (const LogCapture::Entry& entry : capture.entries())
        QVERIFY2(!entry.message.startsWith(QStringLiteral("Connexion fermée à la demande")), qPrintable(entry.message));
    QCOMPARE(m_fixture->source->getConnectionState(), CONNECTED);
}

void TestVR7OperatorEnd::openingEndedByTheOperator_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<QString>("told");
    QTest::addColumn<End>("end");
    for (const char* link : {"tcp", "serial"}) {
        for (const End end : {End::Disconnection, End::SourceUnloaded}) {
            const char* endName = end == End::Disconnection ? "disconnection" : "source unloaded";
            QTest::addRow("%s, handshake, %s", link, endName)
                << QString::fromLatin1(link) << "connect" << QByteArray("PVR7QCONF")
                << QStringLiteral("Connexion fermée à la demande : initialisation de la connexion interrompue")
                << end;
            QTest::addRow("%s, stream opening, %s", link, endName)
                << QString::fromLatin1(link) << "acquire" << QByteArray("HELLO")
                << QStringLiteral("Connexion fermée à la demande : fin de l'acquisition") << end;
            QTest::addRow("%s, sine run's stream opening, %s", link, endName)
                << QString::fromLatin1(link) << "sine" << QByteArray("HELLO")
                << QStringLiteral("Connexion fermée à la demande : fin de l'acquisition") << end;
        }
    }
}

// A device slow to answer while the link is being opened (its handshake, or its stream) and
// the operator closes the link: his end, told once, nothing red; the device hears BYE after
// HELLO over the serial link too, which keeps the device's state across the port's close,
// and the next connection works at once.
void TestVR7OperatorEnd::openingEndedByTheOperator()
{
    QFETCH(QString, link);
    QFETCH(QString, operation);
    QFETCH(QByteArray, held);
    QFETCH(QString, told);
    QFETCH(End, end);
    // An answer's time-out no loaded machine nears: a connection that waits one out shows.
    const int answerTimeoutMs = 10000;
    QVERIFY(link == QLatin1String("tcp") ? m_fixture->createTcpSource(answerTimeoutMs)
                                         : m_fixture->createUsbSource(false, answerTimeoutMs));
    if (operation != QLatin1String("connect"))
        QVERIFY(m_fixture->connectSource());
    Vr7Simulator* device = m_fixture->simulator.data();
    // The device takes what comes once it thaws, in order.
    device->state().frozen = true;
    const int first = device->receivedSentences().size();
    LogCapture capture;
    bool ended = false;
    connect(device, &Vr7Simulator::sentenceReceived, this, [&](const QByteArray& body) {
        if (!body.startsWith(held) || ended)
            return;
        ended = true;
        m_fixture->source->disconnectDataSource();
        if (end == End::SourceUnloaded)
            m_fixture->source.reset();
    });
    if (operation == QLatin1String("connect")) {
        m_fixture->source->connectDataSource();
    } else if (operation == QLatin1String("sine")) {
        ParamAcquisitionData realTime;
        realTime.mode = REAL_TIME_ACQ_MODE;
        m_fixture->source->startCalibration(realTime, AcquisitionNodes(), SinusCalibrationIdentifier,
                                            {{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                                             {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                             {SinusCalibrationParameter::REPEAT_KEY, 2}});
    } else {
        request(operation);
    }
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::Info, told), 1, 5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    QStringList failures;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level >= LogLevels::Warn)
            failures << entry.loggerName + QStringLiteral(": ") + entry.message;
    }
    QCOMPARE(failures.join(QLatin1Char('\n')), QString());
    QCOMPARE(capture.count(LogLevels::Info, told), 1);

    // BYE reached the device after what opened its stream, and it left SeedLink.
    if (operation != QLatin1String("connect")) {
        const auto byeAfterHello = [&] {
            const QList<QByteArray> sent = m_fixture->sentencesSince(first);
            return sent.contains("HELLO") && sent.mid(sent.indexOf("HELLO")).contains("BYE");
        };
        QTRY_VERIFY2_WITH_TIMEOUT(byeAfterHello(), m_fixture->sentencesSince(first).join(' ').constData(), 5000);
    }
    device->thaw();
    QVERIFY(!device->isInSeedLink());
    QVERIFY(!device->isStreaming());
    if (end == End::Disconnection) {
        QElapsedTimer connecting;
        connecting.start();
        m_fixture->source->connectDataSource();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), CONNECTED, 3 * answerTimeoutMs);
        QVERIFY2(connecting.elapsed() < answerTimeoutMs, qPrintable(QString::number(connecting.elapsed())));
    }
}

HALVOREN_TEST_MAIN(TestVR7OperatorEnd)
#include "tst_vr7operatorend.moc"
