#include "utils/qt/ProposedStart.h"

#include "utils/qt/TypedTextGuard.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

// The last whole hour is left to the records still filling for five minutes after its end.
const qint64 MarginMs = 300 * 1000LL;
const qint64 HourMs = 3600 * 1000LL;

} // namespace

ProposedStart::ProposedStart(QDateTimeEdit* field, QLabel* label, std::function<QDateTime()> deviceNow,
                             std::function<QString(bool)> followedClock)
    : QObject(field),
      m_field(field),
      m_label(label),
      m_deviceNow(std::move(deviceNow)),
      m_followedClock(std::move(followedClock))
{
    m_turn.setSingleShot(true);
    m_turn.setTimerType(Qt::PreciseTimer);
    connect(&m_turn, &QTimer::timeout, this, &ProposedStart::offer);
    connect(field, &QDateTimeEdit::dateTimeChanged, this, &ProposedStart::onFieldChanged);
    // Escape over a refused text takes the former start back and says so by this signal
    // alone: a proposal held back meanwhile is owed then.
    if (auto* text = field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        connect(text, &QLineEdit::textChanged, this, [this] {
            if (m_offerOwed && !holdsOperatorsText())
                offer();
        });
    }
}

QDateTime ProposedStart::startFor(const QDateTime& now)
{
    const QDateTime margin = now.toUTC().addMSecs(-MarginMs);
    return QDateTime(margin.date(), QTime(margin.time().hour(), 0), Qt::UTC).addMSecs(-HourMs);
}

bool ProposedStart::isOperatorsStart() const
{
    return m_operatorsStart;
}

void ProposedStart::offer()
{
    if (m_operatorsStart)
        return;
    const QDateTime deviceNow = m_deviceNow();
    const QDateTime now = deviceNow.isValid() ? deviceNow.toUTC() : QDateTime::currentDateTimeUtc();
    m_label->setText(m_followedClock(deviceNow.isValid()));
    const QDateTime proposed = startFor(now);
    m_offerOwed = holdsOperatorsText();
    if (!m_offerOwed) {
        m_offering = true;
        m_field->setDateTime(proposed);
        m_offering = false;
    }
    // A timer that fires early proposes the same start and waits for the rest.
    const qint64 turnMs = proposed.toMSecsSinceEpoch() + 2 * HourMs + MarginMs;
    m_turn.start(static_cast<int>(qBound<qint64>(1, turnMs - now.toMSecsSinceEpoch(), HourMs)));
}

bool ProposedStart::holdsOperatorsText() const
{
    // A refused text holds no value: the field's value is still the last proposal, and a new
    // one would put a start nobody typed in its place, its refusal gone with it. A text still
    // being typed is the operator's too, though the field has not read it yet.
    if (!TypedTextGuard::refusalOf(m_field).isEmpty())
        return true;
    const auto* text = m_field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return text && text->isModified();
}

void ProposedStart::onFieldChanged()
{
    if (m_offering)
        return;
    m_operatorsStart = true;
    m_turn.stop();
    m_label->hide();
}
