#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include "Sequences/VR7RefreshHealthStatesSequence.h"
#include "VR7LinkDialogue.h"

#include <QTimer>

#include <functional>

using namespace Halvoren::Core::Log;

// The source's command dialogue against the simulated VR7, while a control sequence holds
// the link: what it answers and what it tells.
class TestVR7LinkDialogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void busyLinkIsAnsweredWithoutALog();
    void deferredRefreshKeepsTheLinkBusy();

private:
    // Runs a control dialogue of six queries on the link; `meanwhile` runs inside it, while
    // it holds the link.
    void holdTheLink(const std::function<void()>& meanwhile);
    int cardQueries() const;

    QScopedPointer<VR7SourceFixture> m_fixture;
    VR7LinkDialogue* m_dialogue = nullptr;
};

void TestVR7LinkDialogue::init()
{
    m_fixture.reset(new VR7SourceFixture);
    QVERIFY(m_fixture->createTcpSource());
    QVERIFY(m_fixture->connectSource());
    m_dialogue = m_fixture->source->findChild<VR7LinkDialogue*>();
    QVERIFY(m_dialogue);
    QTRY_VERIFY_WITH_TIMEOUT(m_dialogue->isLinkIdle(), 5000);
}

void TestVR7LinkDialogue::cleanup()
{
    m_dialogue = nullptr;
    m_fixture.reset();
}

void TestVR7LinkDialogue::holdTheLink(const std::function<void()>& meanwhile)
{
    QSharedPointer<VR7RefreshHealthStatesSequence> control = m_dialogue->newSequence<VR7RefreshHealthStatesSequence>();
    bool ran = false;
    // The sequence waits for the device's answers in an event loop of its own.
    QTimer::singleShot(0, m_dialogue, [&] {
        QVERIFY(m_dialogue->isActive(control.data()));
        meanwhile();
        ran = true;
    });
    QVERIFY(m_dialogue->startSequence(control));
    QVERIFY(ran);
}

int TestVR7LinkDialogue::cardQueries() const
{
    return m_fixture->simulator->receivedSentences().count("PVR7QID");
}

// Whoever asks whether a sequence may start is answered; only the one refused tells why.
void TestVR7LinkDialogue::busyLinkIsAnsweredWithoutALog()
{
    LogCapture log;
    holdTheLink([&] {
        QVERIFY(!m_dialogue->canStartSequence());
        QVERIFY(!m_dialogue->canStartSequence());
        QCOMPARE(log.count(-1, VR7LinkDialogue::busyRefusal()), 0);
        QVERIFY(!m_dialogue->startSequence(m_dialogue->newSequence<VR7RefreshHealthStatesSequence>()));
        QCOMPARE(log.count(LogLevels::Error, VR7LinkDialogue::busyRefusal()), 1);
    });
    QCOMPARE(log.count(-1, VR7LinkDialogue::busyRefusal()), 1);
    QVERIFY(m_dialogue->canStartSequence());
}

// A health refresh asked for during a control dialogue runs once it is over: until then the
// link is not idle, and a question of the device's time is not asked across it.
void TestVR7LinkDialogue::deferredRefreshKeepsTheLinkBusy()
{
    const int queriesBefore = cardQueries();
    holdTheLink([this] { m_dialogue->refreshHealthStates(); });
    QCOMPARE(cardQueries(), queriesBefore + 1);
    QVERIFY(!m_dialogue->activeSequence());
    QVERIFY(!m_dialogue->isLinkIdle());
    QString cause;
    QCOMPARE(m_dialogue->askDeviceTime(&cause), VR7LinkDialogue::TimeAnswer::NotAsked);

    // The refresh runs, then the link is idle again.
    QTRY_VERIFY_WITH_TIMEOUT(m_dialogue->isLinkIdle(), 10000);
    QCOMPARE(cardQueries(), queriesBefore + 2);
    QCOMPARE(m_dialogue->askDeviceTime(&cause), VR7LinkDialogue::TimeAnswer::Answered);
}

HALVOREN_TEST_MAIN(TestVR7LinkDialogue)
#include "tst_vr7linkdialogue.moc"
