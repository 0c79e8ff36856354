#ifndef HALVOREN_VR7LINKMARKER_H
#define HALVOREN_VR7LINKMARKER_H

#include "Vr7Simulator.h"

#include "VR7DataSource.h"

#include <QList>
#include <QPointer>
#include <QTest>

// What the program sent to the simulated VR7 before a marker: a sentence typed as the
// operator's own, queued in the source's thread after whatever the test's action left there,
// then awaited at the device. The link keeps its order, so a sentence the program would have
// sent for the action is in before the marker, however loaded the machine: a test asserts that
// nothing was sent without waiting a fixed time that proves nothing. The device takes the
// marker without a word, so that no answer reaches an exchange the test starts next.
class VR7LinkMarker
{
public:
    static constexpr const char* Sentence = "PVR7MARK";

    // The sentences received from `first` on, up to the marker; when it did not come within
    // the time-out (the link went), all of them and "<marker lost>" after them.
    static QList<QByteArray> sentencesBefore(Vr7Simulator& simulator, VR7DataSource* source, int first,
                                             int timeoutMs = 10000)
    {
        simulator.state().answerOverrides.insert(Sentence, QByteArray());
        const auto markers = [&simulator, first] {
            QList<int> at;
            const QList<QByteArray> received = simulator.receivedSentences();
            for (int i = first; i < received.size(); ++i) {
                if (received.at(i) == Sentence)
                    at << i;
            }
            return at;
        };
        const int before = markers().size();
        const QPointer<VR7DataSource> alive(source);
        QMetaObject::invokeMethod(
            source,
            [alive] {
                if (alive)
                    alive->sendManualCommand(Vr7Simulator::controlSentence(Sentence));
            },
            Qt::QueuedConnection);
        if (!QTest::qWaitFor([&] { return markers().size() > before; }, timeoutMs))
            return simulator.receivedSentences().mid(first) << QByteArrayLiteral("<marker lost>");
        const int marker = markers().at(before);
        return simulator.receivedSentences().mid(first, marker - first);
    }
};

#endif // HALVOREN_VR7LINKMARKER_H
