#include "HalvorenGuiTest.h"
#include "ShownLanguageCases.h"
#include "ProgramFixture.h"
#include "SimulatedVr7HealthStates.h"
#include "TestSources.h"
#include "Vr7Simulator.h"

#include "healthState/HealthStateWidget.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "IFakeDataSourceControl.h"
#include "healthState/HealthStateValidatorManager.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QFile>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTreeWidget>

// The health-state view over the program's own data manager, fed by the fake driver (for
// node trees a device cannot offer, such as two stations of one name) and by the simulated VR7.

namespace {

const QColor White(Qt::white);
const QColor Red(Qt::red);
const QColor Gray(Qt::gray);

// Values of "Tension" must read between 11.5 V and 15 V, as the shipped rule says; a serial
// number must not be empty, which would turn every empty cell red were empty cells judged.
const QByteArray Rules = "tension.property=Tension\n"
                         "tension.validator.type=string\n"
                         "tension.validator.regexp=(11\\.[5-9][0-9]*|1[2-4](\\.[0-9]+)?|15(\\.0+)?) V\n"
                         "serial.property=Série\n"
                         "serial.validator.type=string\n"
                         "serial.validator.regexp=.+\n"
                         "pressure.property=Pression\n"
                         "pressure.validator.type=double\n"
                         "pressure.validator.min=900\n"
                         "pressure.validator.max=1100\n";

HealthStatePacket packet(NodeIdentifier id, const QList<Category>& categories)
{
    HealthStatePacket result;
    result.nodeId = id;
    result.categories = categories;
    return result;
}

} // namespace

class TestHealthStateWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Both drivers: the fake one for scripted trees, the VR7 for the real road.
        m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
            TestSources::installDrivers(installation, TestSources::FakeDriver | TestSources::Vr7Driver);
        }));
        QVERIFY(m_rulesFolder.isValid());
        const QString rules = m_rulesFolder.filePath(QStringLiteral("rules.properties"));
        QFile file(rules);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Rules);
        file.close();
        m_rules.initialize(rules);
        QCOMPARE(m_rules.getNumberOfValidators(), 3);
    }

    void cleanupTestCase() { m_program.reset(); }

    void init()
    {
        m_widget.reset(new HealthStateWidget);
        m_widget->setHealthStateValidatorManager(&m_rules);
        m_widget->resize(600, 400);
    }

    void cleanup()
    {
        m_widget.reset();
        ProgramFixture::unloadDataSource();
        m_simulator.reset();
        m_fake = nullptr;
    }

    void nodesOfOneNameGetAColumnEach()
    {
        const QList<NodeIdentifier> ids = listenToFakeStations({"VR7", "VR7"});
        QCOMPARE(ids.size(), 2);
        QCOMPARE(headers(), QStringList({"Catégories", "VR7/XX/STA", "VR7/XX/STA"}));
        QCOMPARE(m_widget->getColumnId(ids[0]), 1);
        QCOMPARE(m_widget->getColumnId(ids[1]), 2);

        send(packet(ids[1], {{"Contrôle", {{"Tension", "12.5 V"}}}}));
        QTRY_COMPARE(cell("Contrôle", "Tension", 2), QStringLiteral("12.5 V"));
        QCOMPARE(cell("Contrôle", "Tension", 1), QString());
        send(packet(ids[0], {{"Contrôle", {{"Tension", "9.1 V"}}}}));
        QTRY_COMPARE(cell("Contrôle", "Tension", 1), QStringLiteral("9.1 V"));
        QCOMPARE(cell("Contrôle", "Tension", 2), QStringLiteral("12.5 V"));
        QCOMPARE(colour("Contrôle", "Tension", 1), Red);
        QCOMPARE(colour("Contrôle", "Tension", 2), White);

        // A later log that repeats the refused value and changes another keeps the verdict.
        send(packet(ids[0], {{"Contrôle", {{"Tension", "9.1 V"}, {"Température", "20 °C"}}}}));
        QTRY_COMPARE(cell("Contrôle", "Température", 1), QStringLiteral("20 °C"));
        QCOMPARE(colour("Contrôle", "Tension", 1), Red);
        QCOMPARE(colour("Contrôle", "Température", 1), White);
        QCOMPARE(colour("Contrôle", "Tension", 2), White);
        // The refused value mended: its cell turns white.
        send(packet(ids[0], {{"Contrôle", {{"Tension", "12.1 V"}}}}));
        QTRY_COMPARE(colour("Contrôle", "Tension", 1), White);
    }

    void nodesWithoutHealthStatesGetNoColumn()
    {
        const QList<NodeIdentifier> ids = listenToFakeStations({"VR7"}, IDataSourceNode::DATA);
        QCOMPARE(headers(), QStringList({"Catégories"}));
        QCOMPARE(tree()->topLevelItemCount(), 0);
    }

    void refreshGreysUntilFreshValuesArrive()
    {
        const QList<NodeIdentifier> ids = listenToFakeStations({"VR7", "VR8"});
        QCOMPARE(ids.size(), 2);
        send(packet(ids[0], {{"Contrôle", {{"Tension", "12.5 V"}}}}));
        send(packet(ids[1], {{"Contrôle", {{"Tension", "12.5 V"}}}}));
        QTRY_COMPARE(cell("Contrôle", "Tension", 2), QStringLiteral("12.5 V"));

        DataSourceController::instance()->updateHealthStates();
        QCOMPARE(colour("Contrôle", "Tension", 1), Gray);
        QCOMPARE(colour("Contrôle", "Tension", 2), Gray);

        // The first station answers with a refused value: only its column is judged again;
        // the second keeps its pending gray, whatever its old value would say.
        send(packet(ids[0], {{"Contrôle", {{"Tension", "20 V"}}}}));
        QTRY_COMPARE(cell("Contrôle", "Tension", 1), QStringLiteral("20 V"));
        QCOMPARE(colour("Contrôle", "Tension", 1), Red);
        QCOMPARE(colour("Contrôle", "Tension", 2), Gray);

        send(packet(ids[1], {{"Contrôle", {{"Tension", "13 V"}}}}));
        QTRY_COMPARE(cell("Contrôle", "Tension", 2), QStringLiteral("13 V"));
        QCOMPARE(colour("Contrôle", "Tension", 2), White);
    }

    void emptyCellsAreNeverJudged()
    {
        const QList<NodeIdentifier> ids = listenToFakeStations({"VR7", "VR8"});
        // Only the second station reports a serial number: the first one's cell stays empty,
        // although the rule refuses an empty serial number.
        send(packet(ids[1], {{"Système", {{"Numéro de Série", "A42"}}}}));
        QTRY_COMPARE(cell("Système", "Numéro de Série", 2), QStringLiteral("A42"));
        send(packet(ids[0], {{"Système", {{"Version", "1.2"}}}}));
        QTRY_COMPARE(cell("Système", "Version", 1), QStringLiteral("1.2"));
        QVERIFY(colour("Système", "Numéro de Série", 1) != Red);
        QCOMPARE(colour("Système", "Numéro de Série", 2), White);
        tree()->topLevelItem(0)->setExpanded(false);
        QCOMPARE(tree()->topLevelItem(0)->background(0).color(), White);
    }

    void categoriesInPacketOrderAndTheirColourFollowsTheirValues()
    {
        const QList<NodeIdentifier> ids = listenToFakeStations({"VR7"});
        send(packet(ids[0], {{"Système", {{"Version", "1.2"}}},
                             {"Contrôle", {{"Tension", "9 V"}, {"Température", "21 °C"}}}}));
        QTRY_COMPARE(tree()->topLevelItemCount(), 2);
        QCOMPARE(tree()->topLevelItem(0)->text(0), QStringLiteral("Système"));
        QCOMPARE(tree()->topLevelItem(1)->text(0), QStringLiteral("Contrôle"));
        QCOMPARE(tree()->topLevelItem(1)->childCount(), 2);
        QVERIFY(tree()->topLevelItem(1)->isFirstColumnSpanned());
        const QFontMetrics metrics(tree()->font());
        // Every category and value name fits in the first column where it is drawn: none is cut.
        for (int row = 0; row < tree()->topLevelItemCount(); ++row) {
            QTreeWidgetItem* category = tree()->topLevelItem(row);
            category->setExpanded(true);
            QVERIFY(metrics.horizontalAdvance(category->text(0)) + 20 <= tree()->columnWidth(0));
            for (int child = 0; child < category->childCount(); ++child) {
                QTreeWidgetItem* name = category->child(child);
                QVERIFY2(tree()->visualItemRect(name).left() + metrics.horizontalAdvance(name->text(0))
                             <= tree()->columnWidth(0),
                         qPrintable(name->text(0)));
            }
        }

        // A collapsed category shows a refused value of its own; expanded, it is white again.
        QTreeWidgetItem* control = tree()->topLevelItem(1);
        control->setExpanded(true);
        control->setExpanded(false);
        QCOMPARE(control->background(0).color(), Red);
        control->setExpanded(true);
        QCOMPARE(control->background(0).color(), White);
        tree()->topLevelItem(0)->setExpanded(true);
        tree()->topLevelItem(0)->setExpanded(false);
        QCOMPARE(tree()->topLevelItem(0)->background(0).color(), White);

        // A later packet that omits a value keeps it.
        send(packet(ids[0], {{"Contrôle", {{"Tension", "12 V"}}}}));
        QTRY_COMPARE(cell("Contrôle", "Tension", 1), QStringLiteral("12 V"));
        QCOMPARE(cell("Contrôle", "Température", 1), QStringLiteral("21 °C"));
        QCOMPARE(colour("Contrôle", "Tension", 1), White);
    }

    void rulesGoByTheSourceNames_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("sourceCategory");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sourceKey");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QColor>("expected");

        QTest::newRow("translated, out of range")
            << "Monitoring" << "Contrôle" << "Supply voltage" << "Tension d'alimentation" << "9 V" << Red;
        QTest::newRow("translated, in range")
            << "Monitoring" << "Contrôle" << "Supply voltage" << "Tension d'alimentation" << "12.5 V" << White;
        // A driver that gives no source names: its shown names are the ones the rules see.
        QTest::newRow("shown names only") << "Contrôle" << "" << "Tension d'alimentation" << "" << "9 V" << Red;
    }

    // The rules files name values in the drivers' source language: an English interface
    // shows its own names and keeps judging by them.
    void rulesGoByTheSourceNames()
    {
        QFETCH(QString, category);
        QFETCH(QString, sourceCategory);
        QFETCH(QString, key);
        QFETCH(QString, sourceKey);
        QFETCH(QString, value);
        QFETCH(QColor, expected);

        const QList<NodeIdentifier> ids = listenToFakeStations({"VR7"});
        Category states;
        states.name = category;
        states.sourceName = sourceCategory;
        states.healthStates.insert(key, value);
        if (!sourceKey.isEmpty())
            states.sourceKeys.insert(key, sourceKey);
        send(packet(ids[0], {states}));
        QTRY_COMPARE(cell(category, key, 1), value);
        QCOMPARE(colour(category, key, 1), expected);
    }

    void numbersTakeTheInterfaceMark_data()
    {
        ShownLanguageCases::addColumns();
        ShownLanguageCases::addRows(QStringLiteral("pressure"), QStringLiteral("1013,25"),
                                    QStringLiteral("1013.25"));
    }

    // A number a driver gives as such reads with the interface language's mark, whatever the
    // system's locale; the rules judge it as they are written, in the C locale.
    void numbersTakeTheInterfaceMark()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        const ShownLanguageCases::RowLanguage shown(locale, language);
        // Made under the row's locale, as the program makes it after its start.
        init();
        const QList<NodeIdentifier> ids = listenToFakeStations({"VR7"});
        send(packet(ids[0], {{"Contrôle", {{"Pression atmosphérique", 1013.25}, {"Pression interne", 850.5}}}}));
        QTRY_VERIFY(row("Contrôle", "Pression interne"));
        QCOMPARE(shownText("Contrôle", "Pression atmosphérique", 1), expected);
        QCOMPARE(colour("Contrôle", "Pression atmosphérique", 1), White);
        QCOMPARE(colour("Contrôle", "Pression interne", 1), Red);
    }

    // A user's rules on the words the device gives, written in French; the same table
    // judges the English program's cells (tst_translations).
    void userRulesOnWordValues_data() { SimulatedVr7HealthStates::addWordRuleCases(); }
    void userRulesOnWordValues()
    {
        SimulatedVr7HealthStates states;
        HealthStateValidatorManager rules;
        QVERIFY(states.startWordRuleCase(rules));
        states.compareWordRuleColours();
    }

    void statesOfTheSimulatedVr7ByTheShippedRules()
    {
        m_widget->setHealthStateValidatorManager(m_program->application()->getHealthStateValidatorManager());
        DataSourceController* controller = DataSourceController::instance();
        m_simulator.reset(new Vr7Simulator);
        QVERIFY(m_simulator->listenTcp());
        QVERIFY(TestSources::connectVr7(m_simulator->tcpPort()));
        SelectionTreeWidgetItem* station = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((station = TestSources::sourceItem({"VR7", "NX", "SX_LX"})), 5000);
        station->setCheckState(0, Qt::Checked);

        QTRY_COMPARE(headers().size(), 2);
        QVERIFY(headers().at(1).endsWith(QStringLiteral("NX/SX_LX")));
        QTRY_VERIFY_WITH_TIMEOUT(!cell("Contrôle", "Tension d'alimentation", 1).isEmpty(), 5000);
        QStringList categories;
        for (int row = 0; row < tree()->topLevelItemCount(); ++row)
            categories << tree()->topLevelItem(row)->text(0);
        QCOMPARE(categories, QStringList({"Système", "Contrôle", "Configuration", "Datation", "Mémoire"}));
        QCOMPARE(cell("Contrôle", "Tension d'alimentation", 1), QStringLiteral("12,345 V"));
        QCOMPARE(colour("Contrôle", "Tension d'alimentation", 1), White);

        // A low supply: the refresh greys the column until the device answers, then the
        // shipped rule refuses the new voltage.
        m_simulator->state().voltage = 9000;
        controller->updateHealthStates();
        QCOMPARE(colour("Contrôle", "Tension d'alimentation", 1), Gray);
        QTRY_COMPARE_WITH_TIMEOUT(cell("Contrôle", "Tension d'alimentation", 1), QStringLiteral("9 V"), 5000);
        QCOMPARE(colour("Contrôle", "Tension d'alimentation", 1), Red);
        QCOMPARE(colour("Système", "Numéro de série", 1), White);
    }

private:
    QTreeWidget* tree() const { return m_widget->findChild<QTreeWidget*>(QStringLiteral("treeWidget")); }

    QStringList headers() const
    {
        QStringList texts;
        for (int column = 0; column < tree()->headerItem()->columnCount(); ++column)
            texts << tree()->headerItem()->text(column);
        return texts;
    }

    QTreeWidgetItem* row(const QString& category, const QString& property) const
    {
        for (int top = 0; top < tree()->topLevelItemCount(); ++top) {
            QTreeWidgetItem* item = tree()->topLevelItem(top);
            for (int child = 0; item->text(0) == category && child < item->childCount(); ++child) {
                if (item->child(child)->text(0) == property)
                    return item->child(child);
            }
        }
        return nullptr;
    }

    QString cell(const QString& category, const QString& property, int column) const
    {
        const QTreeWidgetItem* item = row(category, property);
        return item ? item->text(column) : QString();
    }

    // The cell's text as the view draws it.
    QString shownText(const QString& category, const QString& property, int column) const
    {
        const QTreeWidgetItem* item = row(category, property);
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(tree()->itemDelegate());
        return item && delegate ? delegate->displayText(item->data(column, Qt::DisplayRole), tree()->locale())
                                : QString();
    }

    QColor colour(const QString& category, const QString& property, int column) const
    {
        const QTreeWidgetItem* item = row(category, property);
        return item ? item->background(column).color() : QColor();
    }

    // Connects the fake source, offering one device root per name, each with XX / STA whose
    // station listens to health states, and checks every station. The identifiers come in
    // the order of the roots.
    QList<NodeIdentifier> listenToFakeStations(const QStringList& roots,
                                               int stationFeatures = IDataSourceNode::HEALTHSTATE)
    {
        m_fake = TestSources::connectFakeSource();
        QList<DataSourceNode> devices;
        for (const QString& name : roots)
            devices << TestSources::device(name, QStringLiteral("XX"), QStringLiteral("STA"), stationFeatures);
        if (!TestSources::offer(m_fake, devices))
            return {};
        m_devices = devices;
        const IDataManager* manager = DataSourceController::instance()->getDataManager();
        QList<NodeIdentifier> ids;
        for (SelectionTreeWidgetItem* root : manager->getDataSourceAvailableNodesItemsRoot()) {
            root->child(0)->child(0)->setCheckState(0, Qt::Checked);
            const AcquisitionNodes listened = manager->getNodesToVisualizes(IDataSourceNode::HEALTHSTATE);
            for (auto it = listened.cbegin(); it != listened.cend(); ++it) {
                if (!ids.contains(it.key()))
                    ids << it.key();
            }
        }
        return ids;
    }

    void send(const HealthStatePacket& healthState) { m_fake->sendHealthState(healthState); }

    QScopedPointer<ProgramFixture> m_program;
    QTemporaryDir m_rulesFolder;
    HealthStateValidatorManager m_rules;
    QScopedPointer<HealthStateWidget> m_widget;
    QScopedPointer<Vr7Simulator> m_simulator;
    IFakeDataSourceControl* m_fake = nullptr;
    QList<DataSourceNode> m_devices;
};

HALVOREN_GUI_TEST_MAIN(TestHealthStateWidget)

#include "tst_healthstatewidget.moc"
