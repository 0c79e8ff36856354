#ifndef HALVOREN_PROPOSEDSTART_H
#define HALVOREN_PROPOSEDSTART_H

#include "HalvorenCoreExport.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

class QDateTimeEdit;
class QLabel;

// The start a time window's field proposes until the operator sets one: the whole hour before
// the one that held the time five minutes ago, on the clock that serves the window (the
// device's, while it is known; else the computer's). The proposal turns with that clock, the
// field shown or not, and the label says which clock it follows. A start the operator set is
// never replaced, and the label goes: no clock proposed it. Nor is a text he typed and the
// field refused or has not read yet: it stays, with its refusal, until he mends it or takes
// the former start back.
class HALVOREN_CORE_EXPORT ProposedStart : public QObject
{
    Q_OBJECT
public:
    // `deviceNow`: the device's time now, invalid while it is not known. `followedClock`: the
    // label's text for a proposal on the device's clock (true) or on the computer's (false).
    // Both are asked at each proposal. The proposer is the field's child.
    ProposedStart(QDateTimeEdit* field, QLabel* label, std::function<QDateTime()> deviceNow,
                  std::function<QString(bool deviceClock)> followedClock);

    // The proposal at `now` (UTC) on the clock followed.
    static QDateTime startFor(const QDateTime& now);
    // Whether the operator set the start.
    bool isOperatorsStart() const;

public Q_SLOTS:
    // Proposes again by what is known of the clocks now: the device told or forgot its time,
    // another device came, the field is shown again.
    void offer();

private:
    // Whether the field shows a text of the operator's that it has not taken as its value.
    bool holdsOperatorsText() const;
    void onFieldChanged();

    QDateTimeEdit* m_field;
    QLabel* m_label;
    std::function<QDateTime()> m_deviceNow;
    std::function<QString(bool)> m_followedClock;
    // Fires when the proposal turns, five minutes past the next whole hour of the clock followed.
    QTimer m_turn;
    bool m_operatorsStart = false;
    // A proposal was held back from the operator's text: made once the text goes.
    bool m_offerOwed = false;
    bool m_offering = false;
};

#endif // HALVOREN_PROPOSEDSTART_H
