/*
 * Matches configuration answers with the questions sent and copies them into one of two shared
 * records. onSentenceSent() queues a question; file() parses an answer, takes the oldest queued
 * question and checks its target against what the working record already says. An answer without a
 * question, or a live log line, goes through judge() instead. The queue stays in step only if each
 * question sent is reported and each answer, refused ones included, takes one entry. setRecords()
 * must come before the first file().
 */
#include "frames/VR7ConfigurationAnswerFiling.h"

#include "frames/VR7AnswerParsers.h"
#include "frames/VR7Frames.h"
#include "records/VR7InternalConfiguration.h"

namespace {

// A question left open this long was lost (a frozen device, an answer lost on the line): the
// next answer is not its own.
const qint64 QuestionLifetimeMs = 60000;

// "PVR7QCONF" of "$PVR7QCONF*4B\r\n", "PVR7SCONF" of "$PVR7SCONF,100,...".
QByteArray commandWord(const QByteArray& sentence)
{
    if (!sentence.startsWith(VR7Frames::NMEA_START_CMD))
        return QByteArray();
    // The word ends at a comma, an asterisk, a line end or the end of the sentence, so a question
    // matches with or without fields and checksum.
    int end = VR7Frames::NMEA_START_CMD.size();
    while (end < sentence.size() && !QByteArrayLiteral(",*\r\n").contains(sentence.at(end)))
        ++end;
    return sentence.mid(VR7Frames::NMEA_START_CMD.size(), end - VR7Frames::NMEA_START_CMD.size());
}

} // namespace

VR7ConfigurationAnswerFiling::VR7ConfigurationAnswerFiling()
{
    m_clock.start();
}

void VR7ConfigurationAnswerFiling::setRecords(QSharedPointer<VR7InternalConfiguration> working,
                                              QSharedPointer<VR7InternalConfiguration> set)
{
    m_working = working;
    m_set = set;
}

void VR7ConfigurationAnswerFiling::onSentenceSent(const QByteArray& sentence)
{
    const QByteArray word = commandWord(sentence);
    Target target = Target::Nowhere;
    if (word == VR7Frames::REQUEST_WORK_CONF_COMMAND)
        target = Target::Working;
    else if (word == VR7Frames::REQUEST_CONF_COMMAND || word == VR7Frames::CHANGE_CONF_COMMAND)
        target = Target::Set;
    else
        return;
    dropLostQuestions();
    m_questions.append({target, m_clock.elapsed()});
}

VR7ConfigurationAnswerFiling::Outcome VR7ConfigurationAnswerFiling::file(const QList<QByteArray>& fields,
                                                                         Origin origin)
{
    // Parsed into a scratch record first: a malformed answer touches neither shared record, and
    // the told configuration can be compared before the target is chosen.
    VR7InternalConfiguration told;
    if (processConfigurationPacket(fields, &told)) {
        if (origin == Origin::Answer)
            onRefusedAnswer();
        return Outcome::Unreadable;
    }
    Target target = Target::Nowhere;
    switch (origin) {
    case Origin::MemoryLog:
        return Outcome::Ignored;
    case Origin::LiveLog:
        target = judge(told);
        break;
    case Origin::Answer:
        // The question is used up even if the answer is then filed elsewhere; left in the queue,
        // it would be given to the next answer.
        target = takeQuestion();
        if (target == Target::Nowhere)
            target = judge(told);
        else if (target == Target::Working && !m_working->isEmpty() && !m_working->streamsAlike(told))
            target = Target::Set;
        break;
    }
    switch (target) {
    case Target::Nowhere:
        return Outcome::Ignored;
    case Target::Working:
        processConfigurationPacket(fields, m_working.data());
        break;
    case Target::Set:
        processConfigurationPacket(fields, m_set.data());
        // The LED's switch, unlike the rest, is in service as soon as it is answered.
        if (m_working != m_set && !m_working->isEmpty())
            m_working->setLEDEnable(m_set->isLEDEnable());
        break;
    }
    return Outcome::Filed;
}

void VR7ConfigurationAnswerFiling::onRefusedAnswer()
{
    takeQuestion();
}

void VR7ConfigurationAnswerFiling::forgetQuestions()
{
    m_questions.clear();
}

bool VR7ConfigurationAnswerFiling::awaitsRestart() const
{
    // False while either record is still empty, as nothing is known to differ yet.
    return m_working != m_set && !m_working->isEmpty() && !m_set->isEmpty() && !m_set->streamsAlike(*m_working);
}

VR7ConfigurationAnswerFiling::Target VR7ConfigurationAnswerFiling::judge(const VR7InternalConfiguration& told) const
{
    // With A in service and B set, being told A gives Nowhere, so B is kept; being told B gives
    // Set.
    if (m_working == m_set || m_working->isEmpty() || !m_working->streamsAlike(told) || m_set->isEmpty())
        return Target::Set;
    // The working configuration told again: the one set, which may wait for the restart,
    // stays as answered.
    return m_set->streamsAlike(*m_working) ? Target::Set : Target::Nowhere;
}

VR7ConfigurationAnswerFiling::Target VR7ConfigurationAnswerFiling::takeQuestion()
{
    dropLostQuestions();
    return m_questions.isEmpty() ? Target::Nowhere : m_questions.takeFirst().target;
}

void VR7ConfigurationAnswerFiling::dropLostQuestions()
{
    const qint64 now = m_clock.elapsed();
    // Questions stand in the order asked, so the first one young enough ends the search; one
    // exactly 60000 ms old is still open.
    while (!m_questions.isEmpty() && now - m_questions.first().askedMs > QuestionLifetimeMs)
        m_questions.removeFirst();
}
