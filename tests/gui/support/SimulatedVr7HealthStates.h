#ifndef SIMULATEDVR7HEALTHSTATES_H
#define SIMULATEDVR7HEALTHSTATES_H

#include "Vr7Simulator.h"

#include "healthState/HealthStateWidget.h"

#include <QColor>
#include <QTemporaryDir>

class HealthStateValidatorManager;
class QTreeWidget;
class QTreeWidgetItem;

// The health states of the simulated VR7 in a health-state view of their own, as the
// operator sees them once the station is ticked in the active program (English or
// French). A test sets the simulator's state, then starts; rows are named by the device's
// own (French) texts and found by their translation in the program's language, so that
// one table of cases serves both languages.
class SimulatedVr7HealthStates
{
public:
    SimulatedVr7HealthStates();
    // Ends the connection the start made.
    ~SimulatedVr7HealthStates();

    Vr7Simulator& simulator() { return m_simulator; }
    HealthStateWidget& view() { return m_view; }
    QTreeWidget* tree() const;

    // Judged by those rules, connects the program to the simulator, ticks its station and
    // waits until every category holds values; false when that does not come.
    bool start(HealthStateValidatorManager* rules);

    // The row of that value, the names given as the device's source texts; null when absent.
    QTreeWidgetItem* row(const char* sourceCategory, const char* sourceKey) const;
    QColor colour(const char* sourceCategory, const char* sourceKey) const;

    // A user's rules on values shown in words, written in the French ones: the cover must
    // be closed, the GPS synchronised, the RS232 rate 9600 bds and the uptime an hour.
    static const QByteArray WordRules;
    // Columns hoodState, timeSource, baudRate, uptime (the simulator's state) and cover,
    // gps, rate, uptimeColour (the colours those rules give the four cells), a row per case.
    static void addWordRuleCases();
    // Reads those rules into the manager from a file of the helper's; false on failure.
    bool loadRules(HealthStateValidatorManager& rules, const QByteArray& text);
    // Judged by the word rules, started with the device wording the current row of
    // addWordRuleCases(); false when the rules or the values do not come.
    bool startWordRuleCase(HealthStateValidatorManager& rules);
    // Compares the four cells' colours with the current row's.
    void compareWordRuleColours() const;

private:
    QTemporaryDir m_rulesFolder;
    Vr7Simulator m_simulator;
    HealthStateWidget m_view;
    bool m_connected = false;
};

#endif // SIMULATEDVR7HEALTHSTATES_H
