#ifndef VR7CONFIGURATIONANSWERFILING_H
#define VR7CONFIGURATIONANSWERFILING_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QSharedPointer>

class VR7InternalConfiguration;

// Files each configuration answer of the device in the record it tells of. The device answers
// the question of the configuration it works with (QCONF), of the one set (QRUN) and a change
// (SCONF) alike and in the order asked: an answer fills the record of the oldest question
// still open, whenever it comes, after its time-out too. The configuration the device works
// with stays what it was on the link until the device restarts (which ends the link): an
// answer that names another stream is the one set, whatever was asked.
// A log record's configuration line answers no question. From the live stream it is the
// device's configuration now: the configuration set when it disagrees with the working one,
// whose channels the stream keeps coming under. From the device's memory it tells of another
// moment, and is filed nowhere.
class VR7ConfigurationAnswerFiling
{
public:
    enum class Origin
    {
        Answer,
        LiveLog,
        MemoryLog
    };
    enum class Outcome
    {
        Unreadable,
        Filed,
        Ignored
    };

    VR7ConfigurationAnswerFiling();

    // The configuration the device works with and the one set; one record for both when the
    // device's working configuration is not told apart.
    void setRecords(QSharedPointer<VR7InternalConfiguration> working, QSharedPointer<VR7InternalConfiguration> set);
    // A sentence went to the device: a configuration question among them awaits its answer.
    void onSentenceSent(const QByteArray& sentence);
    // Reads a configuration answer's fields (after the header) and files them.
    Outcome file(const QList<QByteArray>& fields, Origin origin);
    // An answer came refused (damaged): it answered the oldest question all the same.
    void onRefusedAnswer();
    // The questions went with the link.
    void forgetQuestions();
    // The configuration set streams otherwise than the working one: it waits for the restart.
    bool awaitsRestart() const;

private:
    enum class Target
    {
        Working,
        Set,
        Nowhere
    };
    struct Question
    {
        Target target;
        qint64 askedMs;
    };

    // The record an answer that answers no question tells of.
    Target judge(const VR7InternalConfiguration& told) const;
    // The oldest question still open, taken; Nowhere when none is.
    Target takeQuestion();
    void dropLostQuestions();

    QSharedPointer<VR7InternalConfiguration> m_working;
    QSharedPointer<VR7InternalConfiguration> m_set;
    QList<Question> m_questions;
    QElapsedTimer m_clock;
};

#endif // VR7CONFIGURATIONANSWERFILING_H
