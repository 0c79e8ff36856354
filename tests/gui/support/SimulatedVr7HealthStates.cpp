/*
 * Connects the program to a simulated VR7 over TCP and reads back the colours its health state
 * view gives each value under a set of validation rules. A data-driven test declares its rows with
 * addWordRuleCases, then for each row calls startWordRuleCase and compareWordRuleColours. The
 * start writes the rules to a file, loads them, sets the simulator's state and waits until the
 * view is filled; the comparison looks rows up by their translated labels. The simulator, the view
 * and the rules folder belong to the object, so they last as long as the case.
 */
#include "SimulatedVr7HealthStates.h"
#include "ProgramFixture.h"

#include "TestSources.h"

#include "DataSourceController.h"
#include "healthState/HealthStateValidatorManager.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

namespace {

// The context the VR7 plug-in words its health states in.
QString shown(const char* source)
{
    // Without a translation loaded for this context, the source text itself comes back.
    return QCoreApplication::translate("VR7FrameManager", source);
}

} // namespace

// Each group names a health state by its label and gives the expression its displayed text has to
// match. These are the displayed words, not the device's codes: the baud rate "9600" is matched as
// "9600 bds".
const QByteArray SimulatedVr7HealthStates::WordRules = "capot.property=Ouverture capot\n"
                                                       "capot.validator.type=string\n"
                                                       "capot.validator.regexp=Fermé\n"
                                                       "gps.property=GPS synchronisé\n"
                                                       "gps.validator.type=string\n"
                                                       "gps.validator.regexp=Oui\n"
                                                       "debit.property=Débit RS232\n"
                                                       "debit.validator.type=string\n"
                                                       "debit.validator.regexp=9600 bds\n"
                                                       "uptime.property=Uptime\n"
                                                       "uptime.validator.type=string\n"
                                                       "uptime.validator.regexp=1 heure, .*\n";

SimulatedVr7HealthStates::SimulatedVr7HealthStates() = default;

SimulatedVr7HealthStates::~SimulatedVr7HealthStates()
{
    // Unloads only a source this object connected and that is still active. The destructor's body
    // runs before the members are destroyed, so the simulator is still there while its source is
    // unloaded.
    if (m_connected && DataSourceController::instance()->isDataSourceActive())
        ProgramFixture::unloadDataSource();
}

QTreeWidget* SimulatedVr7HealthStates::tree() const
{
    return m_view.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
}

bool SimulatedVr7HealthStates::start(HealthStateValidatorManager* rules)
{
    m_view.setHealthStateValidatorManager(rules);
    if (!m_simulator.listenTcp())
        return false;
    // Kept in a member so that the destructor unloads the source even when a later step here
    // fails.
    m_connected = TestSources::connectVr7(m_simulator.tcpPort());
    if (!m_connected)
        return false;
    SelectionTreeWidgetItem* station = nullptr;
    // The station appears in the tree some time after the connection; the lambda stores it as soon
    // as the lookup finds it, while qWaitFor keeps events running.
    if (!QTest::qWaitFor([&station]() { return (station = TestSources::sourceItem({"VR7", "NX", "SX_LX"})); },
                         5000))
        return false;
    station->setCheckState(0, Qt::Checked);
    QTreeWidget* view = tree();
    // Ready means five categories, each with a value in its first row. Later rows of a category
    // are not checked.
    return QTest::qWaitFor(
        [view]() {
            if (view->topLevelItemCount() != 5)
                return false;
            for (int top = 0; top < view->topLevelItemCount(); ++top) {
                const QTreeWidgetItem* category = view->topLevelItem(top);
                if (category->childCount() == 0 || category->child(0)->text(1).isEmpty())
                    return false;
            }
            return true;
        },
        5000);
}

// Both names are untranslated source texts, compared with the labels after translation. Returns
// null when the category or the key is absent.
QTreeWidgetItem* SimulatedVr7HealthStates::row(const char* sourceCategory, const char* sourceKey) const
{
    const QTreeWidget* view = tree();
    for (int top = 0; top < view->topLevelItemCount(); ++top) {
        QTreeWidgetItem* category = view->topLevelItem(top);
        if (category->text(0) != shown(sourceCategory))
            continue;
        for (int child = 0; child < category->childCount(); ++child) {
            if (category->child(child)->text(0) == shown(sourceKey))
                return category->child(child);
        }
    }
    return nullptr;
}

QColor SimulatedVr7HealthStates::colour(const char* sourceCategory, const char* sourceKey) const
{
    const QTreeWidgetItem* item = row(sourceCategory, sourceKey);
    // A missing row gives an invalid colour, which equals neither the white nor the red expected
    // by the cases, so the comparison fails instead of passing by accident.
    return item ? item->background(1).color() : QColor();
}

// The column names and types have to match the QFETCH calls in startWordRuleCase and
// compareWordRuleColours.
void SimulatedVr7HealthStates::addWordRuleCases()
{
    QTest::addColumn<QByteArray>("hoodState");
    QTest::addColumn<QByteArray>("timeSource");
    QTest::addColumn<QByteArray>("baudRate");
    QTest::addColumn<quint32>("uptime");
    QTest::addColumn<QColor>("cover");
    QTest::addColumn<QColor>("gps");
    QTest::addColumn<QColor>("rate");
    QTest::addColumn<QColor>("uptimeColour");
    const QColor accepted(Qt::white);
    const QColor refused(Qt::red);
    QTest::newRow("closed, synchronised, 9600 baud, up an hour")
        << QByteArray("C") << QByteArray("G") << QByteArray("9600") << quint32(3600) << accepted << accepted
        << accepted << accepted;
    // Each value breaks its own rule: 60 seconds of uptime, for instance, does not read as "1
    // heure, ...", while the 3600 of the row above does.
    QTest::newRow("open, not synchronised, 19200 baud, up a minute")
        << QByteArray("O") << QByteArray("X") << QByteArray("19200") << quint32(60) << refused << refused << refused
        << refused;
    // Only the time source differs from the first row, so a red GPS beside three white cells shows
    // that each rule colours its own row.
    QTest::newRow("closed, time source in error") << QByteArray("C") << QByteArray("E") << QByteArray("9600")
                                                  << quint32(3600) << accepted << refused << accepted << accepted;
}

bool SimulatedVr7HealthStates::startWordRuleCase(HealthStateValidatorManager& rules)
{
    QFETCH(QByteArray, hoodState);
    QFETCH(QByteArray, timeSource);
    QFETCH(QByteArray, baudRate);
    QFETCH(quint32, uptime);
    if (!loadRules(rules, WordRules))
        return false;
    // The state is set before start() connects, so the first values the view receives are already
    // those of the case.
    m_simulator.state().hoodState = hoodState;
    m_simulator.state().timeSource = timeSource;
    m_simulator.state().baudRate = baudRate;
    m_simulator.state().uptime = uptime;
    return start(&rules);
}

void SimulatedVr7HealthStates::compareWordRuleColours() const
{
    QFETCH(QColor, cover);
    QFETCH(QColor, gps);
    QFETCH(QColor, rate);
    QFETCH(QColor, uptimeColour);
    QCOMPARE(colour("Contrôle", "Ouverture capot"), cover);
    QCOMPARE(colour("Datation", "GPS synchronisé"), gps);
    QCOMPARE(colour("Système", "Débit RS232"), rate);
    QCOMPARE(colour("Système", "Uptime"), uptimeColour);
}

bool SimulatedVr7HealthStates::loadRules(HealthStateValidatorManager& rules, const QByteArray& text)
{
    if (!m_rulesFolder.isValid())
        return false;
    QFile file(m_rulesFolder.filePath(QStringLiteral("healthStateValidator.properties")));
    // The size is in bytes, as write() counts them, so accented letters do not upset the check for
    // a short write.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    // Closing flushes the text to disk before initialize opens the file by its name.
    file.close();
    rules.initialize(file.fileName());
    // A text that yields no validator counts as a failure; otherwise a case would run without
    // rules.
    return rules.getNumberOfValidators() > 0;
}
